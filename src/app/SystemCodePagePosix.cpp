// Linux and other POSIX systems: names that are not UTF-8 are in the locale's
// character set, or in code page 932 where that cannot hold them.
#include "SystemCodePage.h"

#include "CodePageDecoder.h"
#include "NameEncoding.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace {

// The character set of the locale that the environment asks for (LC_ALL,
// LC_CTYPE, LANG), whatever the program has set since; the current one when
// that locale is not installed.
std::string LocaleCodeset() {
    const locale_t asked = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (asked == locale_t{}) {
        return ::nl_langinfo(CODESET);
    }
    std::string codeset = ::nl_langinfo_l(CODESET, asked);
    ::freelocale(asked);
    return codeset;
}

const std::string& EncodingOfOtherNames() {
    static const std::string encoding = sovrell::EncodingForOtherNames(LocaleCodeset());
    return encoding;
}

} // namespace

bool LeadsDoubleByteInSystemCodePage(unsigned char byte) {
    return EncodingOfOtherNames() == sovrell::kJapaneseCodePage &&
           sovrell::LeadsDoubleByteIn932(byte);
}

QString FromSystemCodePage(std::string_view bytes) {
    // The window asks for names from its own thread only.
    static CodePageDecoder decoder(EncodingOfOtherNames());
    return decoder.Decode(bytes);
}

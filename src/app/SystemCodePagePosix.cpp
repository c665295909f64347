// Linux and other POSIX systems: names that are not UTF-8 are in the locale's
// character set, decoded by the C library's converters, or in code page 932
// where that cannot hold them, decoded by the program itself (the C library
// may lack that converter).
#include "SystemCodePage.h"

#include "CodePage932.h"
#include "CodePageDecoder.h"
#include "NameEncoding.h"

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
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

// Every byte's upper case: that of the locale that the environment asks for
// when its character set has one byte for each character (ISO-8859-1,
// KOI8-R, ...); only a to z in a multi-byte one (UTF-8, EUC) and where that
// locale is not installed, as names then show in code page 932.
std::array<unsigned char, 256> UpperCaseTable() {
    std::array<unsigned char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = sovrell::UpperCaseAsciiByte(static_cast<unsigned char>(byte));
    }
    const locale_t asked = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (asked == locale_t{}) {
        return table;
    }
    const locale_t previous = ::uselocale(asked);
    const bool singleByte = MB_CUR_MAX == 1;
    ::uselocale(previous);
    if (singleByte) {
        for (std::size_t byte = 0x80; byte < table.size(); ++byte) {
            table[byte] = static_cast<unsigned char>(::toupper_l(static_cast<int>(byte), asked));
        }
    }
    ::freelocale(asked);
    return table;
}

} // namespace

unsigned char UpperCaseInSystemCodePage(unsigned char byte) {
    static const std::array<unsigned char, 256> table = UpperCaseTable();
    return table[byte];
}

bool LeadsDoubleByteInSystemCodePage(unsigned char byte) {
    return EncodingOfOtherNames() == sovrell::kJapaneseCodePage &&
           sovrell::LeadsDoubleByteIn932(byte);
}

QString FromSystemCodePage(std::string_view bytes) {
    if (EncodingOfOtherNames() == sovrell::kJapaneseCodePage) {
        const std::u16string text = sovrell::FromCodePage932(bytes);
        return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }
    // The window asks for names from its own thread only.
    static CodePageDecoder decoder(EncodingOfOtherNames());
    return decoder.Decode(bytes);
}

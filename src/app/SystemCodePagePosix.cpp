// Linux and other POSIX systems: names that are not UTF-8 are in the locale's
// character set, or in code page 932 where that cannot hold them.
#include "ShownName.h"

#include "NameEncoding.h"

#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <iconv.h>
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

} // namespace

QString FromSystemCodePage(std::string_view bytes) {
    static const std::string encoding = sovrell::EncodingForOtherNames(LocaleCodeset());
    return FromEncoding(bytes, encoding);
}

QString FromEncoding(std::string_view bytes, const std::string& encoding) {
    QStringDecoder decoder(encoding.c_str());
    if (!decoder.isValid()) {
        return FromEncodingWithIconv(bytes, encoding);
    }
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString FromEncodingWithIconv(std::string_view bytes, const std::string& encoding) {
    const iconv_t converter = ::iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
        QString shown;
        for (const char byte : bytes) {
            shown += static_cast<unsigned char>(byte) < 0x80 ? QChar(QLatin1Char(byte))
                                                             : QChar(QChar::ReplacementCharacter);
        }
        return shown;
    }
    std::string utf8;
    // iconv takes the input through a pointer to non-const; it does not write it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::array<char, 256> buffer;
    const auto convert = [&](char** input, std::size_t* inputLeft) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = ::iconv(converter, input, inputLeft, &out, &outLeft);
        utf8.append(buffer.data(), buffer.size() - outLeft);
        return result != static_cast<std::size_t>(-1) || errno == E2BIG;
    };
    while (inLeft > 0) {
        if (!convert(&in, &inLeft)) {
            // A byte that the encoding does not define, or a sequence cut short.
            utf8 += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    convert(nullptr, nullptr); // the end of a stateful encoding's shift sequence
    ::iconv_close(converter);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

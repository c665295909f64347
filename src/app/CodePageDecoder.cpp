/*
 * Turns bytes of a named encoding into a QString by the first means available: Qt's decoder, then
 * iconv by way of UTF-8, then plain ASCII. The constructor settles the choice, and undecodable
 * bytes become replacement characters instead of failing the call.
 */
#include "CodePageDecoder.h"

#include <array>
#include <cerrno>
#include <cstdint>

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));

QStringDecoder QtDecoder(const std::string& encoding, CodePageDecoder::Means means) {
    if (means != CodePageDecoder::Means::QtWhereKnown) {
        return QStringDecoder(); // never valid
    }
    // Stateless, so a sequence cut short in one call does not run into the next.
    return QStringDecoder(encoding.c_str(), QStringConverter::Flag::Stateless);
}

} // namespace

// The second initializer reads qtDecoder_, so that member has to be declared before iconv_.
CodePageDecoder::CodePageDecoder(const std::string& encoding, Means means)
    : qtDecoder_(QtDecoder(encoding, means)),
      iconv_(qtDecoder_.isValid() ? kNoIconv : ::iconv_open("UTF-8", encoding.c_str())) {}

CodePageDecoder::~CodePageDecoder() {
    if (iconv_ != kNoIconv) {
        ::iconv_close(iconv_);
    }
}

QString CodePageDecoder::Decode(std::string_view bytes) {
    if (qtDecoder_.isValid()) {
        return qtDecoder_.decode(
            QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    if (iconv_ != kNoIconv) {
        return DecodeWithIconv(bytes);
    }
    QString shown;
    for (const char byte : bytes) {
        shown += static_cast<unsigned char>(byte) < 0x80 ? QChar(QLatin1Char(byte))
                                                         : QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

QString CodePageDecoder::DecodeWithIconv(std::string_view bytes) {
    ::iconv(iconv_, nullptr, nullptr, nullptr, nullptr); // a fresh start
    std::string utf8;
    // iconv takes the input through a pointer to non-const; it does not write it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::array<char, 256> buffer;
    const auto convert = [&](char** input, std::size_t* inputLeft) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = ::iconv(iconv_, input, inputLeft, &out, &outLeft);
        utf8.append(buffer.data(), buffer.size() - outLeft);
        // A full buffer is no failure: the input pointer has advanced, and the loop goes on from
        // there. 300 ASCII bytes take two rounds, 256 and then 44.
        return result != static_cast<std::size_t>(-1) || errno == E2BIG;
    };
    while (inLeft > 0) {
        // Whatever was converted before the bad byte is already appended, so the mark lands in its
        // place. Skipping one byte guarantees that the loop ends.
        if (!convert(&in, &inLeft)) {
            // A byte that the encoding does not define, or a sequence cut short.
            utf8 += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    convert(nullptr, nullptr); // the end of a stateful encoding's shift sequence
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

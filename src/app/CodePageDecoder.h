// Decodes the bytes of one named 8-bit or multi-byte encoding (as the C
// library names it: "ISO-8859-1", "KOI8-R", "EUC-JP") on Linux and other POSIX
// systems: with Qt's decoder where Qt knows the encoding (a Qt built with ICU
// knows them all), otherwise with the C library's iconv. Each call decodes one
// whole text, independent of the texts before it.
#pragma once

#include <QStringDecoder>

#include <iconv.h>

#include <string>
#include <string_view>

class CodePageDecoder {
  public:
    enum class Means { QtWhereKnown, Iconv };

    explicit CodePageDecoder(const std::string& encoding, Means means = Means::QtWhereKnown);
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    ~CodePageDecoder();

    // Bytes that the encoding does not define show as a substitute (Qt) or
    // U+FFFD (iconv); an encoding that neither knows shows only the ASCII bytes
    // as themselves.
    QString Decode(std::string_view bytes);

  private:
    QString DecodeWithIconv(std::string_view bytes);

    QStringDecoder qtDecoder_;
    iconv_t iconv_;
};

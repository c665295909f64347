#include "CodePage932.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sovrell {
namespace {

std::string Hex(std::string_view bytes) {
    std::string hex;
    for (const char byte : bytes) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const auto value = static_cast<unsigned char>(byte);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 0xF];
        hex += ' ';
    }
    return hex;
}

std::string Units(std::u16string_view text) {
    std::string units;
    for (const char16_t unit : text) {
        std::array<char, 8> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "U+%04X ", static_cast<unsigned>(unit));
        units += buffer.data();
    }
    return units;
}

TEST(CodePage932, DecodesAsWindowsDoes) {
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"", u""},
        {"Long Bow", u"Long Bow"},
        {"\x5C\x7E", u"\\~"}, // Windows keeps ASCII's backslash and tilde
        {"\x7F", u"\u007F"},
        // Half-width katakana, one byte each, the first and the last.
        {"\xA1\xB8\xDF", u"\uFF61\uFF78\uFF9F"},
        // Bytes that Windows maps though its table names no character there.
        {"\x80", u"\u0080"},
        {"\xA0", u"\uF8F0"},
        {"\xFD\xFE\xFF", u"\uF8F1\uF8F2\uF8F3"},
        {"\x81\x40", u"\u3000"}, // the first double byte, the ideographic space
        // ロングボウ: trail bytes that are ASCII letters and signs.
        {"\x83\x8D\x83\x93\x83\x4F\x83\x7B\x83\x45", u"\u30ED\u30F3\u30B0\u30DC\u30A6"},
        {"\x95\x5C", u"\u8868"},               // 表, trail byte 0x5C
        {"\x81\x5F\x81\x60", u"\uFF3C\uFF5E"}, // where Microsoft's table differs from JIS
        {"\x81\x91\x81\xCA", u"\uFFE0\uFFE2"}, // ￠ ￢
        {"\x88\x9F\xEA\xA4", u"\u4E9C\u7199"}, // the first and last kanji of JIS X 0208
        {"\x87\x40\x87\x90", u"\u2460\u2252"}, // the NEC row 13
        {"\xED\x40\xEE\xFC", u"\u7E8A\uFF02"}, // the NEC-selected IBM extensions
        {"\xFA\x40\xFA\x55", u"\u2170\uFFE4"}, // the IBM extensions
        {"\xFC\x4B", u"\u9ED1"},               // the last double byte
        {"\xF0\x40\xF0\x7E\xF0\x80", u"\uE000\uE03E\uE03F"}, // the user-defined area
        {"\xF9\xFC", u"\uE757"},                             // its end
        // A lead byte that makes no character with the next byte, or that ends
        // the text: U+FFFD for it, and the next byte decoded on its own.
        {"Bow\x8B", u"Bow\uFFFD"},
        {"\x81", u"\uFFFD"},
        {"\x81\x20", u"\uFFFD "},
        {"\x81\x7F", u"\uFFFD\u007F"},
        {"\x81\xFD", u"\uFFFD\uF8F1"},
        {"\x82\x40", u"\uFFFD@"},          // a trail byte that the row leaves out
        {"\x85\x40", u"\uFFFD@"},          // a lead byte of an empty row
        {"\xFC\x4C", u"\uFFFDL"},          // after the last double byte
        {"\xEB\x81\x40", u"\uFFFD\u3000"}, // the next byte leads a character of its own
        {"\x83\x83\x41", u"\u30E3A"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Units(FromCodePage932(bytes)), Units(text)) << Hex(bytes);
    }
}

// The C library's converter as the program used it before it decoded code
// page 932 itself: U+FFFD for each byte at which the conversion stops, and on
// with the next byte.
class SystemConverter {
  public:
    SystemConverter() : iconv_(::iconv_open("UTF-16LE", "CP932")) {}
    SystemConverter(const SystemConverter&) = delete;
    SystemConverter& operator=(const SystemConverter&) = delete;
    ~SystemConverter() {
        if (Exists()) {
            ::iconv_close(iconv_);
        }
    }

    bool Exists() const {
        return iconv_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
    }

    // `refused` stands in for a single byte that the conversion stops at.
    template <typename Refused> std::u16string Decode(std::string_view bytes, Refused refused) {
        ::iconv(iconv_, nullptr, nullptr, nullptr, nullptr);
        std::u16string text;
        std::size_t at = 0;
        while (at < bytes.size()) {
            // iconv takes the input through a pointer to non-const; it does
            // not write it.
            char* in = const_cast<char*>(bytes.data() + at);
            std::size_t inLeft = bytes.size() - at;
            std::array<char, 64> buffer{};
            char* out = buffer.data();
            std::size_t outLeft = buffer.size();
            const bool stopped =
                ::iconv(iconv_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
            for (char* unit = buffer.data(); unit < out; unit += 2) {
                text += static_cast<char16_t>(static_cast<unsigned char>(unit[0]) |
                                              static_cast<unsigned char>(unit[1]) << 8);
            }
            at = bytes.size() - inLeft;
            if (stopped) {
                EXPECT_NE(errno, E2BIG);
                text += refused(static_cast<unsigned char>(bytes[at]));
                ++at;
            }
        }
        return text;
    }

  private:
    iconv_t iconv_;
};

// Every single byte and every two bytes that start with a byte beyond ASCII,
// decoded as the system's converter decodes them, where it has one.
TEST(CodePage932, EverySequenceDecodesAsTheSystemsConverterDoes) {
    SystemConverter system;
    if (!system.Exists()) {
        GTEST_SKIP() << "the C library has no converter from CP932";
    }
    // The single bytes that Windows maps and the C library's table (from
    // Microsoft's published one) leaves out.
    const std::map<unsigned char, char16_t> windowsOnly = {{0x80, u'\u0080'},
                                                           {0xA0, u'\uF8F0'},
                                                           {0xFD, u'\uF8F1'},
                                                           {0xFE, u'\uF8F2'},
                                                           {0xFF, u'\uF8F3'}};
    const auto refused = [&](unsigned char byte) {
        const auto found = windowsOnly.find(byte);
        return found == windowsOnly.end() ? u'\uFFFD' : found->second;
    };
    std::vector<std::string> sequences;
    for (int first = 0; first < 256; ++first) {
        sequences.emplace_back(1, static_cast<char>(first));
        for (int second = 0; second < 256 && first >= 0x80; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    int differences = 0;
    for (const std::string& bytes : sequences) {
        const std::u16string expected = system.Decode(bytes, refused);
        if (FromCodePage932(bytes) != expected && ++differences <= 10) {
            ADD_FAILURE() << Hex(bytes) << "decodes to " << Units(FromCodePage932(bytes))
                          << "; the system's converter: " << Units(expected);
        }
    }
    EXPECT_EQ(differences, 0) << "of " << sequences.size() << " sequences";
}

} // namespace
} // namespace sovrell

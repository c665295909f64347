#include "NameEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace sovrell {
namespace {

TEST(NameEncoding, Utf8IsRecognisedByItsWellFormedSequences) {
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {"Long Bow", true},
        {"\xE5\xBC\x93", true},          // 弓, the sample's Japanese name
        {"\xC3\xA9l\xC3\xA9gant", true}, // élégant
        {"\xF0\x9F\x8F\xB9", true},      // U+1F3F9, four bytes
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF, the last code point
        {"\xEF\xBF\xBD", true},          // U+FFFD
        {"\x8B\x7C", false},             // 弓 in Shift-JIS
        {"\x92\xB7\x8B\x7C", false},     // 長弓 in Shift-JIS
        {"\xE9l\xE9gant", false},        // élégant in Latin-1
        {"Bow\xFF", false},              // a byte that UTF-8 never uses
        {"\xBC\x93", false},             // continuation bytes without a lead
        {"\xE5\xBC", false},             // cut short at the end
        {"\xE5\xBC"
         "A",
         false},                     // cut short in the middle
        {"\xC0\xAF", false},         // '/' in an overlong form
        {"\xE0\x80\xAF", false},     // the same, three bytes
        {"\xF0\x80\x80\xAF", false}, // the same, four bytes
        {"\xED\xA0\x80", false},     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xF5\x80\x80\x80", false}, // a lead byte that UTF-8 never uses
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(IsValidUtf8(bytes), valid) << testing::PrintToString(std::string(bytes));
    }
}

TEST(NameEncoding, OtherNamesShowInTheLocalesCharacterSetUnlessItCannotHoldThem) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"ISO-8859-1", "ISO-8859-1"},
        {"EUC-JP", "EUC-JP"},
        {"CP1251", "CP1251"},
        {"UTF-8", "CP932"},
        {"utf8", "CP932"},
        {"ANSI_X3.4-1968", "CP932"}, // the C locale
        {"US-ASCII", "CP932"},
        {"", "CP932"},
    };
    for (const auto& [codeset, encoding] : cases) {
        EXPECT_EQ(EncodingForOtherNames(codeset), encoding) << codeset;
    }
}

// The upper-casing of ISO-8859-1 as a single-byte system has it: the small
// letters from "\xE0" to "\xFE" (but the sign "\xF7") become "\xC0" to "\xDE".
unsigned char UpperCaseLatin1(unsigned char byte) {
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) {
        return static_cast<unsigned char>(byte - 0x20);
    }
    return UpperCaseAsciiByte(byte);
}

bool NoDoubleBytes(unsigned char) {
    return false;
}

TEST(NameEncoding, NamesIgnoreLetterCaseByTheCodePagesRules) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool equalIn932;
        bool equalInLatin1;
    };
    const Case cases[] = {
        {"Long Bow", "LONG bow", true, true},
        {"Bow", "Bow ", false, false},
        {"\x83\x41", "\x83\x61", false, true},                // two different kana in code page 932
        {"\x83\x41x", "\x83\x41X", true, true},               // a letter after a kana
        {"\x92\xB7\x8B\x7C", "\x92\xB7\x8B\x7C", true, true}, // the same name
        {"\xE5\xBC\x93x", "\xE5\xBC\x93X", true, true},       // UTF-8: no double-byte characters
        {"\xE9l", "\xE9L", false, true},                      // code page 932: \xE9 leads
        {"Bow\x83", "BOW\x83", true, true},                   // a lead byte cut short at the end
        {"\xE9p\xE9\x65", "\xC9P\xC9\x45", false, true},      // "epee" with accents, two cases
        {"\xF7", "\xD7", false, false},                       // division and multiplication signs
        {"\xE8", "\xC9", false, false},                       // another accent is no case
        // Both valid UTF-8 ("\xC3\xA9" is "e" with an accent): only a to z
        // have a case, though "\xC3\xA9" and "\xC3\x89" read in ISO-8859-1
        // differ only in it.
        {"\xC3\xA9", "\xC3\x89", false, false},
        // One not valid UTF-8: both are text of the code page.
        {"\xE3\xA9", "\xC3\xA9", false, true},
    };
    for (const auto& [a, b, equalIn932, equalInLatin1] : cases) {
        const std::string shown =
            testing::PrintToString(std::string(a)) + " " + testing::PrintToString(std::string(b));
        EXPECT_EQ(NamesEqualIgnoringCase(a, b, LeadsDoubleByteIn932, UpperCaseAsciiByte),
                  equalIn932)
            << shown;
        EXPECT_EQ(NamesEqualIgnoringCase(b, a, LeadsDoubleByteIn932, UpperCaseAsciiByte),
                  equalIn932)
            << shown;
        EXPECT_EQ(NamesEqualIgnoringCase(a, b, NoDoubleBytes, UpperCaseLatin1), equalInLatin1)
            << shown;
        EXPECT_EQ(NamesEqualIgnoringCase(b, a, NoDoubleBytes, UpperCaseLatin1), equalInLatin1)
            << shown;
    }
}

} // namespace
} // namespace sovrell

#include "NameEncoding.h"

#include "TextCase.h"

#include <array>

namespace sovrell {

namespace {

// The number of continuation bytes after a lead byte and the range that the
// first of them must fall in, which rules out overlong forms, surrogates and
// code points beyond U+10FFFF. Lead bytes outside these ranges never start a
// sequence.
struct Utf8Lead {
    unsigned char low;
    unsigned char high;
    int continuations;
    unsigned char firstLow;
    unsigned char firstHigh;
};

constexpr std::array<Utf8Lead, 8> kUtf8Leads = {{
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x80, 0x8F},
}};

const Utf8Lead* FindLead(unsigned char byte) {
    for (const Utf8Lead& lead : kUtf8Leads) {
        if (byte >= lead.low && byte <= lead.high) {
            return &lead;
        }
    }
    return nullptr;
}

// The character set's name with letter case, '-' and '_' left out, so that
// "UTF-8", "utf8" and "UTF_8" compare equal.
std::string FoldedCodesetName(std::string_view name) {
    std::string folded;
    for (const char c : name) {
        if (c != '-' && c != '_') {
            folded += UpperCaseAscii(c);
        }
    }
    return folded;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const Utf8Lead* lead = FindLead(byte);
        if (lead == nullptr || bytes.size() - i <= static_cast<std::size_t>(lead->continuations)) {
            return false;
        }
        const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        if (byteAt(1) < lead->firstLow || byteAt(1) > lead->firstHigh) {
            return false;
        }
        for (std::size_t k = 2; k <= static_cast<std::size_t>(lead->continuations); ++k) {
            if (byteAt(k) < 0x80 || byteAt(k) > 0xBF) {
                return false;
            }
        }
        i += 1 + static_cast<std::size_t>(lead->continuations);
    }
    return true;
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b,
                            bool (*leadsDoubleByte)(unsigned char), UpperCaseByte upperCase) {
    if (a.size() != b.size()) {
        return false;
    }
    const bool codePageText = !IsValidUtf8(a) || !IsValidUtf8(b);
    const UpperCaseByte upper = codePageText ? upperCase : UpperCaseAsciiByte;
    // A byte that leads a double-byte character is compared as it is, so a
    // and b lead at the same places; a's bytes tell where b's characters start.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto byteOfA = static_cast<unsigned char>(a[i]);
        if (codePageText && leadsDoubleByte(byteOfA) && i + 1 < a.size()) {
            if (a.substr(i, 2) != b.substr(i, 2)) {
                return false;
            }
            ++i;
        } else if (upper(byteOfA) != upper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string EncodingForOtherNames(std::string_view localeCodeset) {
    const std::string folded = FoldedCodesetName(localeCodeset);
    for (const std::string_view cannotHoldThem :
         {"", "UTF8", "ANSIX3.41968", "ASCII", "USASCII", "646"}) {
        if (folded == cannotHoldThem) {
            return std::string(kJapaneseCodePage);
        }
    }
    return std::string(localeCodeset);
}

} // namespace sovrell

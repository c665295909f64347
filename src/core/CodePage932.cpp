#include "CodePage932.h"

#include "CodePage932Table.h"
#include "NameEncoding.h"

#include <cstddef>

namespace sovrell {

namespace {

namespace table = code_page_932;

constexpr char16_t kReplacement = u'\uFFFD';

// The user-defined area: 188 trail bytes (0x40 to 0xFC without 0x7F) to each
// lead byte, in order onto the private use area.
constexpr unsigned char kFirstUserDefinedLead = 0xF0;
constexpr unsigned char kLastUserDefinedLead = 0xF9;
constexpr int kTrailsToALead = 188;

constexpr std::size_t LeadRowIndex(unsigned char lead) {
    constexpr std::size_t kLowLeads = 0x9F - 0x81 + 1;
    return lead <= 0x9F ? std::size_t{lead} - 0x81 : kLowLeads + lead - 0xE0;
}

constexpr bool RowsInPlace() {
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const auto byte = static_cast<unsigned char>(lead);
        if (LeadsDoubleByteIn932(byte) && table::kLeadRows[LeadRowIndex(byte)].lead != byte) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInPlace(), "a lead byte's row is not where the decoder looks for it");

bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The character of a lead byte and the byte after it; 0 for none.
char16_t DoubleByte(unsigned char lead, unsigned char trail) {
    if (!IsTrailByte(trail)) {
        return 0;
    }
    if (lead >= kFirstUserDefinedLead && lead <= kLastUserDefinedLead) {
        const int trailIndex = trail - 0x40 - (trail > 0x7F ? 1 : 0);
        return static_cast<char16_t>(0xE000 + (lead - kFirstUserDefinedLead) * kTrailsToALead +
                                     trailIndex);
    }
    const table::LeadRow& row = table::kLeadRows[LeadRowIndex(lead)];
    if (trail < row.first || trail > row.last) {
        return 0;
    }
    return table::kDoubleBytes[std::size_t{row.offset} + trail - row.first];
}

} // namespace

std::u16string FromCodePage932(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!LeadsDoubleByteIn932(byte)) {
            text += table::kSingleBytes[byte];
            ++i;
            continue;
        }
        const char16_t character =
            i + 1 < bytes.size() ? DoubleByte(byte, static_cast<unsigned char>(bytes[i + 1])) : 0;
        if (character == 0) {
            // Only the lead byte is passed over: the next one may start a character.
            text += kReplacement;
            ++i;
        } else {
            text += character;
            i += 2;
        }
    }
    return text;
}

} // namespace sovrell

// Integer text and decimal text: how every number is read from and written to
// text, in the data files and in the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sovrell {

// Reads text as a 32-bit signed integer. Valid text is: any number of spaces
// (0x20 only), at most one sign, then either decimal digits whose signed value
// fits in 32 bits, or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and up to
// FFFFFFFF, taken as a two's-complement pattern and negated modulo 2^32 after a
// "-". Nothing may follow the last digit. Returns nothing for invalid text.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The value of integer text, 0 when the text is not valid.
std::int32_t IntegerTextValue(std::string_view text);

// "-" before a negative value, then the decimal digits: no "+", no leading
// zeros, no grouping.
std::string DecimalText(std::int64_t value);

} // namespace sovrell

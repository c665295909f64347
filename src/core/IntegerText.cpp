/*
 * Parses integer text by stripping spaces and one sign, then handing the remaining digits to a
 * hexadecimal or decimal parser chosen by prefix. Both reject bad characters and out-of-range
 * values with nullopt, which IntegerTextValue turns into 0. Writing goes through to_chars, which
 * ignores the locale.
 */
#include "IntegerText.h"

#include <charconv>

namespace sovrell {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::int32_t> ParseHexDigits(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // The check below keeps value within 32 bits before each multiplication, so the 64-bit sum
        // cannot wrap, and leading zeros may be of any number.
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    auto pattern = static_cast<std::uint32_t>(value);
    if (negative) {
        // Unsigned subtraction wraps by design: "-$1" becomes FFFFFFFF, read as -1, and
        // "-$FFFFFFFF" becomes 1.
        pattern = 0u - pattern;
    }
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // The negative range reaches one further, so "-2147483648" is accepted while "2147483648" is
    // not. The magnitude is 64-bit to hold that extra value before the sign is applied.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        return ParseHexDigits(rest.substr(1), negative);
    }
    // A lone "0" fails the size test and is read as decimal, while "0x" without digits is invalid.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        return ParseHexDigits(rest.substr(2), negative);
    }
    return ParseDecimalDigits(rest, negative);
}

std::int32_t IntegerTextValue(std::string_view text) {
    return ParseIntegerText(text).value_or(0);
}

std::string DecimalText(std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars always has room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace sovrell

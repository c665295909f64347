// Integer text against a model written from the rule's wording: spaces, a
// sign, then decimal digits in range or a hexadecimal prefix and digits up to
// FFFFFFFF, and nothing after.
#include "IntegerText.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::int32_t> Model(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return std::nullopt;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    std::string rest = text.substr(i);
    int base = 10;
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.rfind(prefix, 0) == 0) {
            base = 16;
            rest = rest.substr(std::string(prefix).size());
            break;
        }
    }
    const std::string digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(digits) != std::string::npos) {
        return std::nullopt;
    }
    // Leading zeros carry no value; more than ten significant digits never fit.
    const std::size_t first = rest.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : rest.substr(first);
    if (significant.size() > 10) {
        return std::nullopt;
    }
    const long long magnitude = std::strtoll(significant.c_str(), nullptr, base);
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFLL) {
            return std::nullopt;
        }
        const auto pattern = static_cast<std::uint32_t>(negative ? -magnitude : magnitude);
        return static_cast<std::int32_t>(pattern);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = sovrell::ParseIntegerText(text);
    if (parsed != Model(text)) {
        std::abort();
    }
    if (parsed && sovrell::ParseIntegerText(sovrell::DecimalText(*parsed)) != parsed) {
        std::abort();
    }
    return 0;
}

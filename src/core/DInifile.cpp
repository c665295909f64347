/*
 * Turns saved inputs into key-prefixed lines and finds them again by scanning for a prefix. Both
 * readers share one lookup, so text and numbers follow the same matching rule, and the keys carry
 * their own "=".
 */
#include "DInifile.h"

#include "IntegerText.h"
#include "TextCase.h"

#include <optional>

namespace sovrell {

namespace {

// substr stops at the line's end, so a line shorter than the key is compared whole instead of
// throwing.
bool StartsWithKey(std::string_view line, std::string_view key) {
    return EqualIgnoringCase(line.substr(0, key.size()), key);
}

// The view points into the matched line, so the list must stay alive and unchanged while it is
// used. A line holding just the key yields an empty value, not nullopt.
std::optional<std::string_view> FindKeyValue(const LineList& lines, std::string_view key) {
    for (const auto& line : lines) {
        if (StartsWithKey(line, key)) {
            return std::string_view(line).substr(key.size());
        }
    }
    return std::nullopt;
}

} // namespace

bool LoadIniLines(LineList& lines, const std::string& fileName) {
    return LoadDataFile(lines, fileName);
}

std::string ReadIniText(const LineList& lines, std::string_view key) {
    return std::string(FindKeyValue(lines, key).value_or(std::string_view()));
}

std::int32_t ReadIniNumber(const LineList& lines, std::string_view key) {
    const auto value = FindKeyValue(lines, key);
    return value ? IntegerTextValue(*value) : 0;
}

LineList BuildSettingsLines(const SavedInputs& inputs) {
    LineList lines;
    lines.push_back(std::string(kLastSelectKey) + inputs.weaponName);
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
        lines.push_back(std::string(kNumberKeys[i]) + DecimalText(inputs.numbers[i]));
    }
    return lines;
}

} // namespace sovrell

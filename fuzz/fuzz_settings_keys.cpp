// The settings key lookups against a plain model, and the save's lines read
// back as the values that were saved.
#include "DInifile.h"
#include "IntegerText.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Gives what follows the key on the first line that starts with it, even when nothing follows;
// later lines with the same key are never reached. A line shorter than the key is passed over,
// which keeps the index into it in range.
std::optional<std::string> ModelLookup(const sovrell::LineList& lines, std::string_view key) {
    for (const auto& line : lines) {
        if (line.size() < key.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i) {
            const auto a = static_cast<unsigned char>(line[i]);
            const auto b = static_cast<unsigned char>(key[i]);
            // Only ASCII letters are folded; bytes from 128 up must match exactly, so no locale
            // can alter the result.
            const auto upperA = a < 128 ? std::toupper(a) : a;
            const auto upperB = b < 128 ? std::toupper(b) : b;
            same = upperA == upperB;
        }
        if (same) {
            return line.substr(key.size());
        }
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const sovrell::LineList lines = sovrell::SplitIntoLines(bytes);
    for (const auto key : {sovrell::kLastSelectKey, sovrell::kStaminaKey, sovrell::kWeaponAddKey,
                           sovrell::kEquipAddKey, sovrell::kAccessoryAddKey, sovrell::kPotionKey}) {
        const auto value = ModelLookup(lines, key);
        // A missing key has to read as empty text, and as the number that empty text gives.
        if (sovrell::ReadIniText(lines, key) != value.value_or("") ||
            sovrell::ReadIniNumber(lines, key) != sovrell::IntegerTextValue(value.value_or(""))) {
            std::abort();
        }
    }

    // Whatever the input, what is saved reads back the same.
    sovrell::SavedInputs inputs;
    // A line from the split holds no line break or NUL, so the name survives being joined and
    // split again.
    inputs.weaponName = lines.empty() ? std::string() : lines.front();
    // Each number takes four input bytes: 10 bytes fill the first two and leave the others as
    // constructed.
    for (std::size_t i = 0; i < inputs.numbers.size() && (i + 1) * 4 <= size; ++i) {
        std::memcpy(&inputs.numbers[i], data + i * 4, 4);
    }
    const sovrell::LineList saved =
        sovrell::SplitIntoLines(sovrell::JoinLines(sovrell::BuildSettingsLines(inputs)));
    if (sovrell::ReadIniText(saved, sovrell::kLastSelectKey) != inputs.weaponName) {
        std::abort();
    }
    for (std::size_t i = 0; i < inputs.numbers.size(); ++i) {
        if (sovrell::ReadIniNumber(saved, sovrell::kNumberKeys[i]) != inputs.numbers[i]) {
            std::abort();
        }
    }
    return 0;
}

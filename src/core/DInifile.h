// The settings file: the last inputs, kept as "KEY=value" lines.
#pragma once

#include "LineList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sovrell {

inline constexpr std::string_view kSettingsFileName = "kesp.ini";

inline constexpr std::string_view kLastSelectKey = "LASTSELECT=";
inline constexpr std::string_view kStaminaKey = "PCSTAMINA=";
inline constexpr std::string_view kWeaponAddKey = "WEAPONADD=";
inline constexpr std::string_view kEquipAddKey = "EQUIPADD=";
inline constexpr std::string_view kAccessoryAddKey = "ACCADD=";
inline constexpr std::string_view kPotionKey = "POTADD=";

// The five numbers, in the order in which they are written and restored.
inline constexpr std::array<std::string_view, 5> kNumberKeys = {
    kStaminaKey, kWeaponAddKey, kEquipAddKey, kAccessoryAddKey, kPotionKey};

// Empties the list and, when the file is present (a folder does not count),
// loads it. Returns whether it was present. Throws FileError.
bool LoadIniLines(LineList& lines, const std::string& fileName);

// The bytes after the key on the first line that starts with the key, the
// key's letters compared without regard to case; empty when no line does.
std::string ReadIniText(const LineList& lines, std::string_view key);

// The same value read as integer text; 0 when missing or not valid.
std::int32_t ReadIniNumber(const LineList& lines, std::string_view key);

struct SavedInputs {
    std::string weaponName;
    std::array<std::int32_t, kNumberKeys.size()> numbers{};
};

// The six lines of a settings file, in their order.
LineList BuildSettingsLines(const SavedInputs& inputs);

} // namespace sovrell

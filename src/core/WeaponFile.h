// The weapon file: one weapon per line, its name and its integer base speed.
#pragma once

#include "LineList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sovrell {

inline constexpr std::string_view kWeaponFileName = "kesp.txt";

// Cuts one line into fields. Blanks (0x01 to 0x20) and commas separate
// fields, blanks around a comma belonging to that one separator; a field that
// starts with a double quote runs to the next lone quote, a doubled quote
// standing for one; a comma that is the line's last byte adds an empty field.
std::vector<std::string> SplitFields(std::string_view line);

// The weapons of a weapon file: the lines that give exactly two fields, the
// name and the base speed. Other lines are ignored.
class WeaponTable {
  public:
    WeaponTable() = default;
    explicit WeaponTable(const LineList& lines);

    // The names in file order, repeats and the empty name included.
    const std::vector<std::string>& Names() const { return names_; }

    // The base speed of the last weapon line whose name has exactly these
    // bytes; 0 when there is none.
    std::int32_t GetBaseSpeed(std::string_view name) const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::vector<std::string> names_;
    std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> speeds_;
};

} // namespace sovrell

// Comparing text without regard to letter case as the settings keys are
// compared, and weapon names that are UTF-8 when the last selected weapon is
// found again: a to z match A to Z, every other byte only itself. (The weapon
// selector's search as the user types folds letter case as Unicode does, on
// the names as shown.)
#pragma once

#include <string_view>

namespace sovrell {

constexpr char UpperCaseAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperCaseAscii(a[i]) != UpperCaseAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace sovrell

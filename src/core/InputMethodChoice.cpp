/*
 * Decides whether a requested input method module must be replaced, folding only A to Z when
 * comparing names. A returned value means a replacement; nullopt leaves the request as it is.
 */
#include "InputMethodChoice.h"

#include <algorithm>

namespace sovrell {
namespace {

char AsciiLower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

bool SameName(std::string_view first, std::string_view second) {
    return std::ranges::equal(first, second,
                              [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool Carries(const std::vector<std::string>& available, std::string_view name) {
    return std::ranges::any_of(
        available, [name](const std::string& module) { return SameName(module, name); });
}

} // namespace

std::optional<std::string> InputMethodInstead(std::string_view asked,
                                              const std::vector<std::string>& available) {
    // With "ibus" and "compose" available, "xim" gives "ibus"; with "compose" alone it gives
    // nothing, since the fallback must itself be carried.
    if (asked.empty() || SameName(asked, kNoInputMethod) || Carries(available, asked) ||
        !Carries(available, kFallbackInputMethod)) {
        return std::nullopt;
    }
    return std::string(kFallbackInputMethod);
}

} // namespace sovrell

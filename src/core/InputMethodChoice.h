// The input method module that a program with a fixed set of them (built
// with a static Qt, whose modules are linked into it) asks Qt for. A desktop
// names the module that its input method serves in QT_IM_MODULE; one that the
// program does not carry would leave it with the compose keys alone, whereas
// IBus's module is served by IBus and by Fcitx 5 (through its IBus front end)
// alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sovrell {

// The module asked for in place of one that the program does not carry.
inline constexpr std::string_view kFallbackInputMethod = "ibus";

// What asks for no input method at all, on purpose.
inline constexpr std::string_view kNoInputMethod = "none";

// The module to ask for instead of ASKED, given the modules that the program
// carries (AVAILABLE, as Qt names them). None when ASKED stands: it is empty
// (Qt's own choice: the compose keys), kNoInputMethod, or one of AVAILABLE
// (in any case of letters, as Qt compares them); and none when the fallback
// is not among AVAILABLE either.
std::optional<std::string> InputMethodInstead(std::string_view asked,
                                              const std::vector<std::string>& available);

} // namespace sovrell

#include "InputMethodChoice.h"

#include <gtest/gtest.h>

namespace sovrell {
namespace {

// The input methods that the Linux release carries: the compose keys' module
// answers to two names.
const std::vector<std::string> kRelease{"compose", "xim", "ibus"};

TEST(InputMethodChoice, AModuleNotCarriedGivesWayToIbusAndEveryOtherStands) {
    const struct {
        const char* asked;
        std::vector<std::string> available;
        std::optional<std::string> instead;
    } cases[] = {
        // Fcitx 5's desktops, and any other module the program lacks.
        {"fcitx", kRelease, "ibus"},
        {"fcitx5", kRelease, "ibus"},
        {"uim", kRelease, "ibus"},
        {"kime", kRelease, "ibus"},
        // Carried: kept, in any case of letters.
        {"ibus", kRelease, std::nullopt},
        {"compose", kRelease, std::nullopt},
        {"xim", kRelease, std::nullopt},
        {"IBus", kRelease, std::nullopt},
        {"Compose", kRelease, std::nullopt},
        {"fcitx", {"compose", "ibus", "fcitx"}, std::nullopt},
        {"Fcitx", {"compose", "ibus", "fcitx"}, std::nullopt},
        // Nothing asked: Qt's own choice. No input method, on purpose.
        {"", kRelease, std::nullopt},
        {"none", kRelease, std::nullopt},
        {"None", kRelease, std::nullopt},
        // Without IBus's module there is nothing better to ask for.
        {"fcitx", {"compose"}, std::nullopt},
        {"fcitx", {}, std::nullopt},
        // The fallback is found in any case of letters too.
        {"fcitx", {"compose", "IBUS"}, "ibus"},
        // A name that only begins like a carried one is another.
        {"ibusx", kRelease, "ibus"},
        {"ibu", kRelease, "ibus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("asked '") + c.asked + "'");
        EXPECT_EQ(InputMethodInstead(c.asked, c.available), c.instead);
    }
}

} // namespace
} // namespace sovrell

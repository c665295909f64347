#include "KeyboardLayout.h"

#include <QKeyEvent>

#include <windows.h>

#include <array>

namespace {

// Bit 2 of ToUnicodeEx's flags: the keyboard state, and so a pending dead
// key, stays as it was (Windows 10 version 1607 and later: every Windows
// the program runs on).
constexpr UINT kKeepKeyboardState = 0x4;

} // namespace

bool LayoutMakesCharacterWithCtrlAlt(const QKeyEvent& event) {
    const UINT virtualKey = event.nativeVirtualKey();
    if (virtualKey == 0) {
        return false;
    }
    std::array<BYTE, 256> state{};
    constexpr BYTE kDown = 0x80;
    for (const int key : {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU}) {
        state[static_cast<std::size_t>(key)] = kDown;
    }
    if (event.modifiers() & Qt::ShiftModifier) {
        state[VK_SHIFT] = kDown;
        state[VK_LSHIFT] = kDown;
    }
    std::array<WCHAR, 8> made{};
    const int count =
        ToUnicodeEx(virtualKey, event.nativeScanCode(), state.data(), made.data(),
                    static_cast<int>(made.size()), kKeepKeyboardState, GetKeyboardLayout(0));
    // A dead key makes its character with the next key; a control character
    // (Ctrl with a letter on some layouts) is no typing.
    return count < 0 || (count > 0 && made[0] >= 0x20 && made[0] != 0x7F);
}

// What the system's keyboard layout makes of a key: one form for each kind of
// system (KeyboardLayoutPosix.cpp, KeyboardLayoutWindows.cpp).
#pragma once

class QKeyEvent;

// Whether the active keyboard layout makes a character for the key of the
// event held with Ctrl and Alt (and Shift, when the event holds it). On
// Windows the layout is asked (Ctrl+Alt is how Windows reports AltGr, and a
// layout without AltGr characters makes none); the question leaves a pending
// dead key as it was. Elsewhere always true: there a key held with Ctrl+Alt
// carries in its text what the layout made.
bool LayoutMakesCharacterWithCtrlAlt(const QKeyEvent& event);

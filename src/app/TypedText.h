// The characters that a key press types into a text box. Shortcuts (Ctrl, or
// Ctrl+Shift, with a key; any key held with Alt) and control keys (Enter,
// Backspace, Escape, ...) type nothing. A key pressed with AltGr types its
// characters: Windows reports AltGr as Ctrl+Alt, Linux not as Alt at all (or
// with the group switch). A key held with Meta types its characters too.
#pragma once

#include <QString>

class QKeyEvent;

QString TypedText(const QKeyEvent& event);

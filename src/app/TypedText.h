// The characters that a key press types into a text box: what a line edit
// would insert. Shortcuts (Ctrl, or Ctrl+Shift, with a key) and control keys
// (Enter, Backspace, Escape, ...) type nothing; a key pressed with AltGr
// (Ctrl+Alt on Windows), Alt or Meta types its characters.
#pragma once

#include <QString>

class QKeyEvent;

QString TypedText(const QKeyEvent& event);

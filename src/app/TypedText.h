// The characters that a key press types into a text box. Shortcuts (Ctrl, or
// Ctrl+Shift, with a key; any key held with Alt) and control keys (Enter,
// Backspace, Escape, ...) type nothing. A key pressed with AltGr types its
// characters: Linux reports AltGr not as Alt at all (or with the group
// switch); Windows reports it as Ctrl+Alt, so there a key held with Ctrl+Alt
// types only where the keyboard layout makes a character for it with Ctrl and
// Alt down, as Windows itself does (KeyboardLayout.h). A key held with Meta
// types its characters too.
#pragma once

#include <QString>

class QKeyEvent;

// Whether the keyboard layout makes a character for the key of the event held
// with Ctrl and Alt (and Shift, when the event holds it).
using CtrlAltCharacterQuery = bool (*)(const QKeyEvent& event);

QString TypedText(const QKeyEvent& event);
// The same, asking the given query in place of the system's layout.
QString TypedText(const QKeyEvent& event, CtrlAltCharacterQuery layoutMakesCharacter);

// The characters of text that an input method commits, each taken as if it
// had been typed: those that no key types (control characters) are left out.
QString CommittedText(const QString& commit);

// The system's own texts as the window shows them: paths and system messages,
// and the application title made from the program file's name.
#pragma once

#include <QString>

#include <string>

// The application title: the program file's name as the error box shows it
// in its title bar. The taskbar entry, on Windows and on Linux alike, is the
// main window's own and shows its caption, "Sovrell": a Qt program has no
// hidden application window that could own the taskbar entry with a title
// of its own, and the caption is what the user sees in the window.
QString ShownApplicationTitle();

// Decodes a message or path of the system's bytes for display.
QString FromSystemText(const std::string& text);

// The system's own texts as the window shows them: paths and system messages,
// and the application title made from the program file's name.
#pragma once

#include <QString>

#include <string>

// The application title: the program file's name as the error box and the
// taskbar show it.
QString ShownApplicationTitle();

// Decodes a message or path of the system's bytes for display.
QString FromSystemText(const std::string& text);

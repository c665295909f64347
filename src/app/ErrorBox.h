// The application's error box, and the boundary that turns an error raised in
// a handler into it: no exception leaves a handler for the event loop.
#pragma once

#include <QString>

#include <string>
#include <utility>

class QWidget;

// The application title: the program file's name as the error box shows it
// in its title bar. The taskbar entry, on Windows and on Linux alike, is the
// main window's own and shows its caption, "Sovrell": a Qt program has no
// hidden application window that could own the taskbar entry with a title
// of its own, and the caption is what the user sees in the window.
QString ApplicationTitle();

// Decodes a message or path of the system's bytes for display.
QString FromSystemText(const std::string& text);

// A modal box with the error icon and one OK button.
void ShowErrorBox(QWidget* parent, const std::string& message);

// Runs the step; when it raises an error, shows it and returns false.
template <typename Step> bool RunGuarded(QWidget* parent, Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error.what());
    } catch (...) {
        ShowErrorBox(parent, "Unknown error");
    }
    return false;
}

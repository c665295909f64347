// The application's error box, and the boundary that turns an error raised in
// a handler into it: no exception leaves a handler for the event loop.
#pragma once

#include <exception>
#include <string>
#include <utility>

class QWidget;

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

// Whether the window has a display to open on. Without one, Qt's X11 platform
// aborts with advice that does not fit (reinstalling); the program says
// instead what is missing and what to do, and ends with status 1.
#pragma once

#include <QtGlobal>

// True when the program may go on: the system is not one whose windows need
// X11 or Wayland, a display is named (DISPLAY or WAYLAND_DISPLAY), or another
// platform is chosen (-platform on the command line, or QT_QPA_PLATFORM).
// Otherwise writes to the standard error what is missing and what to do, and
// returns false.
bool HasDisplayOrSaysWhy(int argc, char** argv);

// Held while the application is made: a fatal message from Qt then means that
// no platform would start, and the program ends with status 1. Where the
// platform said that it could not reach the display (named but not running,
// or not this user's to use), the message is replaced by what to do; any other
// cause (a platform plugin or a library it needs missing) keeps Qt's own
// words, as do Qt's other messages.
class PlatformStartGuard {
  public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The application stands: Qt's messages go where they went before.
    void Release();

  private:
    QtMessageHandler previous_ = nullptr;
    bool held_ = true;
};

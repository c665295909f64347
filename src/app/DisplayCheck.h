// Whether the window has a display to open on. Without one, Qt's X11 platform
// aborts with advice that does not fit (reinstalling); the program says
// instead what is missing and what to do.
#pragma once

// True when the program may go on: the system is not one whose windows need
// X11 or Wayland, a display is named (DISPLAY or WAYLAND_DISPLAY), or another
// platform is chosen (-platform on the command line, or QT_QPA_PLATFORM).
// Otherwise writes to the standard error what is missing and what to do, and
// returns false.
bool HasDisplayOrSaysWhy(int argc, char** argv);

#include "DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt takes its options with one dash or two.
bool PlatformChosen(int argc, char** argv) {
    if (IsSet("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            return true;
        }
    }
    return false;
}

} // namespace

bool HasDisplayOrSaysWhy(int argc, char** argv) {
#if defined(_WIN32) || defined(__APPLE__)
    (void)argc;
    (void)argv;
    return true;
#else
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || PlatformChosen(argc, argv)) {
        return true;
    }
    std::fputs("kesp: there is no graphical display to open the window on: neither DISPLAY nor "
               "WAYLAND_DISPLAY is set.\n"
               "Sovrell is a desktop program: it needs an X11 session (or XWayland in a Wayland "
               "session).\n"
               "Start it from your desktop session (its terminal or its application menu), or set "
               "DISPLAY to a running X display (for instance DISPLAY=:0); over SSH, connect with "
               "ssh -X.\n",
               stderr);
    return false;
#endif
}

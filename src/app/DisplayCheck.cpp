#include "DisplayCheck.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Windows and macOS give every program their own display.
#if !defined(_WIN32) && !defined(__APPLE__)
#define SOVRELL_NEEDS_DISPLAY_VARIABLES 1

constexpr const char* kWhatItNeeds =
    "Sovrell is a desktop program: it needs an X11 session (or XWayland in a Wayland "
    "session).\n";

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

QtMessageHandler previousHandler = nullptr;

// Set once a platform has said that its display could not be reached.
bool displayUnreachable = false;

// Qt's X11 and Wayland platforms warn, in their own categories, when they
// cannot connect to the display: the fatal message that follows is then about
// the display.
bool SaysDisplayUnreachable(const QMessageLogContext& context, const QString& message) {
    const std::string_view category = context.category != nullptr ? context.category : "";
    return (category == "qt.qpa.xcb" && message.startsWith(u"could not connect to display")) ||
           (category == "qt.qpa.wayland" && message.startsWith(u"Failed to create wl_display"));
}

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler != nullptr && type != QtFatalMsg) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        std::fflush(stderr);
    }
}

void ReplaceFatalMessage(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type != QtFatalMsg) {
        displayUnreachable = displayUnreachable || SaysDisplayUnreachable(context, message);
        PassOn(type, context, message);
        return;
    }
    // Any other reason (a platform plugin missing, or the libraries it needs)
    // keeps Qt's own words, which name it.
    if (!displayUnreachable) {
        PassOn(type, context, message);
        std::_Exit(1);
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "kesp: the window could not be opened: no graphical display would start "
                 "(DISPLAY is \"%s\").\n%s"
                 "Start it from your desktop session (its terminal or its application menu), or "
                 "set DISPLAY to a running X display that this user may use.\n",
                 display != nullptr ? display : "", kWhatItNeeds);
    std::fflush(stderr);
    std::_Exit(1);
}
#endif

} // namespace

bool HasDisplayOrSaysWhy(int argc, char** argv) {
#ifndef SOVRELL_NEEDS_DISPLAY_VARIABLES
    (void)argc;
    (void)argv;
    return true;
#else
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || PlatformChosen(argc, argv)) {
        return true;
    }
    std::fprintf(stderr,
                 "kesp: there is no graphical display to open the window on: neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set.\n%s"
                 "Start it from your desktop session (its terminal or its application menu), or "
                 "set DISPLAY to a running X display (for instance DISPLAY=:0); over SSH, connect "
                 "with ssh -X.\n",
                 kWhatItNeeds);
    return false;
#endif
}

PlatformStartGuard::PlatformStartGuard() {
#ifdef SOVRELL_NEEDS_DISPLAY_VARIABLES
    previous_ = qInstallMessageHandler(ReplaceFatalMessage);
    previousHandler = previous_;
#else
    held_ = false;
#endif
}

PlatformStartGuard::~PlatformStartGuard() {
    Release();
}

void PlatformStartGuard::Release() {
    if (held_) {
        qInstallMessageHandler(previous_);
        held_ = false;
    }
}

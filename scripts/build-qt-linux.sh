#!/usr/bin/env bash
# Puts the Qt that the Linux release links into a cache folder outside the
# clone, and prints the folder: Qt's qtbase, of the QT_VERSION in
# cmake/facts.txt (Core, Gui, Widgets, D-Bus; the xcb platform, the compose
# and IBus input methods, the Fusion and Windows styles, the accessibility
# bridge) as static libraries, built from Debian's own qt6-base source with
# the compiler and libraries of the Debian root that the release is built
# against (LINUX_BUILD_SUITE in cmake/facts.txt, used as the sysroot:
# cmake/toolchain-linux-floor.cmake), so that the program runs on that
# root's glibc (GLIBC_FLOOR) and later, with the options in
# cmake/qt-shared-options.txt and cmake/qt-linux-options.txt. Does nothing
# when the folder already holds it.
# Building takes about 25 minutes on 2 idle cores.
#
#   scripts/build-qt-linux.sh [ARCHIVE]
#   scripts/build-qt-linux.sh --pack ARCHIVE   (writes the cached Qt to ARCHIVE)
#   scripts/build-qt-linux.sh --folder   (prints the folder when it holds
#                                         this Qt, else says why and fails)
#
# The folder is SOVRELL_QT_LINUX_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-VERSION-linux-static-KEY, where KEY is
# a hash of the options and of the root's list (cmake/roots/linux-build.txt);
# cmake/toolchain-linux-qt.cmake (the linux-release preset) asks for it with
# --folder. ARCHIVE (or SOVRELL_QT_LINUX_ARCHIVE), a .tar.xz of such a folder,
# is unpacked instead of building, when it exists and was built the same way.
# SOVRELL_QT_LINUX_WORK names a folder for the source and the build that is
# kept, so that a failed build resumes where it stopped. The steps are
# scripts/qt-cache.sh's; the folder goes to the standard output, what is done
# to the standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
# shellcheck disable=SC1091 # checked on its own
source scripts/qt-cache.sh
suite=$(fact LINUX_BUILD_SUITE)

# The root to build against, and Qt's source fitted to this build.
prepare_linux_qt() {
  SOVRELL_LINUX_SYSROOT=$(scripts/make-debian-root.sh linux-build "$suite")
  export SOVRELL_LINUX_SYSROOT
  # Qt 6.4.2's xcb platform builds its touchpad gestures whenever xcb's XInput
  # knows them, even with gestures switched off, and then fails: they are
  # asked for where they are used.
  patch_qt_source "touchpad gestures only with gestures" \
    "$1/src/plugins/platforms/xcb/qxcbconnection_xi2.cpp" \
    $'#if QT_XCB_HAS_TOUCHPAD_GESTURES\nvoid QXcbConnection::xi2HandleGesturePinchEvent' \
    $'#if QT_CONFIG(gestures) && QT_XCB_HAS_TOUCHPAD_GESTURES\nvoid QXcbConnection::xi2HandleGesturePinchEvent'
}

build_qt --name "Qt for Linux" \
  --options "$project/cmake/qt-shared-options.txt" \
  --options "$project/cmake/qt-linux-options.txt" \
  --key-extra "$(printf 'root %s\n' "$suite"; grep -Ev '^[[:space:]]*(#|$)' cmake/roots/linux-build.txt)" \
  --folder-name "qt-$(fact QT_VERSION)-linux-static-KEY" \
  --variables SOVRELL_QT_LINUX \
  --pack-name qt6-linux-static \
  --toolchain "$project/cmake/toolchain-linux-floor.cmake" \
  --minutes 25 \
  --file lib/cmake/Qt6/qt.toolchain.cmake --file lib/libQt6Widgets.a --file lib/libQt6DBus.a \
  --file plugins/platforms/libqxcb.a \
  --file plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.a \
  --file plugins/platforminputcontexts/libibusplatforminputcontextplugin.a \
  --prepare prepare_linux_qt \
  -- "$@"

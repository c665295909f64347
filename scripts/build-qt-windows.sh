#!/usr/bin/env bash
# Puts the Qt that the Windows build links into a cache folder outside the
# clone, and prints the folder: Qt's qtbase, of the QT_VERSION in
# cmake/facts.txt (Core, Gui, Widgets, Test; the windows and minimal
# platforms; the Windows styles) as static libraries for 64-bit Windows, built
# with Debian's MinGW-w64 (POSIX threads) from Debian's own qt6-base source
# package (QT_SOURCE_VERSION of QT_SOURCE_SUITE) with Debian's fixes made in
# it (the patches named after a CVE), configured with the options in
# cmake/qt-shared-options.txt and cmake/qt-windows-options.txt. It is built
# on the system that builds the releases (Debian 12:
# scripts/in-build-system.sh), here or in a root of it, with that
# system's Qt tools. The Windows build of the program here runs Qt tools of
# that version on this computer (moc, rcc, uic), which
# scripts/build-qt-host-tools.sh puts in place first. Does nothing more when
# the folder already holds the Qt.
# Building takes about 20 minutes on 2 idle cores.
#
#   scripts/build-qt-windows.sh [ARCHIVE]
#   scripts/build-qt-windows.sh --pack ARCHIVE   (writes the cached Qt to ARCHIVE)
#   scripts/build-qt-windows.sh --folder   (prints the folder when it holds
#                                           this Qt, else says why and fails)
#
# The folder is SOVRELL_QT_WINDOWS_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-VERSION-mingw-w64-static-KEY, where
# KEY is a hash of the options and of the source; cmake/toolchain-windows-qt.cmake (the windows
# presets) asks for it with --folder. ARCHIVE (or SOVRELL_QT_WINDOWS_ARCHIVE),
# a .tar.xz of such a folder, is unpacked instead of building, when it exists
# and its options are these. SOVRELL_QT_WINDOWS_WORK names a folder for the
# source and the build that is kept, so that a failed build resumes where it
# stopped. The steps are scripts/qt-cache.sh's; the folder goes to the
# standard output, what is done to the standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
# shellcheck disable=SC1091 # checked on its own
source scripts/qt-cache.sh

# The Qt tools for this computer, of the Qt built (scripts/build-qt-host-tools.sh):
# the Windows build of the program here runs them, so they are put in place
# even where the Qt is there already.
case ${1:-} in
  --folder | --pack) ;; # nothing is built
  *) scripts/build-qt-host-tools.sh >/dev/null ;;
esac

# Qt is built on the system that builds the releases, whatever computer this
# is (scripts/in-build-system.sh), and runs that system's Qt tools.
prepare_windows_qt() {
  local -a tools # QT_HOST_PATH, then QT_HOST_PATH_CMAKE_DIR
  apply_debian_fixes "$1"
  mapfile -t tools < <(scripts/in-build-system.sh scripts/build-qt-host-tools.sh)
  ((${#tools[@]} == 2)) || exit 1
  configure_extra+=("-DQT_HOST_PATH=${tools[0]}" "-DQT_HOST_PATH_CMAKE_DIR=${tools[1]}")
}

build_qt --name "Qt for Windows" \
  --options "$project/cmake/qt-shared-options.txt" \
  --options "$project/cmake/qt-windows-options.txt" \
  --key-extra "source qt6-base $(fact QT_SOURCE_VERSION) $(fact QT_SOURCE_SUITE) with Debian's fixes" \
  --prepare prepare_windows_qt \
  --builder "$project/scripts/in-build-system.sh" \
  --folder-name "qt-$(fact QT_VERSION)-mingw-w64-static-KEY" \
  --variables SOVRELL_QT_WINDOWS \
  --pack-name qt6-mingw-static \
  --toolchain "$project/cmake/toolchain-mingw-w64.cmake" \
  --minutes 20 \
  --file lib/cmake/Qt6/qt.toolchain.cmake --file lib/libQt6Widgets.a --file lib/libQt6Test.a \
  --file plugins/platforms/libqwindows.a --file plugins/styles/libqwindowsvistastyle.a \
  -- "$@"

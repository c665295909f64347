#!/usr/bin/env bash
# Puts the Qt that the Windows build links into a cache folder outside the
# clone, and prints the folder: Qt's qtbase, of the QT_VERSION in
# cmake/facts.txt (Core, Gui, Widgets, Test; the windows and minimal
# platforms; the Windows styles) as static libraries for 64-bit Windows, built
# with Debian's MinGW-w64 (POSIX threads) from Debian's own qt6-base source
# package (QT_SOURCE_VERSION of QT_SOURCE_SUITE) with Debian's fixes made in
# it (the patches named after a CVE), configured with the options in
# cmake/qt-shared-options.txt and cmake/qt-windows-options.txt. The cross
# build, and the Windows build of the program after it, run the host's Qt
# tools (moc, rcc, uic), which must be of that version. Does nothing when the
# folder already holds it.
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

# Before Qt is built from source: the host's Qt tools build Qt's own code
# (and then the program's), so they must be of the Qt built; then Debian's
# fixes.
prepare_windows_qt() {
  local qt_version host_qt
  qt_version=$(fact QT_VERSION)
  host_qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || echo none)
  if [[ $host_qt != "$qt_version"+* ]]; then
    echo "The Windows build runs this computer's Qt tools (moc, rcc, uic), which must be Qt" \
         "$qt_version (Debian 12's); this computer's Qt is $host_qt." >&2
    exit 1
  fi
  apply_debian_fixes "$1"
}

build_qt --name "Qt for Windows" \
  --options "$project/cmake/qt-shared-options.txt" \
  --options "$project/cmake/qt-windows-options.txt" \
  --key-extra "source qt6-base $(fact QT_SOURCE_VERSION) $(fact QT_SOURCE_SUITE) with Debian's fixes" \
  --prepare prepare_windows_qt \
  --folder-name "qt-$(fact QT_VERSION)-mingw-w64-static-KEY" \
  --variables SOVRELL_QT_WINDOWS \
  --pack-name qt6-mingw-static \
  --toolchain "$project/cmake/toolchain-mingw-w64.cmake" \
  --minutes 20 \
  --file lib/cmake/Qt6/qt.toolchain.cmake --file lib/libQt6Widgets.a --file lib/libQt6Test.a \
  --file plugins/platforms/libqwindows.a --file plugins/styles/libqwindowsvistastyle.a \
  --configure -DQT_HOST_PATH=/usr \
  --configure -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -- "$@"

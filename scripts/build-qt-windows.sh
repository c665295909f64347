#!/usr/bin/env bash
# shellcheck disable=SC2034 # scripts/qt-cache.sh reads the settings
# Puts the Qt that the Windows build links into a cache folder outside the
# clone: Qt's qtbase, of the QT_VERSION in cmake/facts.txt (Core, Gui,
# Widgets, Test; the windows and minimal
# platforms; the Windows styles) as static libraries for 64-bit
# Windows, built with Debian's MinGW-w64 (POSIX threads) from Debian's own
# qt6-base source package, the version of the host's Qt tools, which the cross
# build runs, configured with the options in cmake/qt-windows-options.txt.
# Does nothing when the folder already holds it. Building takes about 20
# minutes on 2 idle cores.
#
#   scripts/build-qt-windows.sh [ARCHIVE]
#   scripts/build-qt-windows.sh --pack ARCHIVE   (writes the cached Qt to ARCHIVE)
#   scripts/build-qt-windows.sh --folder   (prints the folder when it holds
#                                           this Qt, else says why and fails)
#
# The folder is SOVRELL_QT_WINDOWS_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-VERSION-mingw-w64-static-KEY, where
# KEY is a hash of the options; cmake/toolchain-windows-qt.cmake (the windows
# presets) asks for it with --folder. The folder's sovrell-qt-options.txt holds
# the options it was built with: a folder or archive whose options differ is
# never used. ARCHIVE (or SOVRELL_QT_WINDOWS_ARCHIVE), a .tar.xz of such a
# folder, is unpacked instead of building, when it exists and its options are
# these.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh

qt_version=$(fact QT_VERSION)
options_file=$project/cmake/qt-windows-options.txt
key_extra=
qt_dir_default=qt-$qt_version-mingw-w64-static-KEY
qt_dir_env=SOVRELL_QT_WINDOWS_DIR
qt_files=(lib/cmake/Qt6/qt.toolchain.cmake lib/libQt6Widgets.a lib/libQt6Test.a
          plugins/platforms/libqwindows.a plugins/styles/libqwindowsvistastyle.a)
# shellcheck disable=SC1091 # checked on its own
source "$project/scripts/qt-cache.sh"

if [ "${1:-}" = "--pack" ]; then
  pack_qt "${2:?--pack needs the archive to write}" qt6-mingw-static
  exit 0
fi
if [ "${1:-}" = "--folder" ]; then
  if ! holds_qt "$qt_dir"; then
    echo "No Qt for Windows in $qt_dir: run scripts/build-qt-windows.sh first." >&2
    exit 1
  fi
  if ! has_these_options "$qt_dir"; then
    echo "The Qt in $qt_dir was built with other options than $options_file:" \
         "run scripts/build-qt-windows.sh." >&2
    exit 1
  fi
  echo "$qt_dir"
  exit 0
fi
archive=${1:-${SOVRELL_QT_WINDOWS_ARCHIVE:-}}
if use_cached_qt; then
  exit 0
fi

# SOVRELL_QT_WINDOWS_WORK names a folder for the source and the build that is
# kept, so that a failed build resumes where it stopped.
prepare_work SOVRELL_QT_WINDOWS_WORK

if unpack_qt_archive "$archive" "$staging"; then
  exit 0
fi

source_dir=$(scripts/fetch-qt-source.sh "$work" "$qt_version")

echo "Qt for Windows: configuring (options $key)"
# A kept build folder may have been configured with other options, which its
# cache would keep where this list is silent: configure afresh (the objects
# stay, and only what the options change is built again).
rm -f "$work/build/CMakeCache.txt"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$project/cmake/toolchain-mingw-w64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$staging" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${qt_options[@]}"

echo "Qt for Windows: building (about 20 minutes on 2 idle cores)"
nice -n 5 cmake --build "$work/build"
cmake --install "$work/build" >/dev/null
if ! holds_qt "$staging"; then
  echo "The Qt build did not produce everything the Windows build needs" >&2
  exit 1
fi
write_stamp "$staging"
mv "$staging" "$qt_dir"
echo "Qt: $qt_dir"

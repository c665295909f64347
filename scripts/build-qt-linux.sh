#!/usr/bin/env bash
# shellcheck disable=SC2034,SC2154 # scripts/qt-cache.sh reads the settings and sets the rest
# Puts the Qt that the Linux release links into a cache folder outside the
# clone, and prints the folder: Qt's qtbase, of the QT_VERSION in
# cmake/facts.txt (Core, Gui, Widgets, D-Bus; the xcb platform, the compose
# and IBus input methods, the Fusion and Windows styles, the accessibility
# bridge) as static libraries, built from
# Debian's own qt6-base source with Debian 11's compiler and libraries (a
# Debian 11 root as the sysroot, cmake/toolchain-linux-floor.cmake), so that
# the program runs on glibc 2.31 and later, with the options in
# cmake/qt-linux-options.txt. Does nothing when the folder already holds it.
# Building takes about 25 minutes on 2 idle cores.
#
#   scripts/build-qt-linux.sh [ARCHIVE]
#   scripts/build-qt-linux.sh --pack ARCHIVE   (writes the cached Qt to ARCHIVE)
#
# The folder is SOVRELL_QT_LINUX_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-VERSION-linux-static-KEY, where KEY is
# a hash of the options and of the root's list (cmake/roots/linux-build.txt).
# ARCHIVE (or SOVRELL_QT_LINUX_ARCHIVE), a .tar.xz of such a folder, is
# unpacked instead of building, when it exists and was built the same way.
# SOVRELL_QT_LINUX_WORK names a folder for the source and the build that is
# kept, so that a failed build resumes where it stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh

qt_version=$(fact QT_VERSION)
options_file=$project/cmake/qt-linux-options.txt
key_extra=$(printf 'root bullseye\n'; grep -Ev '^[[:space:]]*(#|$)' cmake/roots/linux-build.txt)
qt_dir_default=qt-$qt_version-linux-static-KEY
qt_dir_env=SOVRELL_QT_LINUX_DIR
qt_files=(lib/cmake/Qt6/qt.toolchain.cmake lib/libQt6Widgets.a lib/libQt6DBus.a
          plugins/platforms/libqxcb.a
          plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.a
          plugins/platforminputcontexts/libibusplatforminputcontextplugin.a)
# shellcheck disable=SC1091 # checked on its own
source "$project/scripts/qt-cache.sh"

if [ "${1:-}" = "--pack" ]; then
  pack_qt "${2:?--pack needs the archive to write}" qt6-linux-static
  exit 0
fi
archive=${1:-${SOVRELL_QT_LINUX_ARCHIVE:-}}
if use_cached_qt; then
  echo "$qt_dir"
  exit 0
fi

prepare_work SOVRELL_QT_LINUX_WORK

if unpack_qt_archive "$archive" "$staging"; then
  echo "$qt_dir"
  exit 0
fi

SOVRELL_LINUX_SYSROOT=$(scripts/make-debian-root.sh linux-build bullseye)
export SOVRELL_LINUX_SYSROOT
source_dir=$(scripts/fetch-qt-source.sh "$work" "$qt_version")
# Qt 6.4.2's xcb platform builds its touchpad gestures whenever xcb's XInput
# knows them, even with gestures switched off, and then fails: they are asked
# for where they are used.
sed -i '/^#if QT_XCB_HAS_TOUCHPAD_GESTURES$/{N;s/^#if QT_XCB_HAS_TOUCHPAD_GESTURES\nvoid QXcbConnection::xi2HandleGesturePinchEvent/#if QT_CONFIG(gestures) \&\& QT_XCB_HAS_TOUCHPAD_GESTURES\nvoid QXcbConnection::xi2HandleGesturePinchEvent/}' \
  "$source_dir/src/plugins/platforms/xcb/qxcbconnection_xi2.cpp"

echo "Qt for Linux: configuring (options $key)" >&2
rm -f "$work/build/CMakeCache.txt"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$project/cmake/toolchain-linux-floor.cmake" \
  -DCMAKE_INSTALL_PREFIX="$staging" \
  "${qt_options[@]}" >&2

echo "Qt for Linux: building (about 25 minutes on 2 idle cores)" >&2
nice -n 5 cmake --build "$work/build" >&2
cmake --install "$work/build" >/dev/null
if ! holds_qt "$staging"; then
  echo "The Qt build did not produce everything the Linux release needs" >&2
  exit 1
fi
write_stamp "$staging"
mv "$staging" "$qt_dir"
echo "Qt for Linux: $qt_dir" >&2
echo "$qt_dir"

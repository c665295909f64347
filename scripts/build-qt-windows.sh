#!/usr/bin/env bash
# Puts the Qt that the Windows build links into a cache folder outside the
# clone: Qt 6.4.2's qtbase (Core, Gui, Widgets, Test; the windows, offscreen
# and minimal platforms; the Windows styles) as static libraries for 64-bit
# Windows, built with Debian's MinGW-w64 (POSIX threads) from Debian's own
# qt6-base source package, the version of the host's Qt tools, which the cross
# build runs. Does nothing when the folder already holds it. Building takes
# about 20 minutes on 2 idle cores.
#
#   scripts/build-qt-windows.sh [ARCHIVE]
#
# The folder is SOVRELL_QT_WINDOWS_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-6.4.2-mingw-w64-static, where
# cmake/toolchain-windows-qt.cmake (the windows presets) looks for it.
# ARCHIVE (or SOVRELL_QT_WINDOWS_ARCHIVE), a .tar.xz of a folder that holds
# exactly this build, is unpacked instead of building, when it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD

qt_version=6.4.2
qt_dir=${SOVRELL_QT_WINDOWS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/sovrell/qt-$qt_version-mingw-w64-static}
archive=${1:-${SOVRELL_QT_WINDOWS_ARCHIVE:-}}

holds_qt() {
  local file
  for file in lib/cmake/Qt6/qt.toolchain.cmake lib/libQt6Widgets.a lib/libQt6Test.a \
              plugins/platforms/libqwindows.a plugins/platforms/libqoffscreen.a \
              plugins/styles/libqwindowsvistastyle.a; do
    [ -f "$1/$file" ] || return 1
  done
}

if holds_qt "$qt_dir"; then
  echo "Qt for Windows: $qt_dir"
  exit 0
fi

# Everything is put together beside the folder and renamed into place at the
# end, so that an interrupted run leaves no folder that looks whole.
mkdir -p "$(dirname "$qt_dir")"
staging=$qt_dir.partial
work=$(mktemp -d "${TMPDIR:-/tmp}/sovrell-qt-windows.XXXXXX")
trap 'rm -rf "$work" "$staging"' EXIT
rm -rf "$staging"

if [ -n "$archive" ] && [ -f "$archive" ]; then
  echo "Qt for Windows: unpacking $archive"
  mkdir "$staging"
  tar -xJf "$archive" -C "$staging" --strip-components=1
  if ! holds_qt "$staging"; then
    echo "$archive does not hold Qt $qt_version for MinGW-w64" >&2
    exit 1
  fi
  mv "$staging" "$qt_dir"
  echo "Qt for Windows: $qt_dir"
  exit 0
fi

# The source must be the version of the host's Qt, whose tools (moc, rcc, uic)
# the cross build runs.
source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
case "$source_version" in
  "$qt_version"+*) ;;
  *)
    echo "The host's Qt is $source_version; building Qt $qt_version for Windows needs $qt_version" >&2
    exit 1
    ;;
esac

# Debian's source packages, through a private copy of the system's package
# sources with their source archives enabled: the system's own settings stay
# as they are, and no root is needed.
echo "Qt for Windows: fetching Debian's qt6-base $source_version source"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/source"
chmod -R a+rX "$work" # apt fetches as its own user where it can
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [ -f "$list" ]; then
    sed -En 's/^deb (.*(debian|ubuntu).*)/deb-src \1/p' "$list"
  fi
done >"$work/apt/sources.list.d/system.list"
for sources in /etc/apt/sources.list.d/*.sources; do
  if [ -f "$sources" ] && grep -Eq 'debian|ubuntu' "$sources"; then
    sed 's/^Types: .*/Types: deb-src/' "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
  fi
done
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
             -o Dir::State::Lists="$work/apt/lists" -o Debug::NoLocking=1)
apt-get "${apt_options[@]}" update >/dev/null
(cd "$work/source" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$source_version")

# The upstream source as Debian ships it (without Debian's patches).
tar -xJf "$work"/source/qt6-base_*.orig.tar.xz -C "$work/source"
source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-*' | head -n 1)

# Debian's source leaves out the third-party tablet header, so tablet events
# are off; the Windows platform of 6.4.2 builds without OpenGL only when
# dynamic OpenGL is off too.
echo "Qt for Windows: configuring"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$project/cmake/toolchain-mingw-w64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$staging" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_icu=OFF -DFEATURE_testlib=ON -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF

echo "Qt for Windows: building (about 20 minutes on 2 idle cores)"
cmake --build "$work/build"
cmake --install "$work/build" >/dev/null
if ! holds_qt "$staging"; then
  echo "The Qt build did not produce everything the Windows build needs" >&2
  exit 1
fi
mv "$staging" "$qt_dir"
echo "Qt for Windows: $qt_dir"

#!/usr/bin/env bash
# Puts the Qt that the Windows build links into a cache folder outside the
# clone: Qt 6.4.2's qtbase (Core, Gui, Widgets, Test; the windows and minimal
# platforms; the Windows styles) as static libraries for 64-bit
# Windows, built with Debian's MinGW-w64 (POSIX threads) from Debian's own
# qt6-base source package, the version of the host's Qt tools, which the cross
# build runs, configured with the options in cmake/qt-windows-options.txt.
# Does nothing when the folder already holds it. Building takes about 20
# minutes on 2 idle cores.
#
#   scripts/build-qt-windows.sh [ARCHIVE]
#   scripts/build-qt-windows.sh --pack ARCHIVE   (writes the cached Qt to ARCHIVE)
#
# The folder is SOVRELL_QT_WINDOWS_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-6.4.2-mingw-w64-static-KEY, where KEY
# is a hash of the options; cmake/toolchain-windows-qt.cmake (the windows
# presets) computes the same name. The folder's sovrell-qt-options.txt holds
# the options it was built with: a folder or archive whose options differ is
# never used. ARCHIVE (or SOVRELL_QT_WINDOWS_ARCHIVE), a .tar.xz of such a
# folder, is unpacked instead of building, when it exists and its options are
# these.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD

qt_version=6.4.2
# The options proper: the file's lines that start with a dash.
options_file=$project/cmake/qt-windows-options.txt
options_text=$(grep -E '^-' "$options_file")
mapfile -t qt_options <<<"$options_text"
key=$(printf '%s\n' "$options_text" | sha256sum | cut -c1-12)
stamp_name=sovrell-qt-options.txt
qt_dir=${SOVRELL_QT_WINDOWS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/sovrell/qt-$qt_version-mingw-w64-static-$key}

if [ "${1:-}" = "--pack" ]; then
  output=$(realpath -m "${2:?--pack needs the archive to write}")
  # Fixed order, owner and times: the same Qt gives the same archive.
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
      -C "$(dirname "$qt_dir")" --transform "s|^$(basename "$qt_dir")|qt6-mingw-static|" \
      -cf - "$(basename "$qt_dir")" | xz -T1 -9 >"$output"
  echo "Qt for Windows: $qt_dir packed into $output"
  exit 0
fi
archive=${1:-${SOVRELL_QT_WINDOWS_ARCHIVE:-}}

holds_qt() {
  local file
  for file in lib/cmake/Qt6/qt.toolchain.cmake lib/libQt6Widgets.a lib/libQt6Test.a \
              plugins/platforms/libqwindows.a \
              plugins/styles/libqwindowsvistastyle.a; do
    [ -f "$1/$file" ] || return 1
  done
}

# Whether the folder's Qt was built with these options.
has_these_options() {
  [ -f "$1/$stamp_name" ] && [ "$(cat "$1/$stamp_name")" = "$options_text" ]
}

if holds_qt "$qt_dir"; then
  if has_these_options "$qt_dir"; then
    echo "Qt for Windows: $qt_dir"
    exit 0
  fi
  echo "$qt_dir holds a Qt built with other options than cmake/qt-windows-options.txt:" \
       "remove it, or name another folder in SOVRELL_QT_WINDOWS_DIR" >&2
  exit 1
fi

# Everything is put together beside the folder and renamed into place at the
# end, so that an interrupted run leaves no folder that looks whole.
mkdir -p "$(dirname "$qt_dir")"
staging=$qt_dir.partial
# SOVRELL_QT_WINDOWS_WORK names a folder for the source and the build that is
# kept, so that a failed build resumes where it stopped.
if [ -n "${SOVRELL_QT_WINDOWS_WORK:-}" ]; then
  work=$SOVRELL_QT_WINDOWS_WORK
  mkdir -p "$work"
  trap 'rm -rf "$staging"' EXIT
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/sovrell-qt-windows.XXXXXX")
  trap 'rm -rf "$work" "$staging"' EXIT
fi
rm -rf "$staging"

if [ -n "$archive" ] && [ -f "$archive" ]; then
  echo "Qt for Windows: unpacking $archive"
  mkdir "$staging"
  tar -xJf "$archive" -C "$staging" --strip-components=1
  if ! holds_qt "$staging"; then
    echo "Qt for Windows: $archive does not hold Qt $qt_version for MinGW-w64:" \
         "building Qt from source instead" >&2
  elif ! has_these_options "$staging"; then
    echo "Qt for Windows: $archive was built with other options than" \
         "cmake/qt-windows-options.txt (its $stamp_name differs or is missing):" \
         "building Qt from source instead" >&2
  else
    mv "$staging" "$qt_dir"
    echo "Qt for Windows: $qt_dir"
    exit 0
  fi
  rm -rf "$staging"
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
if ! compgen -G "$work/source/qtbase-*/CMakeLists.txt" >/dev/null; then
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
fi
source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-*' | head -n 1)
# Qt 6.4.2's configure insists on PCRE2 even with regular expressions switched
# off, when nothing builds or links it: it is asked for where it is used.
sed -i 's/^set_package_properties(WrapPCRE2 PROPERTIES TYPE REQUIRED)$/set_package_properties(WrapPCRE2 PROPERTIES TYPE OPTIONAL)/' \
  "$source_dir/src/corelib/configure.cmake"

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
printf '%s\n' "$options_text" >"$staging/$stamp_name"
mv "$staging" "$qt_dir"
echo "Qt for Windows: $qt_dir"

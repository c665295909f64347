#!/usr/bin/env bash
# Unpacks Debian's qt6-base source, QT_SOURCE_VERSION of the suite
# QT_SOURCE_SUITE (cmake/facts.txt), whatever Qt this computer has, into
# WORK/source, unless it is there already, and prints the folder of the
# upstream source, as it comes; Debian's own files, its patches among them,
# are in WORK/source/debian. The static Qts for Windows and for Linux are
# built from it (scripts/build-qt-windows.sh, scripts/build-qt-linux.sh),
# after the changes that scripts/qt-cache.sh makes to it.
#
#   scripts/fetch-qt-source.sh WORK
set -euo pipefail
work=${1:?the work folder}
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on their own
source scripts/facts.sh
# shellcheck disable=SC1091
source scripts/debian-mirror.sh
suite=$(fact QT_SOURCE_SUITE)
version=$(fact QT_SOURCE_VERSION)

# Debian's source packages of that suite, through a package source of this
# script's own: the system's settings stay as they are, and no root is needed.
if ! compgen -G "$work/source/qtbase-*/CMakeLists.txt" >/dev/null; then
  mirror=$(debian_mirror "$suite")
  echo "Qt: fetching Debian's qt6-base $version source ($suite, from $mirror)" >&2
  rm -rf "$work/apt" "$work/source"
  mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/source"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$work/apt/sources.list.d/qt-source.list"
  chmod -R a+rX "$work" # apt fetches as its own user where it can
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
               -o Dir::State::Lists="$work/apt/lists" -o Debug::NoLocking=1)
  apt-get "${apt_options[@]}" update >/dev/null
  if ! (cd "$work/source" &&
          apt-get "${apt_options[@]}" source --download-only "qt6-base=$version" >&2); then
    offered=$(apt-cache "${apt_options[@]}" showsrc qt6-base 2>/dev/null |
                sed -n 's/^Version: //p' | paste -sd ' ' -)
    echo "Qt: Debian's $suite has no qt6-base $version source (it has: ${offered:-none})." \
         "Debian replaces a suite's source when it fixes it: set QT_SOURCE_VERSION in" \
         "cmake/facts.txt to the version it has, which builds the static Qts again." >&2
    exit 1
  fi
  tar -xJf "$work"/source/qt6-base_*.orig.tar.xz -C "$work/source"
  tar -xJf "$work"/source/qt6-base_*.debian.tar.xz -C "$work/source"
fi
source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-*' | head -n 1)
echo "$source_dir"

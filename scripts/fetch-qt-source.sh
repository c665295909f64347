#!/usr/bin/env bash
# Unpacks Debian's qt6-base source, of the version of the host's Qt (whose
# tools, moc, rcc and uic, build for Windows run), into WORK/source, unless it
# is there already, and prints the folder of the upstream source (without
# Debian's patches), as it comes: the static Qts for Windows and for Linux
# are built from it (scripts/build-qt-windows.sh, scripts/build-qt-linux.sh),
# after the changes that scripts/qt-cache.sh makes to it.
#
#   scripts/fetch-qt-source.sh WORK QT_VERSION
set -euo pipefail
work=${1:?the work folder}
qt_version=${2:?the Qt version}

source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
case "$source_version" in
  "$qt_version"+*) ;;
  *)
    echo "The host's Qt is $source_version; building Qt $qt_version needs $qt_version" >&2
    exit 1
    ;;
esac

# Debian's source packages, through a private copy of the system's package
# sources with their source archives enabled: the system's own settings stay
# as they are, and no root is needed.
if ! compgen -G "$work/source/qtbase-*/CMakeLists.txt" >/dev/null; then
  echo "Qt: fetching Debian's qt6-base $source_version source" >&2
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
  (cd "$work/source" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$source_version" >&2)

  tar -xJf "$work"/source/qt6-base_*.orig.tar.xz -C "$work/source"
fi
source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-*' | head -n 1)
echo "$source_dir"

#!/usr/bin/env bash
# Says where the Qt tools are that run on this computer while the Windows Qt
# and the Windows program are built (moc, rcc, uic, and the CMake packages
# that find them), and puts them there first when they are missing. They must
# be of the Qt built for Windows (QT_VERSION in cmake/facts.txt). Where this
# computer's Qt is that version (Debian 12's qt6-base, the same source as the
# Windows Qt's), its own tools are taken, in /usr. Elsewhere (Debian 13 has
# Qt 6.8) they are built once from the Windows Qt's source, with Debian's
# fixes (scripts/fetch-qt-source.sh), with the options of
# cmake/qt-shared-options.txt and cmake/qt-host-tools-options.txt, into a
# cache folder: about 10 minutes on 2 idle cores.
#
#   scripts/build-qt-host-tools.sh           the tools, built when missing
#   scripts/build-qt-host-tools.sh --folder  only where they are; fails, saying
#                                            why, when they are not built
#
# Prints two lines: the tools' Qt folder (CMake's QT_HOST_PATH) and the folder
# of its CMake packages (QT_HOST_PATH_CMAKE_DIR). The cache folder is
# SOVRELL_QT_HOST_TOOLS_DIR, by default
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/qt-VERSION-host-tools-KEY;
# SOVRELL_QT_HOST_TOOLS_WORK names a kept work folder (scripts/qt-cache.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
# shellcheck disable=SC1091 # checked on its own
source scripts/qt-cache.sh
qt_version=$(fact QT_VERSION)

case ${1:-} in
  "" | --folder) ;;
  *) echo "scripts/build-qt-host-tools.sh: no option $1 (--folder, or none)" >&2; exit 2 ;;
esac

host_qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)
if [[ $host_qt == "$qt_version"+* ]]; then
  host_info=$(compgen -G "/usr/lib/*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake" | head -n 1 || true)
  if [ -n "$host_info" ]; then
    echo /usr
    echo "${host_info%/Qt6HostInfo/*}"
    exit 0
  fi
fi

folder=$(build_qt --name "Qt $qt_version's tools for this computer" \
  --options "$project/cmake/qt-shared-options.txt" \
  --options "$project/cmake/qt-host-tools-options.txt" \
  --key-extra "source qt6-base $(fact QT_SOURCE_VERSION) $(fact QT_SOURCE_SUITE) with Debian's fixes" \
  --prepare apply_debian_fixes \
  --folder-name "qt-$qt_version-host-tools-KEY" \
  --variables SOVRELL_QT_HOST_TOOLS \
  --minutes 10 \
  --file libexec/moc --file libexec/rcc --file libexec/uic \
  --file lib/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake \
  --file lib/cmake/Qt6CoreTools/Qt6CoreToolsConfig.cmake \
  --file lib/cmake/Qt6WidgetsTools/Qt6WidgetsToolsConfig.cmake \
  -- "$@")
echo "$folder"
echo "$folder/lib/cmake"

#!/usr/bin/env bash
# Shows that the releases are built the same every time: builds the Windows
# release zip (the windows-release workflow) and the Linux release archive
# (scripts/package-linux.sh) twice, from two clones of the current commit
# in two folders of different names, one after the other, and compares the
# archives, their checksum files and the programs byte for byte. The second
# pair is built in the Debian 12 root that computers of other suites build
# them in (scripts/in-build-system.sh), even here: that root and a Debian 12
# computer must make the same archives. Changes not
# committed are not part of it. Takes about 5 minutes on 2 idle cores; the Qt
# for Windows must be in its cache folder (scripts/build-qt-windows.sh), and
# the Qt for Linux and its Debian 11 root in theirs (scripts/package-linux.sh).
#
#   scripts/check-reproducible.sh [windows|linux]   (both by default)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
commit=$(git rev-parse HEAD)
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/sovrell-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

windows_zip=$(release_archive windows)
windows_files=("$windows_zip" "$windows_zip.sha256"
               "$(fact BUILD_FOLDER PRESET=windows-release)/bin/kesp.exe")
linux_archive=$(release_archive linux)
linux_files=("$linux_archive" "$linux_archive.sha256" "$(fact BUILD_FOLDER PRESET=linux-release)/bin/kesp")

# build_in FOLDER [SYSTEM]: SYSTEM is the builds' system
# (SOVRELL_BUILD_SYSTEM), by default as this run was given it.
build_in() {
  local folder=$1 system=${2:-${SOVRELL_BUILD_SYSTEM:-}}
  git clone --quiet --no-checkout "$PWD" "$folder"
  git -C "$folder" checkout --quiet --detach "$commit"
  (
    cd "$folder"
    if [ "$which" != linux ]; then
      SOVRELL_BUILD_SYSTEM=$system scripts/in-build-system.sh \
        cmake --workflow --preset windows-release >"$folder.windows.log" 2>&1 ||
        { cat "$folder.windows.log" >&2; exit 1; }
    fi
    if [ "$which" != windows ]; then
      SOVRELL_BUILD_SYSTEM=$system scripts/package-linux.sh >"$folder.linux.log" 2>&1 ||
        { cat "$folder.linux.log" >&2; exit 1; }
    fi
  )
}

start=$SECONDS
echo "Reproducible: building $commit in $work/first"
build_in "$work/first"
echo "Reproducible: building it again in $work/second-clone (in the Debian 12 root)"
build_in "$work/second-clone" root

files=()
[ "$which" != linux ] && files+=("${windows_files[@]}")
[ "$which" != windows ] && files+=("${linux_files[@]}")
status=0
for file in "${files[@]}"; do
  if cmp "$work/first/$file" "$work/second-clone/$file"; then
    echo "same: $file ($(stat -c %s "$work/first/$file") bytes)"
  else
    echo "DIFFERENT: $file" >&2
    status=1
  fi
done
echo "Reproducible: $((SECONDS - start)) s"
exit $status

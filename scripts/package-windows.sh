#!/usr/bin/env bash
# Makes the Windows release on Linux, in one command: its zip and the zip's
# .sha256 in the windows-release preset's folder. The zip holds one folder
# with the release's files (RELEASE_FILES_WINDOWS in cmake/facts.txt):
# kesp.exe (one file: Qt and the C++ run-time are inside it), the sample
# kesp.txt, the guide and the licence. Both the release and its Qt are built
# with Debian 12's MinGW-w64, on any computer (in a Debian 12 root elsewhere:
# scripts/in-build-system.sh). The first run builds Qt for Windows
# (about 20 minutes, see scripts/build-qt-windows.sh); later runs take it from
# the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh

scripts/setup.sh --test
scripts/build-qt-windows.sh >/dev/null
# Built in an empty folder: one left by an earlier build may hold the
# objects and settings of another system's (this computer's own MinGW-w64,
# or other Qt tools), which neither CMake nor Ninja would notice.
rm -rf "$(fact BUILD_FOLDER PRESET=windows-release)"
scripts/in-build-system.sh cmake --workflow --preset windows-release

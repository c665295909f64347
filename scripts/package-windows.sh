#!/usr/bin/env bash
# Makes the Windows release on Linux, in one command: its zip and the zip's
# .sha256 in the windows-release preset's folder. The zip holds one folder
# with the release's files (RELEASE_FILES_WINDOWS in cmake/facts.txt):
# kesp.exe (one file: Qt and the C++ run-time are inside it), the sample
# kesp.txt, the guide and the licence. Both the release and its Qt are built
# with Debian 12's MinGW-w64, on any computer (in a Debian 12 root elsewhere:
# scripts/in-windows-build-system.sh). The first run builds Qt for Windows
# (about 20 minutes, see scripts/build-qt-windows.sh); later runs take it from
# the cache. The release is configured afresh, from the preset alone: its
# build folder may hold the settings of another system's build (this
# computer's own, or another Qt's tools).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
scripts/build-qt-windows.sh >/dev/null
scripts/in-windows-build-system.sh cmake --workflow --preset windows-release --fresh

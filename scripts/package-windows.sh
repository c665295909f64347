#!/usr/bin/env bash
# Makes the Windows release on Linux, in one command:
# build/windows-release/sovrell-<version>-windows-x86_64.zip, which holds
# kesp.exe (one file: Qt and the C++ run-time are inside it), the sample
# kesp.txt and README.txt. The first run builds Qt for Windows (about 20
# minutes, see scripts/build-qt-windows.sh); later runs take it from the cache.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
scripts/build-qt-windows.sh
cmake --workflow --preset windows-release

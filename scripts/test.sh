#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test: in the developer
# build, under AddressSanitizer and UndefinedBehaviorSanitizer, the Windows
# build (kesp.exe and the tests, with MinGW-w64 and a static Qt, run under
# Wine), and the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
# The Qt that the Windows build links: built once into the user's cache
# folder (about 40 minutes), or unpacked from SOVRELL_QT_WINDOWS_ARCHIVE.
scripts/build-qt-windows.sh
for preset in dev asan windows; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# Each fuzz target for a bounded time (SOVRELL_FUZZ_SECONDS, 60 by default).
scripts/fuzz.sh "${SOVRELL_FUZZ_SECONDS:-60}"

#!/usr/bin/env bash
# Checks the Windows release that `cmake --workflow --preset windows-release`
# made, as users get it: the zip's checksum file, kesp.exe's version
# resource, manifest and imported functions read back from the file (none
# newer than the oldest Windows that the guide names), the guide written for
# Windows, with the Qt inside and the fixes of Debian's made in it
# (tests/packaging/windows_release_test.py); then the zip unpacked and
# kesp.exe started under Wine, where it must list its weapons and save its
# inputs beside itself (tests/packaging/windows_zip_test.py).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
zip=$(release_archive windows)

# kesp.exe may weigh 10 MB at most, the zip 4.5 MB (docs/performance.md).
python=$(fact PYTHON)
qt_folder=$(scripts/build-qt-windows.sh --folder)
"$python" -m tests.packaging.windows_release_test "$zip" LICENSE --max-zip-bytes 4500000 \
  --max-program-bytes 10000000 --qt-folder "$qt_folder"
"$python" -m tests.packaging.windows_zip_test "$(fact BUILD_FOLDER PRESET=windows-release)" --zip "$zip"

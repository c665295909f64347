#!/usr/bin/env bash
# Checks the Linux release that scripts/package-linux.sh made, as users get
# it: the archive, its checksum file, its folder, the guide and kesp read
# back from the file (tests/packaging/linux_release_test.py: at most 6 MB,
# nothing newer than glibc 2.31, nothing of Qt or ICU from the system); the
# input method that kesp makes for each QT_IM_MODULE, IBus's where it does not
# carry the one asked for (tests/packaging/linux_input_method_test.py), and
# Japanese typed into kesp, unpacked, through IBus and through Fcitx 5 in its
# own set-up, which kesp reaches through Fcitx 5's IBus front end
# (tests/e2e/input_method_test.py, with the dev build's edit box); then
# the archive unpacked and kesp started on systems that did not build it, the
# Debian roots of LINUX_TRY_SUITES (cmake/facts.txt: Debian 11 and 12) with a
# desktop's libraries and no Qt, where
# it must show its weapons (a Shift-JIS name among them) on the accessibility
# bus, take keys and save kesp.ini beside itself
# (tests/e2e/desktop_session_test.py --root); in the newest of them once more
# with only the converters that every C library keeps, where the Shift-JIS
# name must show all the same. Needs root, or Bubblewrap's user namespaces, to
# start it in the roots.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
archive=$(release_archive linux)

python=$(fact PYTHON)
qt_folder=$(scripts/build-qt-linux.sh --folder)
"$python" -m tests.packaging.linux_release_test "$archive" --max-archive-bytes 6000000 \
  --qt-folder "$qt_folder"
"$python" -m tests.packaging.linux_input_method_test "$archive"
cmake --preset dev >/dev/null
cmake --build --preset dev --target sovrell_typed_line >/dev/null
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/sovrell-release.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
tar -xzf "$archive" -C "$unpacked"
"$python" -m tests.e2e.input_method_test "$(fact BUILD_FOLDER PRESET=dev)/tests/sovrell_typed_line" \
  "$unpacked/$(fact RELEASE_NAME SYSTEM=linux)/kesp" --method ibus --method fcitx5-ibus
suites=()
fact_array suites LINUX_TRY_SUITES
newest_suite=$(fact LINUX_NEWEST_SUITE)
for suite in "${suites[@]}"; do
  root=$(scripts/make-debian-root.sh linux-desktop "$suite")
  echo "Linux release: started in $suite ($root)"
  "$python" -m tests.e2e.desktop_session_test --archive "$archive" --root "$root"
done
root=$(scripts/make-debian-root.sh linux-desktop "$newest_suite")
echo "Linux release: started in $newest_suite with only the C library's base converters"
"$python" -m tests.e2e.desktop_session_test --archive "$archive" --root "$root" \
  --base-converters

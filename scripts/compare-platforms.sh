#!/usr/bin/env bash
# Runs the swing-speed table of the shared seeded sample (sovrell_swing_table)
# as built for x86-64 Linux (preset dev), for AArch64 Linux under QEMU (preset
# aarch64) and for Windows under Wine (preset windows), and fails unless all
# three write the same bytes. The three presets must be built first, as
# scripts/test.sh does; the emulators are run as their toolchain files and test
# presets run them.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/platform-tables
rm -rf "$out"
mkdir -p "$out"
program=tests/differential/sovrell_swing_table

build/dev/$program "$out/x86_64-linux.txt"
qemu-aarch64 -L /usr/aarch64-linux-gnu build/aarch64/$program "$out/aarch64-linux.txt"
WINEPREFIX="$PWD/build/windows/wineprefix" WINEDEBUG=-all \
  wine build/windows/$program.exe "$out/x86_64-windows.txt"

cases=$(wc -l < "$out/x86_64-linux.txt")
for other in aarch64-linux x86_64-windows; do
  if ! cmp "$out/x86_64-linux.txt" "$out/$other.txt"; then
    diff "$out/x86_64-linux.txt" "$out/$other.txt" | head -n 20 || true
    echo "the swing-speed table differs between x86_64-linux and $other (kept in $out/)" >&2
    exit 1
  fi
done
rm -rf "$out"
echo "swing-speed table: $cases cases, identical on x86_64-linux, aarch64-linux and x86_64-windows"

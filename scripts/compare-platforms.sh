#!/usr/bin/env bash
# Runs the swing-speed table of the shared seeded sample (sovrell_swing_table)
# as built for x86-64 Linux (preset dev), for AArch64 Linux under QEMU (preset
# aarch64) and for Windows under Wine (preset windows), and fails unless all
# three write the same bytes. The three presets must be built first, as
# scripts/test.sh does; each build folder says how to run its table, with the
# emulator that its toolchain names.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
wine_prefix=$PWD/$(fact WINE_PREFIX)
read -r -a wine_environment <<<"$(fact WINE_ENVIRONMENT)"

out=build/platform-tables
rm -rf "$out"
mkdir -p "$out"

# Runs the table of the build folder $1 into the file $2.
run_table() {
  local command_file
  command_file="$(fact BUILD_FOLDER PRESET="$1")/tests/differential/sovrell_swing_table.command"
  if [ ! -f "$command_file" ]; then
    echo "compare-platforms: no $command_file: build the $1 preset first (scripts/test.sh)" >&2
    exit 1
  fi
  local command
  mapfile -t command < "$command_file"
  # Wine runs in the prefix that the windows build's tests share.
  env WINEPREFIX="$wine_prefix" "${wine_environment[@]}" "${command[@]}" "$2"
}

run_table dev "$out/x86_64-linux.txt"
run_table aarch64 "$out/aarch64-linux.txt"
run_table windows "$out/x86_64-windows.txt"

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

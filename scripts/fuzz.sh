#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time (default 60 s,
# or the first argument), starting from its seeds in fuzz/corpus/. Fails on
# the first finding; the input that shows it is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz

mkdir -p build/fuzz/findings
for target in fuzz_integer_text fuzz_line_list fuzz_weapon_fields fuzz_settings_keys; do
  echo "== $target, $seconds s"
  work="build/fuzz/corpus/$target"
  mkdir -p "$work"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
    "$work" "fuzz/corpus/$target"
done
echo "fuzzing: no findings"

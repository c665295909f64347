#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time (default 60 s,
# or the first argument), starting from its seeds in fuzz/corpus/. Fails on
# the first finding; the input that shows it is kept in build/fuzz/findings/,
# and each target's full output in build/fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/setup.sh --test
cmake --preset fuzz
cmake --build --preset fuzz

mkdir -p build/fuzz/findings
mapfile -t targets < fuzz/targets.txt
for target in "${targets[@]}"; do
  echo "== $target, $seconds s"
  work="build/fuzz/corpus/$target"
  mkdir -p "$work"
  log="build/fuzz/$target.log"
  if ! "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
      "$work" "fuzz/corpus/$target" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: a finding; the input is in build/fuzz/findings/" >&2
    exit 1
  fi
  grep -E "^Done|stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true
done
echo "fuzzing: no findings"

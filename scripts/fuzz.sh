#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time (default 60 s,
# or the first argument), as many at once as there are cores, starting from
# its seeds in fuzz/corpus/. Fails on a finding, once the targets running
# with it have ended; the input that shows it is kept in build/fuzz/findings/,
# and each target's full output in build/fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/setup.sh --test
cmake --preset fuzz
cmake --build --preset fuzz

mkdir -p build/fuzz/findings
mapfile -t targets < fuzz/targets.txt
# One target on each core at a time (each fuzzer is one process), every
# target for the whole time.
cores=$(nproc)

# Runs one target; fails on a finding, its output in its log.
fuzz_target() {
  local target=$1 work="build/fuzz/corpus/$1" log="build/fuzz/$1.log"
  mkdir -p "$work"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
    "$work" "fuzz/corpus/$target" > "$log" 2>&1
}

for ((first = 0; first < ${#targets[@]}; first += cores)); do
  batch=("${targets[@]:first:cores}")
  echo "== ${batch[*]}, $seconds s"
  pids=()
  for target in "${batch[@]}"; do
    fuzz_target "$target" &
    pids+=($!)
  done
  found=()
  for i in "${!batch[@]}"; do
    wait "${pids[$i]}" || found+=("${batch[$i]}")
  done
  for target in "${batch[@]}"; do
    if [[ " ${found[*]} " == *" $target "* ]]; then
      tail -n 60 "build/fuzz/$target.log"
    else
      grep -E "^Done|stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$target.log" || true
    fi
  done
  if ((${#found[@]} > 0)); then
    echo "${found[*]}: a finding; the input is in build/fuzz/findings/" >&2
    exit 1
  fi
done
echo "fuzzing: no findings"

#!/usr/bin/env bash
# Re-measures the figures of docs/performance.md: the core's pass and lookup,
# one keystroke in the window, and start-up against a one-label Qt window and
# the same controls built plainly.
#
#   scripts/measure-performance.sh [RUNS]
#   scripts/measure-performance.sh --windows [RUNS]   kesp.exe under Wine: start-up and size
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh
python=$(fact PYTHON)

scripts/setup.sh --test
if [ "${1:-}" = "--windows" ]; then
  scripts/build-qt-windows.sh >/dev/null
  # Built as the release is, on the system that builds the releases.
  scripts/in-build-system.sh cmake --preset windows-bench
  scripts/in-build-system.sh cmake --build --preset windows-bench --target kesp \
    startup_probe_sovrell startup_probe_label startup_probe_plain
  folder=$(fact BUILD_FOLDER PRESET=windows-bench)
  "$python" -m bench.measure_startup "$folder" "${2:-15}" --wine
  program=$folder/bin/kesp.exe
  stripped=$(mktemp)
  x86_64-w64-mingw32-strip -o "$stripped" "$program"
  echo "kesp.exe: $(stat -c %s "$program") bytes as built, $(stat -c %s "$stripped") stripped"
  rm -f "$stripped"
  exit 0
fi
cmake --preset bench
cmake --build --preset bench
folder=$(fact BUILD_FOLDER PRESET=bench)
"$folder/bench/sovrell_core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$folder/bench/sovrell_window_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$python" -m bench.measure_startup "$folder" "${1:-15}"

#!/usr/bin/env bash
# Re-measures the figures of docs/performance.md: the core's pass and lookup,
# one keystroke in the window, and start-up against a one-label Qt window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
cmake --preset bench
cmake --build --preset bench
build/bench/bench/sovrell_core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
build/bench/bench/sovrell_window_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
python3 bench/measure_startup.py build/bench "${1:-15}"

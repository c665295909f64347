#!/usr/bin/env bash
# Sets up, checks the format of the C++ sources and the scripts with ShellCheck
# and pyflakes, builds (warnings are errors)
# and runs every test: in the developer build, the benchmarks once each in
# the optimised build (that they build and run, not their figures), under
# AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build (kesp.exe and the tests, with
# MinGW-w64 and a static Qt, run under Wine), the core's tests built for
# AArch64 Linux and run under QEMU, the Windows release zip and its checks,
# the Linux release archive (built against Debian 11 with a static Qt) and its
# checks in Debian 11 and 12 roots without Qt, both releases built twice and
# compared, the swing-speed table compared across these platforms, and the
# fuzz targets for a bounded time; then once more the format, with Debian 13's
# clang-format, and the dev and asan presets, built and tested in a Debian 13
# root (scripts/test-in-dev-root.sh).
#
#   scripts/test.sh             every stage, in this order (what CI runs)
#   scripts/test.sh --quick     format and dev: the quick loop while working,
#                               which sets up only what those need
#   scripts/test.sh STAGE...    only the stages named, in the order above:
#       format dev bench asan windows aarch64 windows-release linux-release
#       reproducible platforms fuzz debian13
# The platforms stage compares the tables of the dev, windows and aarch64
# builds, so it needs those (built by their stages, now or before).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh

all_stages=(format dev bench asan windows aarch64 windows-release linux-release reproducible
            platforms fuzz debian13)
case "${1:-}" in
  "") stages=("${all_stages[@]}") ;;
  --quick) stages=(format dev) ;;
  *) stages=("$@") ;;
esac
for stage in "${stages[@]}"; do
  if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
    echo "test: no stage '$stage' (the stages: ${all_stages[*]}; or --quick)" >&2
    exit 2
  fi
done
# Whether any of the stages named is to run.
wanted() {
  local stage
  for stage in "$@"; do
    [[ " ${stages[*]} " == *" $stage "* ]] && return 0
  done
  return 1
}

# Ends every process that carries SOVRELL_RUN_JOB=MARK in its environment: a
# job's processes, found even when one whose parent has ended has gone to
# init. Each round tells those it finds to end (SIGTERM), until none is left,
# so that a step started meanwhile goes too; a process that is not this
# user's to signal is passed over.
end_marked_processes() {
  local mark=$1 environment round
  local -a found
  for round in 1 2 3 4 5 6 7 8 9 10; do
    found=()
    for environment in /proc/[0-9]*/environ; do
      grep -qzxF "SOVRELL_RUN_JOB=$mark" "$environment" 2>/dev/null || continue
      environment=${environment#/proc/}
      found+=("${environment%/environ}")
    done
    ((${#found[@]} > 0)) || return 0
    kill -TERM "${found[@]}" 2>/dev/null || true
    [ "$round" = 10 ] || sleep 0.2
  done
}

# The format check and the dev preset need fewer packages than the rest.
if wanted bench asan windows aarch64 windows-release linux-release reproducible platforms fuzz \
          debian13; then
  scripts/setup.sh --test
else
  scripts/setup.sh --dev
fi

# Every C++ source as clang-format writes it (.clang-format), before any build:
# clang-format 14 (Debian 12's) and 19 (Debian 13's, checked by the debian13
# stage) write the same; another version may not.
if wanted format; then
  echo "== format"
  if ! git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror; then
    formatter=$(clang-format --version | sed 's/.*clang-format version/clang-format/')
    {
      echo "format: the files above are not as $formatter writes them (.clang-format)."
      echo "  The sources follow clang-format 14 (Debian 12's) and 19 (Debian 13's), which agree;"
      echo "  19 runs in a Debian 13 root: scripts/in-dev-root.sh trixie clang-format-19 ..."
      echo "  See the changes:  clang-format FILE | diff -u FILE -"
      echo "  Make them:        clang-format -i FILE"
    } >&2
    exit 1
  fi
  # The shell and Python scripts: shellcheck and pyflakes find no fault in them.
  mapfile -t shell_scripts < <(git ls-files '*.sh' .ci/run)
  mapfile -t python_scripts < <(git ls-files '*.py')
  if ! shellcheck "${shell_scripts[@]}"; then
    echo "format: shellcheck finds the faults above in the shell scripts" >&2
    exit 1
  fi
  if ! pyflakes3 "${python_scripts[@]}"; then
    echo "format: pyflakes finds the faults above in the Python scripts" >&2
    exit 1
  fi
fi

# What the Linux release needs: its static Qt (built once into the user's
# cache folder, about 25 minutes, or unpacked from SOVRELL_QT_LINUX_ARCHIVE)
# and the Debian roots it is built against and tried in. On a fresh machine
# that is mostly one long build, so it runs in the background, at a lower
# priority, beside the stages below (which leave a core idle at times: under
# Wine, on the virtual display, while fuzzing), and is waited for before the
# Linux release (the root it is built against is made there even where the
# Qt is unpacked, not built). The Debian 12 root that the reproducible stage
# builds its second releases in, and the Debian 13 root of the debian13 stage, are
# made there too, after them. When the run fails or is stopped, its trap ends every
# process of the job (the build and each step it started), which its
# environment marks; the job stays in the run's process group, so that a
# password that sudo asks for there can still be typed. Each Qt and root
# folder is locked while it is put together, so that another run waits for it
# rather than building into it too.
if wanted linux-release reproducible debian13; then
  linux_log=$(mktemp "${TMPDIR:-/tmp}/sovrell-linux-prerequisites.XXXXXX")
  linux_job_mark=linux-$$-$RANDOM
  try_suites=()
  fact_array try_suites LINUX_TRY_SUITES
  build_suite=$(fact LINUX_BUILD_SUITE)
  dev_root_suite=$(fact DEV_ROOT_SUITE)
  {
    export SOVRELL_RUN_JOB=$linux_job_mark
    if wanted linux-release reproducible; then
      scripts/build-qt-linux.sh || exit
      scripts/make-debian-root.sh linux-build "$build_suite" || exit
      for suite in "${try_suites[@]}"; do
        scripts/make-debian-root.sh linux-desktop "$suite" || exit
      done
    fi
    if wanted reproducible; then
      scripts/make-debian-root.sh build-system "$(fact BUILD_SYSTEM_SUITE)" || exit
    fi
    if wanted debian13; then
      scripts/make-debian-root.sh linux-dev "$dev_root_suite" || exit
    fi
  } >"$linux_log" 2>&1 &
  linux_prerequisites=$!
  # shellcheck disable=SC2064 # the job and the log of this run
  trap "end_marked_processes $linux_job_mark; rm -f '$linux_log'" EXIT
fi

# The Qt that the Windows build links: built once into the user's cache
# folder (about 20 minutes), or unpacked from SOVRELL_QT_WINDOWS_ARCHIVE.
if wanted windows windows-release reproducible; then
  scripts/build-qt-windows.sh
fi

for preset in dev bench asan windows aarch64; do
  if wanted "$preset"; then
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    if [ "$preset" = bench ]; then
      # Each benchmark once, briefly: that it still builds and runs. The
      # figures are scripts/measure-performance.sh's.
      # The arguments for that suit the build's Google Benchmark (bench/CMakeLists.txt).
      bench_folder=$(fact BUILD_FOLDER PRESET=bench)/bench
      mapfile -t brief_run <"$bench_folder/brief-run-arguments.txt"
      for benchmark in sovrell_core_bench sovrell_window_bench; do
        "$bench_folder/$benchmark" "${brief_run[@]}" >/dev/null
      done
    else
      ctest --preset "$preset"
    fi
  fi
done

# The Windows release as users get it, built once (the zip and its checksum)
# and checked: resources, manifest, guide, checksum, sizes, and that it starts
# under Wine.
if wanted windows-release; then
  echo "== windows-release"
  scripts/package-windows.sh
  scripts/check-windows-release.sh
fi

if wanted linux-release reproducible debian13; then
  if ! wait "$linux_prerequisites"; then
    cat "$linux_log" >&2
    echo "test: the static Qt or a Debian root could not be made (above)" >&2
    exit 1
  fi
  tail -n 3 "$linux_log"
fi

# The Linux release as users get it: one program file with a static Qt,
# built against Debian 11, checked in itself and started in Debian 11 and 12
# roots without Qt.
if wanted linux-release; then
  echo "== linux-release"
  scripts/package-linux.sh
  scripts/check-linux-release.sh
fi

# Both releases built twice, from two clones in two folders, must be the same
# bytes (about 5 minutes on 2 idle cores).
if wanted reproducible; then
  echo "== reproducible"
  scripts/check-reproducible.sh
fi

# The same swing-speed table, byte for byte, on x86-64, AArch64 and Windows.
if wanted platforms; then
  echo "== platforms"
  scripts/compare-platforms.sh
fi

# Each fuzz target for a bounded time (SOVRELL_FUZZ_SECONDS, 60 by default).
if wanted fuzz; then
  echo "== fuzz"
  scripts/fuzz.sh "${SOVRELL_FUZZ_SECONDS:-60}"
fi

# The format with Debian 13's clang-format, and the dev and asan presets built
# and tested with Debian 13's compiler, Qt, CMake and GoogleTest, in a root
# made from its packages (build/SUITE/).
if wanted debian13; then
  scripts/test-in-dev-root.sh "$(fact DEV_ROOT_SUITE)"
fi

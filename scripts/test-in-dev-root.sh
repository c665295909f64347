#!/usr/bin/env bash
# The format check, and the dev and asan presets' builds and tests, once more
# in a Debian development root (scripts/in-dev-root.sh): with that system's
# compiler, Qt, CMake, GoogleTest, AppStream and clang-format instead of the
# machine's. The builds go to build/SUITE/ of the clone.
#
#   scripts/test-in-dev-root.sh SUITE [PRESET...]    e.g. trixie, or trixie asan
#
# Without presets it checks the format and runs dev and asan. Debian 13's
# clang-format is 19: the sources are written alike by it and by Debian 12's
# 14 (scripts/test.sh's format stage).
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:?which Debian suite}
shift
presets=("$@")
((${#presets[@]} > 0)) || presets=(format dev asan)

scripts/make-debian-root.sh linux-dev "$suite" >/dev/null
for preset in "${presets[@]}"; do
  echo "== $suite: $preset"
  case "$preset" in
    format)
      if ! git ls-files -z '*.cpp' '*.h' |
           scripts/in-dev-root.sh "$suite" xargs -0 -r clang-format-19 --dry-run --Werror; then
        {
          echo "format: the files above are not as clang-format 19 writes them (.clang-format)."
          echo "  See the changes:  scripts/in-dev-root.sh $suite sh -c 'clang-format-19 FILE | diff -u FILE -'"
          echo "  Make them:        scripts/in-dev-root.sh $suite clang-format-19 -i FILE"
          echo "  and check that clang-format 14 (Debian 12's) writes the same: scripts/test.sh format"
        } >&2
        exit 1
      fi
      ;;
    dev | asan)
      scripts/in-dev-root.sh "$suite" sh -c \
        "cmake --preset $preset && cmake --build --preset $preset && ctest --preset $preset"
      ;;
    *)
      echo "test-in-dev-root: no preset '$preset' here (format, dev, asan)" >&2
      exit 2
      ;;
  esac
done

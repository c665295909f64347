#!/usr/bin/env bash
# Installs the Debian packages that Sovrell needs, when any of them is missing.
# Quick when everything is there.
#
#   scripts/setup.sh         what building and running the program need
#   scripts/setup.sh --release  that, and what building the Linux release
#                               needs (scripts/package-linux.sh)
#   scripts/setup.sh --dev   what building and running need, and what the
#                            format check and the dev preset's tests need
#                            (scripts/test.sh --quick)
#   scripts/setup.sh --test  all that, and what the other tests, the
#                            benchmarks, the fuzzing and the Windows and
#                            AArch64 builds need
set -euo pipefail

# Building and running: the compiler, CMake, Ninja, Qt, the Boost headers and
# the window's font. Qt's CMake files look for xkbcommon's headers for a module
# of Qt's own that Sovrell does not use, and print "Could NOT find XKB" at
# every configure without them: the small libxkbcommon-dev makes the lookup
# succeed.
run_packages=(
  cmake ninja-build g++ pkg-config
  libboost-dev qt6-base-dev libxkbcommon-dev
  fonts-ipafont-gothic
)

# The Linux release: mmdebstrap makes the Debian 11 root it is built against
# (and the roots the tests start it in); Qt's source comes as .tar.xz.
release_packages=(
  mmdebstrap xz-utils
)

# The quick loop: GoogleTest, clang-format for the format check, ShellCheck
# and pyflakes for the shell and Python scripts, a virtual X display and
# python3-xlib for the session tests, the input methods that the typing test
# starts on a session bus of its own (IBus and Fcitx 5 with Qt 6's module, both
# with the Anthy engine), the release-folder checks (GLib's launcher among
# them), the locales that the window's tests use (below), and patch, which
# makes Debian's fixes in Qt's source for the Windows Qt (and is tested here).
dev_packages=(
  libgtest-dev
  clang-format shellcheck pyflakes3
  xvfb xauth python3-xlib
  dbus-daemon ibus ibus-anthy fcitx5 fcitx5-anthy fcitx5-frontend-qt6
  appstream desktop-file-utils libglib2.0-bin
  locales patch
)

# Testing further: Google Benchmark, clang for the fuzzers, MinGW-w64 and Wine
# for Windows, what building Qt for Windows from Debian's source needs, the
# AArch64 cross compiler and QEMU for ARM; Valgrind counts the
# start-up's instructions (scripts/measure-performance.sh); Bubblewrap starts
# the Linux release in Debian roots (and builds the releases and their Qts in
# a Debian 12 root on other systems), and python3-dbus asks it over the
# accessibility bus; python3-pefile reads kesp.exe's header, resources and
# imports (tests/packaging/windows_release_test.py).
test_packages=(
  libbenchmark-dev
  clang
  g++-mingw-w64-x86-64-posix wine wine64
  xz-utils perl
  g++-aarch64-linux-gnu qemu-user
  valgrind
  bubblewrap python3-dbus
  python3-pefile
)

packages=("${run_packages[@]}")
case "${1:-}" in
  --release) packages+=("${release_packages[@]}") ;;
  --dev) packages+=("${dev_packages[@]}") ;;
  --test) packages+=("${release_packages[@]}" "${dev_packages[@]}" "${test_packages[@]}") ;;
esac

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi

missing_from() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      printf '%s\n' "$package"
    fi
  done
}

install_missing() {
  local missing
  mapfile -t missing < <(missing_from "$@")
  if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    if ((${#sudo[@]} > 0)) && ! command -v sudo >/dev/null; then
      echo "setup: sudo is not installed: run this as root, or install the packages above as root" >&2
      exit 1
    fi
    if [ -z "${updated:-}" ]; then
      "${sudo[@]}" apt-get update
      updated=1
    fi
    # sudo drops DEBIAN_FRONTEND from the environment: pass it through env.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi
}

install_missing "${packages[@]}"

if [ "${1:-}" = "--test" ]; then
  # The fuzzers link clang's own run-time, whose package carries clang's major
  # version: take the one that matches the clang installed above.
  clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  install_missing "libclang-rt-${clang_major}-dev"
fi

if [ "${1:-}" = "--dev" ] || [ "${1:-}" = "--test" ]; then
  # Under Wine, LC_ALL=ja_JP.UTF-8 makes the ANSI code page 932 (Shift-JIS);
  # the locale must exist for that.
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    echo "Generating the locale ja_JP.UTF-8"
    "${sudo[@]}" sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    "${sudo[@]}" locale-gen
  fi
  # Letter case in a single-byte code page is tested under fr_FR (ISO-8859-1),
  # which under Wine makes the ANSI code page 1252.
  if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.iso-\?8859-\?1'; then
    echo "Generating the locale fr_FR.ISO-8859-1"
    "${sudo[@]}" sed -i 's/^# *\(fr_FR ISO-8859-1\)/\1/' /etc/locale.gen
    "${sudo[@]}" locale-gen
  fi
fi

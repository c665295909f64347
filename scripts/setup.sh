#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any of them is missing. Quick when everything is there.
set -euo pipefail

packages=(
  appstream desktop-file-utils python3-xlib
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libboost-dev libgtest-dev libbenchmark-dev
  qt6-base-dev fonts-noto-cjk
  xvfb xauth
  g++-mingw-w64-x86-64-posix wine wine64
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
fi

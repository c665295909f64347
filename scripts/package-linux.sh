#!/usr/bin/env bash
# Makes the Linux release in one command: its archive and the archive's
# .sha256 in the linux-release preset's folder. The archive holds one folder
# with the release's files (RELEASE_FILES_LINUX in cmake/facts.txt): kesp (one
# program file: Qt and the C++ run-time are inside it), the sample kesp.txt,
# the guide, the licence, the icons, the AppStream metadata and the desktop
# entry's installer. kesp is built with
# Debian 11's compiler against Debian 11's libraries (a Debian 11 root, made
# once: scripts/make-debian-root.sh), so that it starts on every system with
# glibc 2.31 or later (the suite and the floor: cmake/facts.txt), with Debian
# 12's binutils and CMake on any computer (in a Debian 12 root elsewhere:
# scripts/in-build-system.sh), so that it is the same bytes. The first
# run builds the static Qt (about 25 minutes, see scripts/build-qt-linux.sh);
# later runs take it from the cache, where the preset's toolchain asks for it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/facts.sh

scripts/setup.sh --release
SOVRELL_LINUX_SYSROOT=$(scripts/make-debian-root.sh linux-build "$(fact LINUX_BUILD_SUITE)")
export SOVRELL_LINUX_SYSROOT
scripts/build-qt-linux.sh >/dev/null
# Built in an empty folder: one left by an earlier build may hold the
# objects and settings of another system's (this computer's own binutils and
# CMake), which neither CMake nor Ninja would notice.
rm -rf "$(fact BUILD_FOLDER PRESET=linux-release)"
scripts/in-build-system.sh cmake --workflow --preset linux-release

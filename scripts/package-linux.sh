#!/usr/bin/env bash
# Makes the Linux release in one command:
# build/linux-release/sovrell-<version>-linux-x86_64.tar.gz and its .sha256.
# The archive holds one folder with kesp (one program file: Qt and the C++
# run-time are inside it), the sample kesp.txt, README.txt, LICENSE, the icons,
# the AppStream metadata and install-desktop-entry.sh. kesp is built with
# Debian 11's compiler against Debian 11's libraries (a Debian 11 root, made
# once: scripts/make-debian-root.sh), so that it starts on every system with
# glibc 2.31 or later. The first run builds the static Qt (about 25 minutes,
# see scripts/build-qt-linux.sh); later runs take it from the cache.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --release
SOVRELL_LINUX_SYSROOT=$(scripts/make-debian-root.sh linux-build bullseye)
SOVRELL_QT_LINUX_DIR=$(scripts/build-qt-linux.sh)
export SOVRELL_LINUX_SYSROOT SOVRELL_QT_LINUX_DIR
cmake --workflow --preset linux-release

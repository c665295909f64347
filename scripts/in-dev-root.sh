#!/usr/bin/env bash
# Runs a command in a Debian development root (cmake/roots/linux-dev.txt,
# made once by scripts/make-debian-root.sh), in this clone: to build and test
# with another Debian's compiler, Qt, CMake, GoogleTest and tools than the
# machine's own.
#
#   scripts/in-dev-root.sh SUITE [COMMAND...]    e.g. trixie ctest --preset dev
#
# Without a command it opens a shell there. The clone is seen at its own
# path; its build folder is build/SUITE/ of the clone (the presets' folders
# below it: build/SUITE/dev, build/SUITE/asan), so that the machine's own
# builds are left alone. The root itself is never written: /tmp, /run and the
# home folder (in /tmp) are fresh for each command, and the command sees only
# the root, the clone and the build folder. Needs root, or Bubblewrap's user
# namespaces.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:?which Debian suite}
shift
clone=$(pwd)
root=$(scripts/make-debian-root.sh linux-dev "$suite")
build=$clone/build/$suite
mkdir -p "$build"
if ! command -v bwrap >/dev/null; then
  echo "in-dev-root: Bubblewrap is missing (sudo apt-get install bubblewrap)" >&2
  exit 1
fi
(($# > 0)) || set -- bash
# The root's own system, read-only, on a fresh top folder where the clone's
# path is made: the clone may lie anywhere but in the root's system folders
# (/usr, /etc, /var, ...), which are the root's.
# shellcheck disable=SC1091 # checked on its own
source scripts/debian-root-system.sh
root_system_binds "$root"
# The clone is bound read-write (a build writes into it only below build/,
# which is the suite's own folder here). The root's machine ID is empty, as
# mmdebstrap leaves it; D-Bus's library, which Qt's input method modules use,
# refuses to run without one: each command gets a fresh one. The user who
# runs the command is named in the root's accounts, for the session bus and
# IBus that the tests start.
machine_id=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
root_accounts "$root" /tmp/home
exec bwrap "${root_system[@]}" --dev /dev --proc /proc \
  --tmpfs /tmp --dir /tmp/home --tmpfs /run --tmpfs /var/tmp \
  --perms 0444 --ro-bind-data 3 /etc/machine-id \
  --perms 0444 --ro-bind-data 4 /etc/passwd --perms 0444 --ro-bind-data 5 /etc/group \
  --bind "$clone" "$clone" --bind "$build" "$clone/build" \
  --unshare-pid --die-with-parent --clearenv \
  --setenv PATH /usr/sbin:/usr/bin:/sbin:/bin --setenv HOME /tmp/home \
  --setenv LANG C.UTF-8 --setenv TERM "${TERM:-dumb}" \
  --chdir "$clone" "$@" 3<<<"$machine_id" 4<<<"$root_passwd" 5<<<"$root_group"

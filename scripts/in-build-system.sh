#!/usr/bin/env bash
# Runs a command on the system that builds the releases and their static
# Qts: Debian's BUILD_SYSTEM_SUITE (cmake/facts.txt, Debian 12), whose
# MinGW-w64 and binutils, CMake, Boost headers and Qt tools build them (the
# Linux ones with a Debian 11 root's compiler and libraries), so that they
# are the same bytes whatever computer builds them. On a computer of that
# suite the command runs here, as it is. Elsewhere it runs in a root of that
# suite (cmake/roots/build-system.txt, made once by
# scripts/make-debian-root.sh) that sees this computer's files at their own
# paths (the home folders, /tmp, the clone wherever it lies outside the
# system folders) and the root's system folders (/usr, /etc, /var, ...), with
# the command's environment but PATH.
#
#   scripts/in-build-system.sh COMMAND...
#
# SOVRELL_BUILD_SYSTEM chooses: "root" runs the command in the root on a
# computer of that suite too (scripts/check-reproducible.sh builds its second
# archives so, to show that both make the same), "here" runs it on this
# computer whatever its suite (with its own tools: the archives are then not
# the releases'). The root needs root, or Bubblewrap's user namespaces.
set -euo pipefail
(($# > 0)) || { echo "in-build-system: which command?" >&2; exit 2; }
project=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck disable=SC1091 # checked on its own
source "$project/scripts/facts.sh"
suite=$(cd "$project" && fact BUILD_SYSTEM_SUITE)

# The archives name the owner of each file they hold: whoever built it. A
# user other than root runs the command as the root of a user namespace of
# its own, so that the archives are the same bytes whoever makes them, and
# their files belong to root when root unpacks them, not to a user ID of the
# building computer's.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(unshare --map-root-user --)
fi
# And the modes of the folders it makes, whatever the user's umask.
umask 022

this_suite=$(sed -n 's/^VERSION_CODENAME="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/os-release 2>/dev/null || true)
# Already in the root (a command run there runs this again): here.
[ -z "${SOVRELL_IN_BUILD_SYSTEM_ROOT:-}" ] || exec "${as_root[@]}" "$@"
case ${SOVRELL_BUILD_SYSTEM:-} in
  root) ;;
  here) exec "${as_root[@]}" "$@" ;;
  "") [ "$this_suite" != "$suite" ] || exec "${as_root[@]}" "$@" ;;
  *) echo "in-build-system: SOVRELL_BUILD_SYSTEM is root, here or empty," \
          "not '$SOVRELL_BUILD_SYSTEM'" >&2
     exit 2 ;;
esac

if ! command -v bwrap >/dev/null; then
  echo "in-build-system: Bubblewrap is missing (sudo apt-get install bubblewrap)" >&2
  exit 1
fi
root=$("$project/scripts/make-debian-root.sh" build-system "$suite")
# shellcheck disable=SC1091 # checked on its own
source "$project/scripts/debian-root-system.sh"
root_system_binds "$root"
# This computer's own top folders, read-write, where the root has no system
# folder of the same name: /home, /root, /tmp, /work, ...
files=()
for entry in /*; do
  name=${entry##*/}
  case "$name" in
    dev | proc | run) ;; # laid below
    *) if ! root_system_holds "$root" "$name" && [ -d "$entry" ]; then
         files+=(--bind "$entry" "/$name")
       fi ;;
  esac
done
# The command runs as root there (above).
user=()
if ((${#as_root[@]} > 0)); then
  user=(--unshare-user --uid 0 --gid 0)
fi
# shellcheck disable=SC2154 # root_system: set by root_system_binds
exec bwrap "${root_system[@]}" "${files[@]}" --dev /dev --proc /proc --tmpfs /run \
  --bind-try /var/tmp /var/tmp "${user[@]}" --unshare-pid --die-with-parent \
  --setenv PATH /usr/sbin:/usr/bin:/sbin:/bin --setenv SOVRELL_IN_BUILD_SYSTEM_ROOT 1 \
  --chdir "$PWD" "$@"

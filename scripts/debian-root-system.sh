# shellcheck shell=bash
# Sourced by scripts/in-dev-root.sh and scripts/in-build-system.sh:
# what a command run with Bubblewrap in a Debian root (made by
# scripts/make-debian-root.sh) takes from that root.

# The top folders that hold a computer's devices, state and users' files,
# which the caller lays: all other entries of a root are its system.
root_own_folders=" dev proc tmp run home root mnt media srv opt "

# Whether the top entry NAME of ROOT is one of its system's (root_system_binds
# lays it).
root_system_holds() {
  [[ $root_own_folders != *" $2 "* ]] && { [ -e "$1/$2" ] || [ -L "$1/$2" ]; }
}

# Sets root_system to Bubblewrap's arguments that lay the root's own system
# folders and links (/usr, /etc, /var, /bin, ...) read-only at the top of the
# command's world.
root_system_binds() {
  local root=$1 entry name
  root_system=()
  for entry in "$root"/*; do
    name=${entry##*/}
    root_system_holds "$root" "$name" || continue
    if [ -L "$entry" ]; then
      root_system+=(--symlink "$(readlink "$entry")" "/$name")
    else
      root_system+=(--ro-bind "$entry" "/$name")
    fi
  done
}

# Sets root_passwd and root_group to the root's accounts, with the user who
# runs the command (named, with HOME as home, in the root's
# /etc/passwd and /etc/group where they do not know it: a Debian root knows
# only its system's users, and a session bus or IBus refuses to start for a
# user the system does not know). The caller binds them over the root's.
root_accounts() {
  local root=$1 home=$2
  root_passwd=$(<"$root/etc/passwd")
  root_group=$(<"$root/etc/group")
  if ! cut -d: -f3 <<<"$root_passwd" | grep -qx "$(id -u)"; then
    root_passwd+=$'\n'"$(id -un):x:$(id -u):$(id -g)::$home:/bin/sh"
  fi
  if ! cut -d: -f3 <<<"$root_group" | grep -qx "$(id -g)"; then
    root_group+=$'\n'"$(id -gn):x:$(id -g):"
  fi
}

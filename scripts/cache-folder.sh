# shellcheck shell=bash
# Sourced by the scripts that put something together in a cache folder
# (scripts/qt-cache.sh, scripts/make-debian-root.sh) or take it away
# (scripts/remove-cache.sh): one run at a time for each folder, and a folder
# removed whole, whoever owns it.

# Takes the lock of FOLDER (FOLDER.lock beside it) without waiting, and keeps
# it in the descriptor cache_lock_fd until the script ends or closes it;
# fails while another run holds it. The lock goes with the last process that
# has it open, so a build step left running keeps it too.
try_cache_lock() {
  mkdir -p "$(dirname "$1")"
  exec {cache_lock_fd}>"$1.lock"
  flock -n "$cache_lock_fd"
}

# Holds the lock of FOLDER until the script ends, waiting, and saying so,
# while another run holds it: no two runs put the same folder together at
# once.
hold_cache_lock() {
  try_cache_lock "$1" && return 0
  echo "Another run is putting $1 together: waiting for it to end" >&2
  flock "$cache_lock_fd"
}

# Removes FOLDER, where it is there. A Debian root belongs to root (mmdebstrap
# makes it as root), so sudo removes what this user may not; an interrupted
# mmdebstrap may leave the system's /proc and /sys mounted in one: those are
# let go first, never emptied.
remove_cache_folder() {
  local folder=$1 mount
  local -a sudo=()
  [ -e "$folder" ] || return 0
  if [ "$(id -u)" -ne 0 ] && [ -n "$(find "$folder" ! -user "$(id -u)" -print -quit 2>/dev/null)" ]; then
    sudo=(sudo)
  fi
  { grep -F " $folder/" /proc/mounts || true; } | cut -d' ' -f2 | sort -r |
    while read -r mount; do "${sudo[@]}" umount -l "$mount"; done
  "${sudo[@]}" rm -rf --one-file-system "$folder"
}

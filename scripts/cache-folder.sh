# shellcheck shell=bash
# Sourced by the scripts that put something together in a cache folder
# (scripts/qt-cache.sh, scripts/make-debian-root.sh): one run at a time for
# each folder.

# Holds the lock of FOLDER (FOLDER.lock beside it) until the script ends,
# waiting, and saying so, while another run holds it: no two runs put the
# same folder together at once. The lock goes with the last process that has
# it open, so a build step left running keeps it too.
hold_cache_lock() {
  local folder=$1 lock_fd
  mkdir -p "$(dirname "$folder")"
  exec {lock_fd}>"$folder.lock"
  if ! flock -n "$lock_fd"; then
    echo "Another run is putting $folder together: waiting for it to end" >&2
    flock "$lock_fd"
  fi
}


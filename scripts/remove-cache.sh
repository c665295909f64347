#!/usr/bin/env bash
# Removes what the scripts keep in ${XDG_CACHE_HOME:-~/.cache}/sovrell: the
# static Qts and the Debian roots (which belong to root: for any other user
# through sudo), and the folder itself. A folder that another run is putting
# together is left, and said: run the script again once that run is over.
#
#   scripts/remove-cache.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC1091 # checked on its own
source scripts/cache-folder.sh
cache=${XDG_CACHE_HOME:-$HOME/.cache}/sovrell
[ -d "$cache" ] || { echo "Nothing to remove: there is no $cache"; exit 0; }

busy=0
for folder in "$cache"/*; do
  if [ ! -e "$folder" ] || [[ $folder == *.lock ]]; then
    continue
  fi
  # The folder's lock (a half-made folder's is its whole one's), held while
  # removing it: a run that is putting it together has it, and keeps it.
  if ! try_cache_lock "${folder%.partial}"; then
    echo "Left $folder: another run is putting it together" >&2
    busy=1
  else
    remove_cache_folder "$folder"
    echo "Removed $folder"
  fi
  exec {cache_lock_fd}>&-
done
if ((busy)); then
  exit 1
fi
rm -rf "$cache"
echo "Removed $cache"

#!/usr/bin/env bash
# Sets up and builds Sovrell, installs it into a folder of its own and starts
# it from there.
#
#   scripts/run.sh [OPTIONS] [-- ARGUMENTS FOR kesp]
#
#   --folder DIR      the folder to install into: by default $SOVRELL_HOME, or
#                     ~/Sovrell when that is not set
#   --no-start        install, but do not start the program
#   --desktop-entry   add Sovrell to the desktop's application menu too
#   --remove          take away what run.sh installed in the folder, and the
#                     menu entry when it is this folder's; your kesp.ini and
#                     an edited kesp.txt stay
#   --build-dir DIR   install the program already built in DIR, without
#                     setting up or building the release preset
#
# The folder is laid out as a release is: kesp, a sample kesp.txt (only when
# there is none, so yours is never replaced), README.txt, LICENSE, the icons,
# the AppStream metadata and install-desktop-entry.sh; the program keeps
# kesp.ini beside them. Rebuilding or cleaning the clone leaves it alone.
set -euo pipefail
clone=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"
}

folder=${SOVRELL_HOME:-$HOME/Sovrell}
build=
start=1
desktop_entry=0
remove=0
while (($# > 0)); do
  case $1 in
    --folder)
      (($# > 1)) || { echo "run.sh: --folder needs a folder" >&2; exit 2; }
      folder=$2
      shift 2
      ;;
    --build-dir)
      (($# > 1)) || { echo "run.sh: --build-dir needs a folder" >&2; exit 2; }
      build=$2
      shift 2
      ;;
    --no-start) start=0; shift ;;
    --desktop-entry) desktop_entry=1; shift ;;
    --remove) remove=1; shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; break ;;
    *) echo "run.sh: unknown option $1 (scripts/run.sh --help lists them)" >&2; exit 2 ;;
  esac
done
[ -n "$folder" ] || { echo "run.sh: the folder to install into is empty" >&2; exit 2; }

if ((remove)); then
  if [ ! -e "$folder/kesp" ] && [ ! -e "$folder/install-desktop-entry.sh" ]; then
    echo "run.sh: Sovrell is not installed in $folder"
    exit 0
  fi
  # The menu entry goes only when it is this folder's.
  if [ -x "$folder/install-desktop-entry.sh" ]; then
    "$folder/install-desktop-entry.sh" --remove
  fi
  # shellcheck disable=SC1091 # checked on its own
  source "$clone/scripts/facts.sh"
  release_files=()
  fact_array release_files RELEASE_FILES_LINUX
  for file in "${release_files[@]}"; do
    [ "$file" = kesp.txt ] || rm -f "$folder/$file"
  done
  rmdir "$folder/icons" 2>/dev/null || true
  # The sample goes too, unless it was edited.
  if cmp -s "$clone/data/kesp.txt" "$folder/kesp.txt"; then
    rm -f "$folder/kesp.txt"
  fi
  if rmdir "$folder" 2>/dev/null; then
    echo "Removed Sovrell and its folder $folder"
  else
    echo "Removed Sovrell from $folder; what is left there is yours (kesp.ini, your" \
         "kesp.txt): delete the folder to remove it too"
  fi
  exit 0
fi

# The window needs a graphical display: say so before the build, not after.
display=1
if ((start)) && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
     && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  display=0
  for argument in "$@"; do
    case $argument in -platform | --platform) display=1 ;; esac
  done
  if ((!display)); then
    echo "run.sh: there is no graphical display here (neither DISPLAY nor WAYLAND_DISPLAY" \
         "is set): Sovrell will be built and installed, but not started." >&2
  fi
fi

if [ -z "$build" ]; then
  cd "$clone"
  scripts/setup.sh
  cmake --preset release
  cmake --build --preset release
  build="$clone/build/release"
fi

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
# Earlier, the program ran in the build's own folder: the data files kept
# there come along, unless the folder has its own.
if [ "$build" = "$clone/build/release" ]; then
  for file in kesp.ini kesp.txt; do
    if [ ! -e "$folder/$file" ] && [ -f "$build/bin/$file" ] \
         && ! cmp -s "$clone/data/$file" "$build/bin/$file"; then
      cp -p "$build/bin/$file" "$folder/$file"
      echo "Copied your $file from $build/bin, where it was kept before"
    fi
  done
fi
cmake --install "$build" --prefix "$folder" >/dev/null
echo "Sovrell is installed in $folder: start $folder/kesp to run it again."
echo "Your kesp.txt and kesp.ini stay in that folder when the program is rebuilt" \
     "or reinstalled (scripts/run.sh --remove takes the program away and keeps them)."

if ((desktop_entry)); then
  "$folder/install-desktop-entry.sh"
else
  echo "To add it to your application menu: $folder/install-desktop-entry.sh" \
       "(or scripts/run.sh --desktop-entry)"
fi

if ((!start)); then
  exit 0
fi
if ((!display)); then
  cat >&2 <<MESSAGE
run.sh: Sovrell was not started: there is no graphical display to open its window on.
Sovrell is a desktop program: it needs an X11 session (or XWayland in a Wayland session).
Start $folder/kesp from your desktop session (its terminal or its application menu),
or set DISPLAY to a running X display (for instance DISPLAY=:0); over SSH, connect with ssh -X.
MESSAGE
  exit 1
fi
cd "$folder"
exec ./kesp "$@"

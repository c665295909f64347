#!/usr/bin/env bash
# Installs the release folder into fresh places and checks what a user gets:
# the files, a sample weapon file that never replaces the user's own, valid
# AppStream metadata whose licence is the one in LICENSE, and a desktop entry
# that points at the folder wherever it stands, and that GLib's launcher starts
# there, even with blanks, percent signs, shell characters, backslashes and line
# breaks in its path. Checks too the folder that scripts/run.sh installs into,
# and what kesp and run.sh say when there is no display. Everything it
# installs goes into a home of its own: the user's menu is never touched.
# Usage: release_folder_test.sh BUILD_DIR [PYTHON]
set -euo pipefail

build=$1
# shellcheck disable=SC1091 # checked on its own
source "$(dirname "$0")/../../scripts/facts.sh"
python=${2:-$(fact PYTHON)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME
# Each check that fails says so, and the test goes on to the next: it fails
# at the end, with every fault said.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

folder="$work/My \$HOME \"Games\" at 100% 'done' \`now\`/Sovrell"
cmake --install "$build" --prefix "$folder" >/dev/null
release_files=()
fact_array release_files RELEASE_FILES_LINUX
for file in "${release_files[@]}"; do
  [ -e "$folder/$file" ] || fail "$file is missing from the release folder"
done
[ -x "$folder/kesp" ] || fail "kesp is not executable"

# The guide says how this kesp was built: with the system's Qt, which must stay.
guide=$(tr -s ' \n' '  ' < "$folder/README.txt")
[[ $guide == *"built on this computer with its system's Qt"* ]] \
  || fail "README.txt does not say that kesp was built with the system's Qt"
[[ $guide != *"the whole program in one file"* && $guide != *"{linux"* ]] \
  || fail "README.txt says what only the release's static kesp does"

# A user's weapon file survives a reinstall; a missing one comes back.
printf 'Mine,77\r\n' > "$folder/kesp.txt"
cmake --install "$build" --prefix "$folder" >/dev/null
[ "$(cat "$folder/kesp.txt")" = $'Mine,77\r' ] || fail "the user's kesp.txt was overwritten"
rm -f "$folder/kesp.txt"
cmake --install "$build" --prefix "$folder" >/dev/null
grep -q '^Shortbow,30' "$folder/kesp.txt" || fail "the sample kesp.txt was not installed"

# A staged install (DESTDIR, as packagers do) puts everything under the stage.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /opt/sovrell >/dev/null
for file in "${release_files[@]}"; do
  [ -e "$stage/opt/sovrell/$file" ] || fail "$file is missing from the staged install"
done

# scripts/run.sh installs the build into a lasting folder of the user's, with
# the release's files: by default ~/Sovrell, or $SOVRELL_HOME, or --folder.
clone=$(cd "$(dirname "$0")/../.." && pwd)
install_home() {
  bash "$clone/scripts/run.sh" --build-dir "$build" --no-start "$@" >/dev/null
}
check_home_folder() {
  local at=$1 file
  for file in "${release_files[@]}"; do
    [ -e "$at/$file" ] || fail "$file is missing from the folder run.sh installs into ($at)"
  done
  [ -x "$at/kesp" ] || fail "run.sh installed a kesp that is not executable"
  cmp -s "$clone/data/kesp.txt" "$at/kesp.txt" || fail "run.sh did not install the sample kesp.txt"
}
user_entry="$work/user/.local/share/applications/org.sovrell.Sovrell.desktop"
HOME="$work/user" install_home --desktop-entry
check_home_folder "$work/user/Sovrell"
grep -qxF "Path=$work/user/Sovrell" "$user_entry" || fail "run.sh --desktop-entry added no entry for the folder"
HOME="$work/user" SOVRELL_HOME="$work/chosen" install_home
check_home_folder "$work/chosen"
home_folder="$work/a \$folder 'of' mine/Sovrell"
HOME="$work/user" SOVRELL_HOME="$work/chosen" install_home --folder "$home_folder"
check_home_folder "$home_folder"

# A second install keeps the weapons the user wrote and the inputs the program
# saved.
printf 'Mine,77\r\n' > "$home_folder/kesp.txt"
printf '[Settings]\nStamina=120\n' > "$home_folder/kesp.ini"
install_home --folder "$home_folder"
[ "$(cat "$home_folder/kesp.txt")" = $'Mine,77\r' ] || fail "a second run.sh overwrote kesp.txt"
[ "$(cat "$home_folder/kesp.ini")" = $'[Settings]\nStamina=120' ] \
  || fail "a second run.sh changed kesp.ini"

# Without a display, or with one that cannot be reached, kesp and run.sh say
# what is missing and what to do, and fail; kesp writes nothing.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
says() { grep -qF -- "$1" "$work/err" || fail "$2 does not say '$1', but: $(cat "$work/err")"; }
for case in "unset|kesp: there is no graphical display|neither DISPLAY nor WAYLAND_DISPLAY is set" \
            "unix:9999|kesp: the window could not be opened|DISPLAY is \"unix:9999\""; do
  IFS='|' read -r display first second <<< "$case"
  environment=("${no_display[@]}")
  [ "$display" = unset ] || environment+=(DISPLAY="$display")
  status=0
  "${environment[@]}" "$work/chosen/kesp" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "kesp with DISPLAY $display exits with $status, not 1: $(cat "$work/err")"
  for text in "$first" "$second" 'it needs an X11 session' 'set DISPLAY to a running X display'; do
    says "$text" "kesp with DISPLAY $display"
  done
  ! grep -qi 'reinstall' "$work/err" || fail "kesp with DISPLAY $display advises reinstalling"
  [ ! -e "$work/chosen/kesp.ini" ] || fail "kesp with DISPLAY $display wrote kesp.ini"
done
# A platform that fails for another reason than the display keeps Qt's own
# words (which name it), with no advice about DISPLAY, and the same status.
status=0
env DISPLAY=:0 QT_QPA_PLATFORM=no-such-platform "$work/chosen/kesp" > "$work/out" 2> "$work/err" \
  || status=$?
[ "$status" -eq 1 ] || fail "kesp with a platform that is not there exits with $status, not 1"
says 'Could not find the Qt platform plugin "no-such-platform"' "kesp with a platform that is not there"
says 'no Qt platform plugin could be initialized' "kesp with a platform that is not there"
! grep -q 'DISPLAY' "$work/err" || fail "kesp blames the display for a platform that is not there"
status=0
"${no_display[@]}" bash "$clone/scripts/run.sh" --build-dir "$build" --folder "$work/chosen" \
  > "$work/out" 2> "$work/err" || status=$?
[ "$status" -eq 1 ] || fail "run.sh without a display exits with $status, not 1"
for text in 'no graphical display' "Start $work/chosen/kesp from your desktop session" \
            'set DISPLAY to a running X display'; do
  says "$text" "run.sh without a display"
done
! grep -q '^kesp:' "$work/err" || fail "run.sh started kesp without a display"

# --remove takes the program away and leaves the user's files; a folder with
# nothing of the user's goes altogether. The menu entry is ~/Sovrell's: taking
# other folders away leaves it, and what it shows, as it is.
user_entry_before=$(cat "$user_entry")
user_icon="$work/user/.local/share/icons/hicolor/48x48/apps/org.sovrell.Sovrell.png"
HOME="$work/user" install_home --folder "$home_folder" --remove
[ -d "$home_folder" ] || fail "run.sh --remove took the folder with the user's files"
left=$(find "$home_folder" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
[ "$left" = "kesp.ini kesp.txt " ] || fail "run.sh --remove left: $left"
HOME="$work/user" install_home --folder "$work/chosen" --remove
[ ! -e "$work/chosen" ] || fail "run.sh --remove left $work/chosen"
[ "$(cat "$user_entry" 2>/dev/null)" = "$user_entry_before" ] \
  || fail "run.sh --remove of another folder took or changed ~/Sovrell's menu entry"
[ -f "$user_icon" ] || fail "run.sh --remove of another folder took ~/Sovrell's menu icon"
HOME="$work/user" install_home --remove
[ ! -e "$work/user/Sovrell" ] || fail "run.sh --remove left ~/Sovrell"
[ ! -e "$user_entry" ] || fail "run.sh --remove left the menu entry"
[ ! -e "$user_icon" ] || fail "run.sh --remove left the menu entry's icon"

# Sovrell has no public web address yet, so its metadata names no homepage:
# AppStream 1.x warns of that (url-homepage-missing) and is told to take it as
# a remark, which it still shows; 0.16 asks for none and knows no such tag.
appstream_options=(--no-net)
[[ "$(appstreamcli --version)" =~ version:\ ([0-9]+)\. ]] && ((BASH_REMATCH[1] >= 1)) \
  && appstream_options+=(--override url-homepage-missing=info)
appstreamcli validate "${appstream_options[@]}" "$folder/org.sovrell.Sovrell.metainfo.xml" \
  || fail "appstreamcli rejects the metadata"

# The metadata's newest release (listed first) is the program's version.
newest_release=$(grep -o -m 1 '<release version="[^"]*"' "$folder/org.sovrell.Sovrell.metainfo.xml" \
                 | cut -d '"' -f 2)
[ "$newest_release" = "$(fact VERSION)" ] \
  || fail "the metadata's newest release is '$newest_release', the program's version $(fact VERSION)"

# The metadata names the licence whose text LICENSE holds.
project_license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' \
                  "$folder/org.sovrell.Sovrell.metainfo.xml")
[ "$(head -n 1 "$folder/LICENSE")" = "$project_license License" ] \
  || fail "the metadata says '$project_license', LICENSE begins '$(head -n 1 "$folder/LICENSE")'"
grep -q '^Copyright (c) [0-9]* The Sovrell developers$' "$folder/LICENSE" \
  || fail "LICENSE names no copyright holder"

entry="$HOME/.local/share/applications/org.sovrell.Sovrell.desktop"

# Runs the folder's install-desktop-entry.sh and checks the entry it writes:
# valid, and its Exec and Path keys, unescaped as the desktop entry rules say,
# give the folder's real program and the folder.
check_desktop_entry() {
  local at=$1
  "$at/install-desktop-entry.sh" >/dev/null
  [ -f "$entry" ] || fail "no desktop entry"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
  [ -f "$HOME/.local/share/icons/hicolor/48x48/apps/org.sovrell.Sovrell.png" ] || fail "no icon"
  [ -f "$HOME/.local/share/metainfo/org.sovrell.Sovrell.metainfo.xml" ] || fail "no metadata"
  "$python" "$(dirname "$0")/desktop_entry_target.py" "$entry" "$at" \
    || fail "the entry does not point at the folder"

  # GLib's launcher starts the folder's program, in the folder: a stand-in
  # for the program records its own path and the folder it runs in.
  # shellcheck disable=SC2016 # $0 is the stand-in's own, not this script's
  printf '#!/bin/sh\n{ printf "%%s\\000" "$0"; pwd; } > "%s.part"\nmv "%s.part" "%s"\n' \
    "$work/launched" "$work/launched" "$work/launched" > "$at/kesp"
  rm -f "$work/launched"
  gio launch "$entry" || fail "GLib does not launch the entry"
  for _ in $(seq 100); do
    [ -s "$work/launched" ] && break
    sleep 0.1
  done
  printf '%s\0%s\n' "$at/kesp" "$at" | cmp -s - "$work/launched" \
    || fail "GLib started '$(tr '\0' ' ' < "$work/launched" 2>/dev/null)', not the folder's program"
}

check_desktop_entry "$folder"

# Copies of the folder under names that need the string escapes too.
for name in $'back\\slash; #hash (paren) ~tilde' $'tab\there' $'line\nbreak' $'ends in a line break\n'; do
  copy="$work/$name"
  mkdir -p "$copy"
  cp -R "$folder" "$copy/"
  check_desktop_entry "$copy/Sovrell"
done

# The entry is the last copy's: another folder's --remove leaves it, the
# copy's own takes it away.
"$folder/install-desktop-entry.sh" --remove >/dev/null
[ -e "$entry" ] || fail "--remove in another folder took the entry"
"$copy/Sovrell/install-desktop-entry.sh" --remove
[ ! -e "$entry" ] || fail "--remove left the entry"
if ((failures > 0)); then
  echo "release folder: $failures checks failed (above)" >&2
  exit 1
fi
echo "release folder: all checks passed"

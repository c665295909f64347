#!/bin/sh
# Adds Sovrell to the desktop's application menu for this user, pointing at the
# folder this script stands in. Run it again after moving the folder; run it
# with --remove to take this folder's entry away.
set -eu

# The folder's absolute path, whatever characters its name holds: command
# substitution drops trailing newlines, so the path is followed by a mark.
case $0 in
  */*) script_folder=${0%/*} ;;
  *) script_folder=. ;;
esac
folder=$(CDPATH='' cd -- "$script_folder" && pwd && echo x)
folder=${folder%?x}
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry="$data/applications/org.sovrell.Sovrell.desktop"
icons="$data/icons/hicolor"

newline='
'
tab=$(printf '\t')
carriage_return=$(printf '\r')

# $1 as one argument of the Exec key: in double quotes, with the four
# characters that quoting reserves escaped by a backslash, and each percent
# sign doubled so that none reads as a field code.
exec_argument() {
  rest=$1
  quoted='"'
  while [ -n "$rest" ]; do
    char=${rest%"${rest#?}"}
    rest=${rest#?}
    # shellcheck disable=SC1003 # '\' is a lone backslash
    case $char in
      '"' | '`' | '$' | '\') quoted="$quoted\\$char" ;;
      %) quoted="$quoted%%" ;;
      *) quoted="$quoted$char" ;;
    esac
  done
  printf '%s"' "$quoted"
}

# $1 as a string value of a desktop entry: backslash, newline, tab and
# carriage return written as escapes, so that the value stays on its line.
string_value() {
  rest=$1
  escaped=
  while [ -n "$rest" ]; do
    char=${rest%"${rest#?}"}
    rest=${rest#?}
    # shellcheck disable=SC1003 # '\' is a lone backslash
    case $char in
      '\') escaped="$escaped\\\\" ;;
      "$newline") escaped="$escaped\\n" ;;
      "$tab") escaped="$escaped\\t" ;;
      "$carriage_return") escaped="$escaped\\r" ;;
      *) escaped="$escaped$char" ;;
    esac
  done
  printf '%s' "$escaped"
}

# GLib looks for the program of an Exec key before it undoes the doubled
# percent signs, and so drops an entry whose program path holds one: such a
# path is handed to env instead.
case $folder in
  *%*) exec_value="env $(exec_argument "$folder/kesp")" ;;
  *) exec_value=$(exec_argument "$folder/kesp") ;;
esac
exec_value=$(string_value "$exec_value")
path_value=$(string_value "$folder")

# With --remove, the entry goes only when it is this folder's: an entry that
# another Sovrell folder put there stays, with the icons and metadata it shows.
if [ "${1:-}" = "--remove" ]; then
  if [ -f "$entry" ] && ! grep -qxF -- "Path=$path_value" "$entry"; then
    echo "Left $entry: it is the menu entry of another Sovrell folder"
    exit 0
  fi
  rm -f "$entry" "$data/metainfo/org.sovrell.Sovrell.metainfo.xml"
  for size in 16 24 32 48 64 128 256; do
    rm -f "$icons/${size}x${size}/apps/org.sovrell.Sovrell.png"
  done
  rm -f "$icons/scalable/apps/org.sovrell.Sovrell.svg"
  exit 0
fi

mkdir -p "$data/applications" "$data/metainfo" "$icons/scalable/apps"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  cp "$folder/icons/sovrell-$size.png" "$icons/${size}x${size}/apps/org.sovrell.Sovrell.png"
done
cp "$folder/icons/sovrell.svg" "$icons/scalable/apps/org.sovrell.Sovrell.svg"
cp "$folder/org.sovrell.Sovrell.metainfo.xml" "$data/metainfo/"

cat > "$entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=Sovrell
Comment=Stamina needed for each swing delay of a ranged weapon
Exec=$exec_value
Path=$path_value
Icon=org.sovrell.Sovrell
Terminal=false
Categories=Utility;Calculator;
Keywords=stamina;swing;speed;bow;
StartupWMClass=kesp
ENTRY

if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$data/applications" || true
fi
echo "Added $entry"

#!/bin/sh
# Adds Sovrell to the desktop's application menu for this user, pointing at the
# folder this script stands in. Run it again after moving the folder; run it
# with --remove to take the entry away.
set -eu

folder=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry="$data/applications/org.sovrell.Sovrell.desktop"
icons="$data/icons/hicolor"

if [ "${1:-}" = "--remove" ]; then
  rm -f "$entry" "$data/metainfo/org.sovrell.Sovrell.metainfo.xml"
  for size in 16 24 32 48 64 128 256; do
    rm -f "$icons/${size}x${size}/apps/org.sovrell.Sovrell.png"
  done
  rm -f "$icons/scalable/apps/org.sovrell.Sovrell.svg"
  exit 0
fi

# The desktop entry's Exec key needs these characters escaped inside quotes.
exec_path=$(printf '%s' "$folder/kesp" | sed -e 's/\\/\\\\\\\\/g' -e 's/"/\\\\"/g' -e 's/`/\\\\`/g' -e 's/\$/\\\\$/g')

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
Exec="$exec_path"
Path=$folder
Icon=org.sovrell.Sovrell
Terminal=false
Categories=Utility;Calculator;
Keywords=stamina;swing;speed;bow;
StartupWMClass=kesp
ENTRY

command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$data/applications" || true
echo "Added $entry"

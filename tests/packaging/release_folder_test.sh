#!/usr/bin/env bash
# Installs the release folder into fresh places and checks what a user gets:
# the files, a sample weapon file that never replaces the user's own, valid
# AppStream metadata, and a desktop entry that points at the folder wherever
# it stands, even with blanks and shell characters in its path.
# Usage: release_folder_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/My \$HOME \"Games\"/Sovrell"
cmake --install "$build" --prefix "$folder" >/dev/null
for file in kesp kesp.txt README.txt org.sovrell.Sovrell.metainfo.xml install-desktop-entry.sh \
            icons/sovrell.svg icons/sovrell-16.png icons/sovrell-256.png; do
  [ -e "$folder/$file" ] || fail "$file is missing from the release folder"
done
[ -x "$folder/kesp" ] || fail "kesp is not executable"

# A user's weapon file survives a reinstall; a missing one comes back.
printf 'Mine,77\r\n' > "$folder/kesp.txt"
cmake --install "$build" --prefix "$folder" >/dev/null
[ "$(cat "$folder/kesp.txt")" = $'Mine,77\r' ] || fail "the user's kesp.txt was overwritten"
rm "$folder/kesp.txt"
cmake --install "$build" --prefix "$folder" >/dev/null
grep -q '^Shortbow,30' "$folder/kesp.txt" || fail "the sample kesp.txt was not installed"

appstreamcli validate --no-net "$folder/org.sovrell.Sovrell.metainfo.xml" \
  || fail "appstreamcli rejects the metadata"

export HOME="$work/home"
unset XDG_DATA_HOME
"$folder/install-desktop-entry.sh" >/dev/null
entry="$HOME/.local/share/applications/org.sovrell.Sovrell.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
[ -f "$HOME/.local/share/icons/hicolor/48x48/apps/org.sovrell.Sovrell.png" ] || fail "no icon"
[ -f "$HOME/.local/share/metainfo/org.sovrell.Sovrell.metainfo.xml" ] || fail "no metadata"

# The Exec line, with its string escapes and quoting undone, names the program.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
unescaped=$(/usr/bin/python3 - "$exec_line" <<'PY'
import sys
value = sys.argv[1]
# First the general string escapes, then the quoting rules of the Exec key.
value = value.replace("\\\\", "\\")
assert value.startswith('"') and value.endswith('"'), value
inner, out, i = value[1:-1], "", 0
while i < len(inner):
    if inner[i] == "\\":
        i += 1
    elif inner[i] in '"`$':
        sys.exit("unescaped " + inner[i] + " in the Exec key")
    out += inner[i]
    i += 1
print(out)
PY
)
[ "$unescaped" = "$folder/kesp" ] || fail "Exec names '$unescaped', not '$folder/kesp'"

"$folder/install-desktop-entry.sh" --remove
[ ! -e "$entry" ] || fail "--remove left the entry"
echo "release folder: all checks passed"

#!/usr/bin/env bash
# scripts/run.sh as a user starts it, with no options: it sets up and builds
# the release preset in build/release, and brings along the data files that
# the program kept in build/release/bin before it had a folder of its own,
# never over the user's own. The run happens in a copy of the clone that holds
# run.sh and the sample, with a build/release already there whose install
# script is the given build's, so nothing is built: scripts/setup.sh and a
# cmake on PATH that only notes the preset's configure and build stand in for
# them, and everything else goes to the real cmake. HOME and the XDG folders
# are the test's own.
# Usage: run_default_build_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

clone="$work/clone"
mkdir -p "$clone/scripts" "$clone/data" "$clone/build/release/bin" "$work/bin"
cp "$source_dir/scripts/run.sh" "$clone/scripts/run.sh"
cp "$source_dir/data/kesp.txt" "$clone/data/kesp.txt"
notes="$work/notes"
cat >"$clone/scripts/setup.sh" <<SETUP
#!/usr/bin/env bash
echo "setup.sh \$*" >>"$notes"
SETUP
real_cmake=$(command -v cmake)
cat >"$work/bin/cmake" <<CMAKE
#!/usr/bin/env bash
case \$1 in
  --preset | --build) echo "cmake \$*" >>"$notes"; exit 0 ;;
esac
exec "$real_cmake" "\$@"
CMAKE
chmod +x "$clone/scripts/setup.sh" "$work/bin/cmake"
echo "include(\"$build/cmake_install.cmake\")" >"$clone/build/release/cmake_install.cmake"

# Runs run.sh with no options but --no-start, as the given home's user; the
# folder it installs into is ~/Sovrell.
run_as_user() {
  local home=$1
  mkdir -p "$home"
  : >"$notes"
  env -u SOVRELL_HOME -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" \
    PATH="$work/bin:$PATH" "$clone/scripts/run.sh" --no-start >"$work/said" 2>&1 ||
    fail "run.sh failed: $(cat "$work/said")"
  [ "$(cat "$notes")" = $'setup.sh \ncmake --preset release\ncmake --build --preset release' ] ||
    fail "run.sh did not set up and build the release preset: $(cat "$notes")"
  [ -x "$home/Sovrell/kesp" ] || fail "run.sh did not install kesp into ~/Sovrell"
}

# Holds: the file has these contents.
holds() {
  [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]
}

# The build's folder kept the data files of earlier runs: an older weapon
# file and the last inputs.
printf 'Old Bow,30\r\n' >"$clone/build/release/bin/kesp.txt"
printf 'LASTSELECT=Old Bow\r\n' >"$clone/build/release/bin/kesp.ini"

# A user whose folder has an edited weapon file and no settings file yet.
home="$work/edited"
mkdir -p "$home/Sovrell"
printf 'My Sword,25\r\n' >"$home/Sovrell/kesp.txt"
run_as_user "$home"
holds "$home/Sovrell/kesp.txt" $'My Sword,25\r' ||
  fail "the user's kesp.txt was replaced: $(cat "$home/Sovrell/kesp.txt")"
holds "$home/Sovrell/kesp.ini" $'LASTSELECT=Old Bow\r' ||
  fail "the build's kesp.ini did not come along where there was none"

# A user with no folder yet: both of the build's files come along.
home="$work/new"
run_as_user "$home"
holds "$home/Sovrell/kesp.txt" $'Old Bow,30\r' ||
  fail "the build's kesp.txt did not come along where there was none"
holds "$home/Sovrell/kesp.ini" $'LASTSELECT=Old Bow\r' ||
  fail "the build's kesp.ini did not come along where there was none"

# A build whose weapon file is the sample: the sample is installed, and the
# user's settings file stays.
cp "$source_dir/data/kesp.txt" "$clone/build/release/bin/kesp.txt"
home="$work/settings"
mkdir -p "$home/Sovrell"
printf 'LASTSELECT=Mine\r\n' >"$home/Sovrell/kesp.ini"
run_as_user "$home"
cmp -s "$source_dir/data/kesp.txt" "$home/Sovrell/kesp.txt" ||
  fail "the sample kesp.txt was not installed"
holds "$home/Sovrell/kesp.ini" $'LASTSELECT=Mine\r' ||
  fail "the user's kesp.ini was replaced: $(cat "$home/Sovrell/kesp.ini")"

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "run.sh's default build: the user's data files stay, the build's come along"

#!/usr/bin/env bash
# Makes a Debian root from Debian's packages with mmdebstrap, once, in a cache
# folder outside the clone, and prints its path. The Linux release is built
# against one (cmake/roots/linux-build.txt, Debian 11) and tried in others
# (cmake/roots/linux-desktop.txt: a desktop's libraries and nothing of Qt).
#
#   scripts/make-debian-root.sh LIST SUITE    e.g. linux-build bullseye
#
# LIST names cmake/roots/LIST.txt: lines "package NAME..." (what the root
# holds beyond Debian's minimal base) and "locale LINE" (a line of
# /etc/locale.gen to generate); # begins a remark. The folder,
# ${XDG_CACHE_HOME:-~/.cache}/sovrell/root-LIST-SUITE-KEY, is named by a hash
# of the list, so that a changed list makes a new root. Every absolute
# symbolic link in it is made relative, so that the root also serves as a
# sysroot from outside. Its packages come from the suite's mirror
# (ROOT_MIRROR_SUITE in cmake/facts.txt), which is not part of the name: the
# same packages from another mirror make the same root. Making one takes 1 to
# 3 minutes and needs root (sudo for any other user).
set -euo pipefail
cd "$(dirname "$0")/.."
list_name=${1:?which list of cmake/roots/}
suite=${2:?which Debian suite}
list_file=cmake/roots/$list_name.txt
[ -f "$list_file" ] || { echo "make-debian-root: no $list_file" >&2; exit 1; }

list_text=$(grep -Ev '^[[:space:]]*(#|$)' "$list_file")
key=$(printf '%s\n%s\n' "$suite" "$list_text" | sha256sum | cut -c1-12)
root=${XDG_CACHE_HOME:-$HOME/.cache}/sovrell/root-$list_name-$suite-$key
if [ -f "$root/.sovrell-root-complete" ]; then
  echo "$root"
  exit 0
fi
# One run at a time makes this root; the one that waited may find it made.
# shellcheck disable=SC1091 # checked on its own
source scripts/cache-folder.sh
hold_cache_lock "$root"
if [ -f "$root/.sovrell-root-complete" ]; then
  echo "$root"
  exit 0
fi

# shellcheck disable=SC1091 # checked on their own
source scripts/facts.sh
# shellcheck disable=SC1091
source scripts/debian-mirror.sh
mirror=$(debian_mirror "$suite")

packages=()
locales=()
while read -r word rest; do
  case "$word" in
    package) read -r -a names <<<"$rest"; packages+=("${names[@]}") ;;
    locale) locales+=("$rest") ;;
    *) echo "make-debian-root: $list_file: unknown line '$word $rest'" >&2; exit 1 ;;
  esac
done <<<"$list_text"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
if ! command -v mmdebstrap >/dev/null; then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y mmdebstrap >&2
fi

# Made beside the folder and renamed into place, so that an interrupted run
# leaves no root that looks whole (remove_cache_folder lets go of what an
# interrupted mmdebstrap left mounted in it).
mkdir -p "$(dirname "$root")"
staging=$root.partial
remove_staging() {
  remove_cache_folder "$staging"
}
remove_staging
trap remove_staging EXIT
include=$(IFS=,; echo "${packages[*]}")
locale_lines=$(printf '%s\n' "${locales[@]}")
# shellcheck disable=SC2016 # $1 is the root, given to the hooks by mmdebstrap
generate_locales='if [ -s "$1/etc/locale.gen" ] && [ -x "$1/usr/sbin/locale-gen" ]; then chroot "$1" locale-gen >/dev/null; fi'
echo "Debian root: making $list_name ($suite, from $mirror) in $root" >&2
# A second try after a failed download.
for try in 1 2; do
  if "${sudo[@]}" mmdebstrap --variant=minbase --include="$include" \
       --customize-hook="printf '%s\n' '$locale_lines' >\"\$1/etc/locale.gen\"" \
       --customize-hook="$generate_locales" \
       "$suite" "$staging" "$mirror" >&2; then
    break
  fi
  remove_staging
  [ "$try" = 1 ] || exit 1
  echo "Debian root: trying again" >&2
done

# Absolute links point into the host when the root is used from outside:
# each is made relative to its own folder within the root.
"${sudo[@]}" find "$staging" -xdev -type l -lname '/*' -printf '%P\n' |
  while IFS= read -r link; do
    target=$("${sudo[@]}" readlink "$staging/$link")
    relative=$(realpath -m -s --relative-to="$(dirname "/$link")" "$target")
    "${sudo[@]}" ln -sfn "$relative" "$staging/$link"
  done
"${sudo[@]}" touch "$staging/.sovrell-root-complete"
"${sudo[@]}" mv "$staging" "$root"
trap - EXIT
echo "$root"

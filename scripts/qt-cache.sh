# shellcheck shell=bash disable=SC2034,SC2154 # the sourcing script sets and uses the names
# Sourced by scripts/build-qt-windows.sh and scripts/build-qt-linux.sh: what a
# static Qt in a cache folder outside the clone means, for either system.
#
# Before sourcing, the script sets:
#   qt_version     the Qt version built (Debian's qt6-base source of the host)
#   options_file   the file of CMake options, one a line (# begins a remark)
#   key_extra      more text that the folder's key covers (may be empty)
#   qt_dir_default the folder's name under ${XDG_CACHE_HOME:-~/.cache}/sovrell,
#                  with KEY where the key goes
#   qt_dir_env     the variable that names another folder
#   qt_files       the files a whole Qt folder holds
# and gets qt_options (the options, an array), key, qt_dir, stamp_name and the
# functions below. The folder's stamp file holds the options it was built
# with: a folder or archive whose options differ is never used.

options_text=$(grep -E '^-' "$options_file")
mapfile -t qt_options <<<"$options_text"
key=$(printf '%s\n%s' "$options_text" "$key_extra" | sha256sum | cut -c1-12)
stamp_name=sovrell-qt-options.txt
qt_dir=${!qt_dir_env:-${XDG_CACHE_HOME:-$HOME/.cache}/sovrell/${qt_dir_default/KEY/$key}}
stamp_text=$(printf '%s\n%s' "$options_text" "$key_extra")

# Whether FOLDER holds a whole Qt.
holds_qt() {
  local file
  for file in "${qt_files[@]}"; do
    [ -f "$1/$file" ] || return 1
  done
}

# Whether the Qt in FOLDER was built with these options.
has_these_options() {
  [ -f "$1/$stamp_name" ] && [ "$(cat "$1/$stamp_name")" = "$stamp_text" ]
}

# Writes the stamp of these options into FOLDER.
write_stamp() {
  printf '%s\n' "$stamp_text" >"$1/$stamp_name"
}

# Packs the cached Qt into ARCHIVE (.tar.xz) as one folder named NAME, with
# fixed order, owner and times: the same Qt gives the same archive.
pack_qt() {
  local output name=$2
  output=$(realpath -m "$1")
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
      -C "$(dirname "$qt_dir")" --transform "s|^$(basename "$qt_dir")|$name|" \
      -cf - "$(basename "$qt_dir")" | xz -T1 -9 >"$output"
  echo "Qt: $qt_dir packed into $output" >&2
}

# Whether the folder already holds this Qt; fails when it holds another.
use_cached_qt() {
  holds_qt "$qt_dir" || return 1
  if has_these_options "$qt_dir"; then
    echo "Qt: $qt_dir" >&2
    return 0
  fi
  echo "$qt_dir holds a Qt built with other options than $options_file:" \
       "remove it, or name another folder in $qt_dir_env" >&2
  exit 1
}

# Unpacks ARCHIVE, when it is a file, into the folder through STAGING;
# succeeds when it held this Qt, otherwise says why and fails, to build.
unpack_qt_archive() {
  local archive=$1 staging=$2
  [ -n "$archive" ] && [ -f "$archive" ] || return 1
  echo "Qt: unpacking $archive" >&2
  rm -rf "$staging"
  mkdir "$staging"
  tar -xJf "$archive" -C "$staging" --strip-components=1
  if ! holds_qt "$staging"; then
    echo "Qt: $archive does not hold the Qt wanted: building Qt from source instead" >&2
  elif ! has_these_options "$staging"; then
    echo "Qt: $archive was built with other options than $options_file" \
         "(its $stamp_name differs or is missing): building Qt from source instead" >&2
  else
    mv "$staging" "$qt_dir"
    echo "Qt: $qt_dir" >&2
    return 0
  fi
  rm -rf "$staging"
  return 1
}

# Sets staging, the folder beside the cache folder where Qt is put together
# and then renamed into place (an interrupted run leaves no folder that looks
# whole), and work, the folder for Qt's source and build: the one that the
# variable named WORK_ENV names, kept so that a failed build resumes where it
# stopped, else a temporary one. Both go at exit, but a kept work folder.
prepare_work() {
  local kept=${!1:-}
  mkdir -p "$(dirname "$qt_dir")"
  staging=$qt_dir.partial
  if [ -n "$kept" ]; then
    work=$kept
    mkdir -p "$work"
    trap 'rm -rf "$staging"' EXIT
  else
    work=$(mktemp -d "${TMPDIR:-/tmp}/sovrell-qt.XXXXXX")
    trap 'rm -rf "$work" "$staging"' EXIT
  fi
  rm -rf "$staging"
}

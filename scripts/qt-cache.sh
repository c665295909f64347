# shellcheck shell=bash
# Sourced by scripts/build-qt-windows.sh, scripts/build-qt-linux.sh and
# scripts/build-qt-host-tools.sh: the steps that put a static Qt (or the Qt
# tools that build for Windows) into a cache folder outside the clone. Each
# script gives only its settings:
#
#   build_qt SETTING... -- ARGUMENT...
#
# with the settings
#   --name TEXT          what the messages call this Qt ("Qt for Windows")
#   --options FILE       CMake options, one a line (# begins a remark); repeated,
#                        the files' options in the order given, each option
#                        set in one place only
#   --key-extra TEXT     more text that the folder's key covers (may be empty)
#   --folder-name NAME   the folder's name under ${XDG_CACHE_HOME:-~/.cache}/sovrell,
#                        with KEY where the key goes
#   --variables PREFIX   PREFIX_DIR names another folder, PREFIX_ARCHIVE an
#                        archive to unpack, PREFIX_WORK a kept work folder
#   --pack-name NAME     the one folder's name in an archive that --pack writes
#   --toolchain FILE     the CMake toolchain that Qt is built with (none: the
#                        host's compiler, for this computer)
#   --minutes N          about how long building takes on 2 idle cores
#   --file FILE          a file that a whole Qt folder holds (repeated)
#   --configure ARG      one more argument for Qt's configure (repeated)
#   --prepare FUNCTION   run with Qt's source folder before configuring (it
#                        may call apply_debian_fixes and patch_qt_source, and
#                        add arguments for configure to configure_extra)
#   --builder COMMAND    runs configure, the build and the install (COMMAND
#                        ARGUMENTS...), such as scripts/in-build-system.sh;
#                        none: here
#
# and the script's own arguments:
#   (none) or ARCHIVE    the Qt into its folder: already there, unpacked from
#                        ARCHIVE (or PREFIX_ARCHIVE), else built from source
#   --folder             only says where this Qt is; fails when it is not there
#   --pack ARCHIVE       writes the cached Qt to ARCHIVE
#
# The folder is printed on the standard output, and nothing else: what is done
# is said on the standard error. The folder's sovrell-qt-options.txt holds the
# options (and the extra text) it was built with: a folder or archive whose
# options differ is never used. Its sovrell-qt-source.txt names the Debian
# source it was built from ("source qt6-base VERSION SUITE") and the fixes of
# Debian's made in it ("fix CVE-..."), which the releases' guides list. The
# key is a hash of that stamp, in which the options stand sorted
# (qt_stamp_form): a line moved within its file or to another one builds
# nothing again.

# shellcheck disable=SC1091 # checked on its own
source "$(dirname "${BASH_SOURCE[0]}")/cache-folder.sh"

build_qt() {
  local name="" key_extra="" folder_name="" variables="" pack_name=""
  local toolchain="" minutes="" prepare=""
  local -a qt_files=() configure_extra=() options_files=() builder=()
  while [ "$1" != -- ]; do
    case $1 in
      --name) name=$2 ;;
      --options) options_files+=("$2") ;;
      --key-extra) key_extra=$2 ;;
      --folder-name) folder_name=$2 ;;
      --variables) variables=$2 ;;
      --pack-name) pack_name=$2 ;;
      --toolchain) toolchain=$2 ;;
      --minutes) minutes=$2 ;;
      --file) qt_files+=("$2") ;;
      --configure) configure_extra+=("$2") ;;
      --prepare) prepare=$2 ;;
      --builder) builder=("$2") ;;
      *) echo "build_qt: no setting $1" >&2; return 2 ;;
    esac
    shift 2
  done
  shift

  # Only the folder goes to the standard output (descriptor 3 from here on).
  exec 3>&1 1>&2

  local options_text options_shown key stamp_name=sovrell-qt-options.txt stamp_text
  local folder_variable
  local -a qt_options
  options_text=$(qt_options_text "${options_files[@]}") || return 1
  options_shown=$(printf '%s and ' "${options_files[@]#"$PWD"/}")
  options_shown=${options_shown% and }
  mapfile -t qt_options <<<"$options_text"
  stamp_text=$(printf '%s\n%s' "$options_text" "$key_extra" | qt_stamp_form)
  key=$(printf '%s\n' "$stamp_text" | sha256sum | cut -c1-12)
  folder_variable=${variables}_DIR
  qt_dir=${!folder_variable:-${XDG_CACHE_HOME:-$HOME/.cache}/sovrell/${folder_name/KEY/$key}}
  local script
  script="scripts/$(basename "$0")"

  # Whether FOLDER holds a whole Qt.
  holds_qt() {
    local file
    for file in "${qt_files[@]}"; do
      [ -f "$1/$file" ] || return 1
    done
  }
  # Whether the Qt in FOLDER was built with these options.
  has_these_options() {
    [ -f "$1/$stamp_name" ] && [ "$(qt_stamp_form <"$1/$stamp_name")" = "$stamp_text" ]
  }

  case ${1:-} in
    --pack)
      pack_qt "${2:?--pack needs the archive to write}" "$pack_name"
      return 0
      ;;
    --folder)
      if ! holds_qt "$qt_dir"; then
        echo "No $name in $qt_dir: run $script first."
        return 1
      fi
      if ! has_these_options "$qt_dir"; then
        echo "The Qt in $qt_dir was built with other options than $options_shown: run $script."
        return 1
      fi
      echo "$qt_dir" >&3
      return 0
      ;;
    -*)
      echo "$script: no option $1 (--folder, --pack ARCHIVE, or an archive)"
      return 2
      ;;
  esac
  local archive_variable=${variables}_ARCHIVE work_variable=${variables}_WORK
  local archive=${1:-${!archive_variable:-}}

  if holds_qt "$qt_dir"; then
    if ! has_these_options "$qt_dir"; then
      echo "$qt_dir holds a Qt built with other options than $options_shown:" \
           "remove it, or name another folder in $folder_variable"
      return 1
    fi
    echo "$name: $qt_dir"
    echo "$qt_dir" >&3
    return 0
  fi

  # One run at a time puts this Qt together; the one that waited may find it
  # done.
  hold_cache_lock "$qt_dir"
  if holds_qt "$qt_dir" && has_these_options "$qt_dir"; then
    echo "$name: $qt_dir"
    echo "$qt_dir" >&3
    return 0
  fi
  prepare_work "$work_variable"

  if unpack_qt_archive "$archive"; then
    echo "$qt_dir" >&3
    return 0
  fi

  local source_dir
  qt_debian_fixes=()
  source_dir=$(scripts/fetch-qt-source.sh "$work")
  # Qt 6.4.2's configure insists on PCRE2 even with regular expressions
  # switched off, when nothing builds or links it: it is asked for where it is
  # used.
  patch_qt_source "PCRE2 only where used" "$source_dir/src/corelib/configure.cmake" \
    'set_package_properties(WrapPCRE2 PROPERTIES TYPE REQUIRED)' \
    'set_package_properties(WrapPCRE2 PROPERTIES TYPE OPTIONAL)'
  if [ -n "$prepare" ]; then
    "$prepare" "$source_dir"
  fi

  echo "$name: configuring (options $key)"
  # A kept build folder may have been configured with other options, which its
  # cache would keep where this list is silent: configure afresh (the objects
  # stay, and only what the options change is built again).
  rm -f "$work/build/CMakeCache.txt"
  if [ -n "$toolchain" ]; then
    configure_extra=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" "${configure_extra[@]}")
  fi
  "${builder[@]}" cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_INSTALL_PREFIX="$staging" "${configure_extra[@]}" "${qt_options[@]}"

  echo "$name: building (about $minutes minutes on 2 idle cores)"
  "${builder[@]}" nice -n 5 cmake --build "$work/build"
  "${builder[@]}" cmake --install "$work/build" >/dev/null
  if ! holds_qt "$staging"; then
    echo "The $name build did not produce every file it must hold (${qt_files[*]})"
    return 1
  fi
  printf '%s\n' "$stamp_text" >"$staging/$stamp_name"
  {
    echo "source qt6-base $(fact QT_SOURCE_VERSION) $(fact QT_SOURCE_SUITE)"
    printf 'fix %s\n' "${qt_debian_fixes[@]}"
  } >"$staging/sovrell-qt-source.txt"
  mv "$staging" "$qt_dir"
  echo "$name: $qt_dir"
  echo "$qt_dir" >&3
}

# Prints the options (the lines that begin with -) of each FILE, in the order
# given; stops, naming it, when an option is set twice (-DNAME=... or -NAME
# in two lines, in one file or two), since the later line would silently win.
qt_options_text() {
  local file line name text=""
  local -A set_in=()
  for file in "$@"; do
    if [ ! -f "$file" ]; then
      echo "Qt options: there is no ${file#"$PWD"/}" >&2
      return 1
    fi
    while IFS= read -r line || [ -n "$line" ]; do
      [[ $line == -* ]] || continue
      name=${line%%=*}
      if [ -n "${set_in[$name]:-}" ]; then
        echo "Qt options: $name is set in ${set_in[$name]#"$PWD"/} and again in ${file#"$PWD"/}" >&2
        return 1
      fi
      set_in[$name]=$file
      text+=$line$'\n'
    done <"$file"
  done
  printf '%s' "${text%$'\n'}"
}

# Prints the stamp on the standard input (a Qt's options, the lines that
# begin with -, and the key's extra text) in the form that the key hashes and
# that stamps are compared in: the options sorted, then the other lines as
# they stand. Each option is set once (qt_options_text), so the order of the
# lines that Qt's configure is given changes nothing in the Qt it builds; a
# stamp written in the order of the files, as before, still matches.
qt_stamp_form() {
  local text
  text=$(cat)
  { grep -e '^-' <<<"$text" || true; } | LC_ALL=C sort
  grep -v -e '^-' <<<"$text" || true
}

# Replaces the text OLD in Qt's source FILE by NEW, for the change called
# NAME: stops, naming it, unless OLD is there once and NEW is there after. A
# source that has NEW and no OLD (a kept work folder) was changed already.
patch_qt_source() {
  local patch=$1 file=$2 old=$3 new=$4 text="" changed
  if [ ! -f "$file" ]; then
    echo "Qt source change '$patch': there is no $file" >&2
    exit 1
  fi
  IFS= read -r -d '' text <"$file" || true
  if [[ $text != *"$old"* && $text == *"$new"* ]]; then
    echo "Qt source change '$patch': made already in $file" >&2
    return 0
  fi
  if [[ $text != *"$old"* ]]; then
    echo "Qt source change '$patch': $file does not hold the text it replaces:" >&2
    printf '%s\n' "$old" >&2
    exit 1
  fi
  if [[ ${text/"$old"/} == *"$old"* ]]; then
    echo "Qt source change '$patch': $file holds the text it replaces more than once" >&2
    exit 1
  fi
  changed=${text/"$old"/"$new"}
  printf '%s' "$changed" >"$file"
  IFS= read -r -d '' text <"$file" || true
  if [[ $text == *"$old"* || $text != *"$new"* ]]; then
    echo "Qt source change '$patch': $file is not changed as it should be" >&2
    exit 1
  fi
  echo "Qt source change '$patch': made in $file" >&2
}

# Makes the fixes among Debian's patches of Qt's source (WORK/source/debian,
# beside SOURCE, as scripts/fetch-qt-source.sh unpacks it): the lines of its
# patches/series named after a CVE (cve-YYYY-N...), in the series' order, each
# once. Stops, naming the patch, where one does not apply; a fix made already
# (a kept work folder) passes. Sets qt_debian_fixes to the CVEs, which
# build_qt writes into the Qt's sovrell-qt-source.txt ("fix CVE-...") for the
# release's guide.
apply_debian_fixes() {
  local source=$1 patches line patch
  patches=$(dirname "$source")/debian/patches
  if [ ! -f "$patches/series" ]; then
    echo "Qt: Debian's fixes: there is no $patches/series" >&2
    exit 1
  fi
  qt_debian_fixes=()
  while read -r line; do
    patch=${line%%[[:space:]]*}
    [[ ${patch,,} =~ ^cve-([0-9]{4}-[0-9]+)([^0-9]|$) ]] || continue
    if [ ! -f "$patches/$patch" ]; then
      echo "Qt: Debian's fix $patch: there is no $patches/$patch" >&2
      exit 1
    fi
    if patch -d "$source" -p1 -N -s -f --dry-run <"$patches/$patch" >/dev/null 2>&1; then
      patch -d "$source" -p1 -N -s -f --no-backup-if-mismatch <"$patches/$patch" >&2
      echo "Qt: Debian's fix $patch: made" >&2
    elif patch -d "$source" -p1 -R -s -f --dry-run <"$patches/$patch" >/dev/null 2>&1; then
      echo "Qt: Debian's fix $patch: made already" >&2
    else
      echo "Qt: Debian's fix $patch does not apply to $source" >&2
      exit 1
    fi
    qt_debian_fixes+=("CVE-${BASH_REMATCH[1]}")
  done < <(sed 's/#.*//' "$patches/series")
}

# Packs the cached Qt into ARCHIVE (.tar.xz) as one folder named NAME, with
# fixed order, owner and times: the same Qt gives the same archive.
pack_qt() {
  local output name=$2
  output=$(realpath -m "$1")
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
      -C "$(dirname "$qt_dir")" --transform "s|^$(basename "$qt_dir")|$name|" \
      -cf - "$(basename "$qt_dir")" | xz -T1 -9 >"$output"
  echo "Qt: $qt_dir packed into $output"
}

# Unpacks ARCHIVE, when it is a file, into the folder through the staging
# folder; succeeds when it held this Qt, otherwise says why and fails, to build.
unpack_qt_archive() {
  local archive=$1
  [ -n "$archive" ] && [ -f "$archive" ] || return 1
  echo "Qt: unpacking $archive"
  rm -rf "$staging"
  mkdir "$staging"
  tar -xJf "$archive" -C "$staging" --strip-components=1
  if ! holds_qt "$staging"; then
    echo "Qt: $archive does not hold the Qt wanted: building Qt from source instead"
  elif ! has_these_options "$staging"; then
    echo "Qt: $archive was built with other options than $options_shown" \
         "(its $stamp_name differs or is missing): building Qt from source instead"
  else
    mv "$staging" "$qt_dir"
    echo "Qt: $qt_dir"
    return 0
  fi
  rm -rf "$staging"
  return 1
}

# Sets staging, the folder beside the cache folder where Qt is put together
# and then renamed into place (an interrupted run leaves no folder that looks
# whole), and work, the folder for Qt's source and build: the one that the
# variable named WORK_VARIABLE names, kept so that a failed build resumes
# where it stopped, else a temporary one. Both go at exit, but a kept work
# folder.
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

#!/usr/bin/env bash
# Copies into a release folder the Qt libraries, the Qt plugins for an X11
# desktop and the libraries they need that a desktop system does not always
# have, and points the program at them, so that the folder starts on a system
# without Qt. The system keeps providing what every desktop has: the C and
# C++ run-times, X11 and xcb, OpenGL, fontconfig, FreeType, GLib, D-Bus.
# Usage: bundle-qt-linux.sh FOLDER QT_PLUGIN_DIR
set -euo pipefail

folder=$1
plugins=$2
program="$folder/kesp"

# Libraries copied when something needs them: Qt and its less common companions.
bundled='^lib(Qt6[A-Za-z]*|icu[a-z0-9]*|double-conversion|b2|gomp|pcre2-16|md4c|xkbcommon|xkbcommon-x11|xcb-(icccm|image|keysyms|randr|render-util|shape|sync|xfixes|xkb|util|shm|render|cursor))\.so'

mkdir -p "$folder/lib"
copy_plugin() {
  mkdir -p "$folder/plugins/$1"
  cp -L "$plugins/$1/$2" "$folder/plugins/$1/"
}
copy_plugin platforms libqxcb.so
copy_plugin xcbglintegrations libqxcb-glx-integration.so
copy_plugin xcbglintegrations libqxcb-egl-integration.so
copy_plugin platforminputcontexts libcomposeplatforminputcontextplugin.so

# The libraries that the program and the plugins load, and theirs in turn.
while read -r path; do
  name=$(basename "$path")
  if [[ $name =~ $bundled ]]; then
    cp -L "$path" "$folder/lib/$name"
  fi
done < <(find "$program" "$folder/plugins" -type f \( -name 'kesp' -o -name '*.so' \) -print0 \
           | xargs -0 ldd | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u)

# Qt finds its plugins beside the program; the program finds the libraries
# through its run path, which the plugins it loads share.
printf '[Paths]\nPrefix=.\nPlugins=plugins\n' > "$folder/qt.conf"
echo "Bundled $(find "$folder/lib" -mindepth 1 -maxdepth 1 | wc -l) libraries and $(find "$folder/plugins" -name '*.so' | wc -l) plugins into $folder"

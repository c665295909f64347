# shellcheck shell=bash
# Sourced by scripts/make-debian-root.sh: where a Debian root's packages come
# from. Needs scripts/facts.sh.

# Prints the mirror that SUITE's root is fetched from: the fact
# ROOT_MIRROR_SUITE (in capitals), where it is an address, or, where it is
# "system", the Debian mirror that this computer's apt fetches from, as the
# package sources in APT_FOLDER (/etc/apt unless given) name it. Fails, saying
# why, for a suite with no such fact, or where the sources name no Debian
# mirror.
debian_mirror() {
  local suite=$1 apt_folder=${2:-/etc/apt} mirror
  mirror=$(fact "ROOT_MIRROR_${suite^^}") || return 1
  if [ "$mirror" != system ]; then
    printf '%s\n' "$mirror"
    return 0
  fi
  # The first binary source whose address ends in /debian: a line
  # "deb [OPTIONS] ADDRESS SUITE..." of a .list file, or a stanza of a
  # .sources file, not marked "Enabled: no", whose Types hold deb. The
  # security and ports archives end otherwise.
  mirror=$(
    shopt -s nullglob
    lists=("$apt_folder/sources.list" "$apt_folder"/sources.list.d/*.list)
    stanzas=("$apt_folder"/sources.list.d/*.sources)
    {
      for list in "${lists[@]}"; do
        [ -f "$list" ] || continue
        sed -E -e 's/#.*//' -e 's/\[[^]]*\]//' "$list" |
          awk '$1 == "deb" { print $2 }'
      done
      for list in "${stanzas[@]}"; do
        awk 'function flush() {
               if (binary && enabled) { n = split(uris, each, " "); for (i = 1; i <= n; i++) print each[i] }
               binary = 0; enabled = 1; uris = ""
             }
             BEGIN { enabled = 1 }
             /^[[:space:]]*#/ { next }
             /^[[:space:]]*$/ { flush(); next }
             tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1 }
             tolower($1) == "enabled:" { enabled = (tolower($2) != "no") }
             tolower($1) == "uris:" { for (i = 2; i <= NF; i++) uris = uris " " $i }
             END { flush() }' "$list"
      done
    } | grep -E -m 1 '/debian/?$'
  ) || true
  if [ -z "$mirror" ]; then
    echo "No Debian mirror among this computer's package sources ($apt_folder): set" \
         "ROOT_MIRROR_${suite^^} in cmake/facts.txt to the address of one" >&2
    return 1
  fi
  printf '%s\n' "${mirror%/}"
}

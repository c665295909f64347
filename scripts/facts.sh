# shellcheck shell=bash
# Sourced by the scripts: the facts that they share with CMake and the Python
# tools (cmake/facts.txt), through `fact NAME`, `fact_list NAME`,
# `fact_array VARIABLE NAME` and `release_archive SYSTEM`. Each fails, saying
# so, for a name that is no fact: a script takes a fact into a variable
# (`value=$(fact NAME)`, `fact_array VARIABLE NAME`), where that failure stops
# it, rather than into a command's arguments, where it would not. SOVRELL_FACTS_FILE names another file of facts
# (tests/tools/facts_test.py reads its own through all three readers).
declare -gA sovrell_facts=()
declare -ga sovrell_fact_names=()
while IFS= read -r fact_line; do
  [[ $fact_line =~ ^([A-Z_]+)=(.*)$ ]] || continue
  fact_name=${BASH_REMATCH[1]}
  fact_rest=${BASH_REMATCH[2]}
  fact_value=
  # {NAME} stands for an earlier fact, each in one pass from the left; other
  # placeholders stay.
  while [[ $fact_rest =~ \{([A-Z_]+)\} ]]; do
    fact_value+=${fact_rest%%"${BASH_REMATCH[0]}"*}
    if [ -n "${sovrell_facts[${BASH_REMATCH[1]}]+set}" ]; then
      fact_value+=${sovrell_facts[${BASH_REMATCH[1]}]}
    else
      fact_value+=${BASH_REMATCH[0]}
    fi
    fact_rest=${fact_rest#*"${BASH_REMATCH[0]}"}
  done
  fact_value+=$fact_rest
  [ -n "${sovrell_facts[$fact_name]+set}" ] || sovrell_fact_names+=("$fact_name")
  sovrell_facts[$fact_name]=$fact_value
done <"${SOVRELL_FACTS_FILE:-$(dirname "${BASH_SOURCE[0]}")/../cmake/facts.txt}"
unset fact_line fact_name fact_rest fact_value

# Prints the fact NAME, with each {PLACEHOLDER} of the PLACEHOLDER=VALUE
# given filled in; fails when there is no such fact.
fact() {
  if [ -z "${sovrell_facts[$1]+set}" ]; then
    echo "no fact $1 in cmake/facts.txt" >&2
    return 1
  fi
  local value=${sovrell_facts[$1]} fill
  shift
  for fill in "$@"; do
    value=${value//"{${fill%%=*}}"/"${fill#*=}"}
  done
  printf '%s\n' "$value"
}

# Prints the items of the list NAME, one a line.
fact_list() {
  local items
  fact_array items "$1" || return 1
  ((${#items[@]} == 0)) || printf '%s\n' "${items[@]}"
}

# Sets the array VARIABLE to the items of the list NAME.
fact_array() {
  local fact_array_value
  fact_array_value=$(fact "$2") || return 1
  read -r -a "$1" <<<"$fact_array_value"
}

# Prints every fact as NAME=value in the file's order, then each list's items
# (NAME[]=item) and the names filled in for each system and preset: what
# tests/tools/facts_test.py compares with the other readers.
print_facts() {
  local name item system preset
  for name in "${sovrell_fact_names[@]}"; do
    printf '%s=%s\n' "$name" "${sovrell_facts[$name]}"
  done
  for name in "${sovrell_fact_names[@]}"; do
    while IFS= read -r item; do
      [ -z "$item" ] || printf '%s[]=%s\n' "$name" "$item"
    done < <(fact_list "$name")
  done
  for system in linux windows; do
    printf 'release_name(%s)=%s\n' "$system" "$(fact RELEASE_NAME SYSTEM="$system")"
  done
  for preset in dev windows windows-release linux-release; do
    printf 'build_folder(%s)=%s\n' "$preset" "$(fact BUILD_FOLDER PRESET="$preset")"
  done
}

# Prints the path, from the clone, of the release archive for SYSTEM (linux
# or windows), where its preset's package step writes it.
release_archive() {
  local name folder
  name=$(fact RELEASE_NAME SYSTEM="$1")
  folder=$(fact BUILD_FOLDER PRESET="$1-release")
  case $1 in
    linux) echo "$folder/$name.tar.gz" ;;
    windows) echo "$folder/$name.zip" ;;
    *) echo "release_archive: no release for $1" >&2; return 1 ;;
  esac
}

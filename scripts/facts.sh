# shellcheck shell=bash
# Sourced by the scripts: the facts that they share with CMake and the Python
# tools (cmake/facts.txt), through `fact NAME` and `release_archive SYSTEM`.
declare -gA sovrell_facts=()
while IFS='=' read -r fact_name fact_value; do
  [[ $fact_name =~ ^[A-Z_]+$ ]] || continue
  # {NAME} stands for an earlier fact; other placeholders stay.
  while [[ $fact_value =~ \{([A-Z_]+)\} ]] && [ -n "${sovrell_facts[${BASH_REMATCH[1]}]+set}" ]; do
    fact_value=${fact_value//"${BASH_REMATCH[0]}"/"${sovrell_facts[${BASH_REMATCH[1]}]}"}
  done
  sovrell_facts[$fact_name]=$fact_value
done <"$(dirname "${BASH_SOURCE[0]}")/../cmake/facts.txt"
unset fact_name fact_value

# Prints the fact NAME; fails when there is none.
fact() {
  if [ -z "${sovrell_facts[$1]+set}" ]; then
    echo "no fact $1 in cmake/facts.txt" >&2
    return 1
  fi
  printf '%s\n' "${sovrell_facts[$1]}"
}

# Prints the path, from the clone, of the release archive for SYSTEM (linux
# or windows), where its preset's package step writes it.
release_archive() {
  local name
  name=$(fact RELEASE_NAME)
  name=${name//\{SYSTEM\}/$1}
  case $1 in
    linux) echo "build/linux-release/$name.tar.gz" ;;
    windows) echo "build/windows-release/$name.zip" ;;
    *) echo "release_archive: no release for $1" >&2; return 1 ;;
  esac
}

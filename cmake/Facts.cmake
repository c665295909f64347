# Reads cmake/facts.txt (or the file SOVRELL_FACTS_FILE names), the facts that
# CMake shares with the scripts: each NAME=value becomes the variable
# SOVRELL_NAME, with {NAME} in a value replaced by an earlier fact, in one
# pass from the left; SOVRELL_FACT_NAMES lists the names in the file's order.
# Placeholders that name no fact (such as {SYSTEM}) stay for the reader to
# fill in (sovrell_fact).
if(NOT DEFINED SOVRELL_FACTS_FILE)
  set(SOVRELL_FACTS_FILE "${CMAKE_CURRENT_LIST_DIR}/facts.txt")
endif()
# Read whole and cut at line ends: file(STRINGS) would split a line at ";".
file(READ "${SOVRELL_FACTS_FILE}" sovrell_facts_text)
set(SOVRELL_FACT_NAMES "")
while(NOT sovrell_facts_text STREQUAL "")
  string(FIND "${sovrell_facts_text}" "\n" sovrell_fact_end)
  if(sovrell_fact_end EQUAL -1)
    set(sovrell_fact_line "${sovrell_facts_text}")
    set(sovrell_facts_text "")
  else()
    string(SUBSTRING "${sovrell_facts_text}" 0 ${sovrell_fact_end} sovrell_fact_line)
    math(EXPR sovrell_fact_end "${sovrell_fact_end} + 1")
    string(SUBSTRING "${sovrell_facts_text}" ${sovrell_fact_end} -1 sovrell_facts_text)
  endif()
  if(NOT sovrell_fact_line MATCHES "^([A-Z_]+)=(.*)$")
    continue()
  endif()
  set(sovrell_fact_name "${CMAKE_MATCH_1}")
  set(sovrell_fact_rest "${CMAKE_MATCH_2}")
  set(sovrell_fact_value "")
  while(sovrell_fact_rest MATCHES "{([A-Z_]+)}")
    set(sovrell_fact_reference "${CMAKE_MATCH_0}")
    set(sovrell_fact_referenced "${CMAKE_MATCH_1}")
    string(FIND "${sovrell_fact_rest}" "${sovrell_fact_reference}" sovrell_fact_at)
    string(SUBSTRING "${sovrell_fact_rest}" 0 ${sovrell_fact_at} sovrell_fact_before)
    string(APPEND sovrell_fact_value "${sovrell_fact_before}")
    if("${sovrell_fact_referenced}" IN_LIST SOVRELL_FACT_NAMES)
      string(APPEND sovrell_fact_value "${SOVRELL_${sovrell_fact_referenced}}")
    else()
      string(APPEND sovrell_fact_value "${sovrell_fact_reference}")
    endif()
    string(LENGTH "${sovrell_fact_reference}" sovrell_fact_length)
    math(EXPR sovrell_fact_at "${sovrell_fact_at} + ${sovrell_fact_length}")
    string(SUBSTRING "${sovrell_fact_rest}" ${sovrell_fact_at} -1 sovrell_fact_rest)
  endwhile()
  string(APPEND sovrell_fact_value "${sovrell_fact_rest}")
  if(NOT "${sovrell_fact_name}" IN_LIST SOVRELL_FACT_NAMES)
    list(APPEND SOVRELL_FACT_NAMES "${sovrell_fact_name}")
  endif()
  set(SOVRELL_${sovrell_fact_name} "${sovrell_fact_value}")
endwhile()

# Stops the configure when NAME is no fact.
function(sovrell_fact_known name)
  if(NOT "${name}" IN_LIST SOVRELL_FACT_NAMES)
    message(FATAL_ERROR "no fact ${name} in ${SOVRELL_FACTS_FILE}")
  endif()
endfunction()

# Sets VARIABLE to the fact NAME with each {PLACEHOLDER} of the PLACEHOLDER
# VALUE pairs given filled in.
function(sovrell_fact variable name)
  sovrell_fact_known("${name}")
  set(value "${SOVRELL_${name}}")
  set(fills ${ARGN})
  while(fills)
    list(POP_FRONT fills placeholder filling)
    string(REPLACE "{${placeholder}}" "${filling}" value "${value}")
  endwhile()
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# Sets VARIABLE to the items of the list NAME, as a CMake list.
function(sovrell_fact_list variable name)
  sovrell_fact_known("${name}")
  string(REGEX MATCHALL "[^ \t]+" items "${SOVRELL_${name}}")
  set(${variable} ${items} PARENT_SCOPE)
endfunction()

# The name of the release archive (without .tar.gz or .zip) for SYSTEM.
function(sovrell_release_name variable system)
  sovrell_fact(name RELEASE_NAME SYSTEM "${system}")
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

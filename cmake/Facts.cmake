# Reads cmake/facts.txt, the facts that CMake shares with the scripts: each
# NAME=value becomes the variable SOVRELL_NAME, with {NAME} in a value
# replaced by an earlier fact. Placeholders that name no fact (such as
# {SYSTEM}) stay for the reader to fill in.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/facts.txt" sovrell_fact_lines REGEX "^[A-Z_]+=")
foreach(sovrell_fact_line IN LISTS sovrell_fact_lines)
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" sovrell_fact_line "${sovrell_fact_line}")
  set(sovrell_fact_value "${CMAKE_MATCH_2}")
  set(sovrell_fact_name "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "{[A-Z_]+}" sovrell_fact_references "${sovrell_fact_value}")
  foreach(sovrell_fact_reference IN LISTS sovrell_fact_references)
    string(REGEX REPLACE "[{}]" "" sovrell_fact_referenced "${sovrell_fact_reference}")
    if(DEFINED SOVRELL_${sovrell_fact_referenced})
      string(REPLACE "${sovrell_fact_reference}" "${SOVRELL_${sovrell_fact_referenced}}"
                     sovrell_fact_value "${sovrell_fact_value}")
    endif()
  endforeach()
  set(SOVRELL_${sovrell_fact_name} "${sovrell_fact_value}")
endforeach()

# The name of the release archive (without .tar.gz or .zip) for SYSTEM.
function(sovrell_release_name variable system)
  string(REPLACE "{SYSTEM}" "${system}" name "${SOVRELL_RELEASE_NAME}")
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# Prints every fact as cmake/Facts.cmake reads it, NAME=value in the file's
# order, then each list's items (NAME[]=item) and the names filled in for
# each system and preset: what tests/tools/facts_test.py compares with the
# other readers.
#   cmake [-DSOVRELL_FACTS_FILE=FILE] -P cmake/PrintFacts.cmake
# With -DSOVRELL_FACT=NAME it prints only that fact, and its items on the
# lines after it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Facts.cmake")
if(DEFINED SOVRELL_FACT)
  sovrell_fact(value "${SOVRELL_FACT}")
  message(NOTICE "${value}")
  sovrell_fact_list(items "${SOVRELL_FACT}")
  foreach(item IN LISTS items)
    message(NOTICE "${item}")
  endforeach()
  return()
endif()
foreach(name IN LISTS SOVRELL_FACT_NAMES)
  message(NOTICE "${name}=${SOVRELL_${name}}")
endforeach()
foreach(name IN LISTS SOVRELL_FACT_NAMES)
  sovrell_fact_list(items ${name})
  foreach(item IN LISTS items)
    message(NOTICE "${name}[]=${item}")
  endforeach()
endforeach()
foreach(system IN ITEMS linux windows)
  sovrell_release_name(name ${system})
  message(NOTICE "release_name(${system})=${name}")
endforeach()
foreach(preset IN ITEMS dev windows windows-release linux-release)
  sovrell_fact(folder BUILD_FOLDER PRESET ${preset})
  message(NOTICE "build_folder(${preset})=${folder}")
endforeach()

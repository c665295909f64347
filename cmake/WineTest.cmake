# A test that runs a Windows program under Wine:
#   sovrell_wine_test(<name> COMMAND <command>... [ENVIRONMENT <var=value>...] [TIMEOUT <seconds>])
# Wine's tests share one Wine prefix, in Wine's environment (both in
# cmake/facts.txt), so they run one at a time. TMPDIR is left out of it:
# Debian 13's Wine (10.0) aborts as it starts whenever TMPDIR is set
# ("free(): invalid pointer"), and its Windows programs take their temporary
# folder from the prefix anyway. The locale is C.UTF-8 unless the test names
# its own (LC_ALL in ENVIRONMENT, which comes later and wins), whatever the
# caller's: Wine names files in the Unix locale's character set, so under the
# C locale of a session with none set, names beyond ASCII could not be made.
function(sovrell_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "COMMAND;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wineprefix)
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  sovrell_fact_list(wine_environment WINE_ENVIRONMENT)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "WINEPREFIX=${PROJECT_SOURCE_DIR}/${SOVRELL_WINE_PREFIX};LC_ALL=C.UTF-8;${wine_environment};${arg_ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "TMPDIR=unset:")
endfunction()

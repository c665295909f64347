# A test that runs a Windows program under Wine:
#   sovrell_wine_test(<name> COMMAND <command>... [ENVIRONMENT <var=value>...] [TIMEOUT <seconds>])
# Wine's tests share the build's one Wine prefix, so they run one at a time.
function(sovrell_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "COMMAND;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wineprefix)
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()

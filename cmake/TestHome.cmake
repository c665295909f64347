# A home of the tests' own, in the build folder: HOME and the XDG folders of
# every test that a directory adds point there, so that nothing a test starts
# (the install scripts, Qt, Wine) writes into the developer's own home, menu
# or caches. A directory's CMakeLists.txt calls sovrell_tests_get_own_home()
# once; the tests it adds then get the home when the directory is done.
set(SOVRELL_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
file(MAKE_DIRECTORY "${SOVRELL_TEST_HOME}")

function(sovrell_give_tests_own_home)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "HOME=${SOVRELL_TEST_HOME}" "XDG_CONFIG_HOME=${SOVRELL_TEST_HOME}/.config"
      "XDG_DATA_HOME=${SOVRELL_TEST_HOME}/.local/share" "XDG_CACHE_HOME=${SOVRELL_TEST_HOME}/.cache"
      "XDG_STATE_HOME=${SOVRELL_TEST_HOME}/.local/state")
  endforeach()
endfunction()

macro(sovrell_tests_get_own_home)
  cmake_language(DEFER CALL sovrell_give_tests_own_home)
endmacro()

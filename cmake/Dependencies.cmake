# Boost (headers only) and GoogleTest, from the system or, when cross-compiling
# where neither is packaged, from the host's copies:
#   SOVRELL_BOOST_INCLUDE_DIR  a folder that holds boost/ (its headers serve any target)
#   SOVRELL_GTEST_SOURCE_DIR   GoogleTest's sources, built with the project
set(SOVRELL_BOOST_INCLUDE_DIR "" CACHE PATH "Folder holding the Boost headers, instead of find_package")
set(SOVRELL_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build, instead of find_package")

if(SOVRELL_BOOST_INCLUDE_DIR)
  # Only boost/ itself: the host's other headers must not reach the target.
  set(boost_only "${CMAKE_BINARY_DIR}/boost-include")
  file(MAKE_DIRECTORY "${boost_only}")
  if(NOT EXISTS "${boost_only}/boost")
    file(CREATE_LINK "${SOVRELL_BOOST_INCLUDE_DIR}/boost" "${boost_only}/boost" SYMBOLIC)
  endif()
  add_library(Boost::headers INTERFACE IMPORTED)
  target_include_directories(Boost::headers SYSTEM INTERFACE "${boost_only}")
else()
  find_package(Boost 1.74 REQUIRED)
endif()

if(SOVRELL_BUILD_TESTS)
  if(SOVRELL_GTEST_SOURCE_DIR)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory("${SOVRELL_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

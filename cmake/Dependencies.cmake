# Boost (headers only) and GoogleTest, from the system or, when cross-compiling
# where neither is packaged, from the host's copies (the options in
# CMakeLists.txt):
#   SOVRELL_BOOST_INCLUDE_DIR  a folder that holds boost/ (its headers serve any target)
#   SOVRELL_GTEST_SOURCE_DIR   GoogleTest's sources, built with the project

if(SOVRELL_BOOST_INCLUDE_DIR)
  set(boost_include "${SOVRELL_BOOST_INCLUDE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # Only boost/ itself: the host's other headers must not reach the target.
    set(boost_include "${CMAKE_BINARY_DIR}/boost-include")
    file(MAKE_DIRECTORY "${boost_include}")
    if(NOT EXISTS "${boost_include}/boost")
      file(CREATE_LINK "${SOVRELL_BOOST_INCLUDE_DIR}/boost" "${boost_include}/boost" SYMBOLIC)
    endif()
  endif()
  add_library(Boost::headers INTERFACE IMPORTED)
  target_include_directories(Boost::headers SYSTEM INTERFACE "${boost_include}")
else()
  # Boost's own CMake files (Boost 1.70 and later ship them): CMake's FindBoost
  # module is gone from CMake 3.30 on, and warns there at every configure.
  find_package(Boost 1.74 REQUIRED CONFIG)
endif()

if(BUILD_TESTING)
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

# Two builds of one commit give the same bytes, wherever the clone and the
# cache folder stand and whenever it is built: no build paths in the programs
# (file names that __FILE__, assertions and debug information carry are made
# relative, and a sysroot's headers, such as those of the Linux release's
# Debian 11 root in the building user's cache folder, are named as they stand
# in their own system), and on Windows no time stamp in the program's header.
# Debug builds keep their full paths, for the debugger.
if(NOT MSVC)
  set(sovrell_path_maps "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
                        "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/")
  if(CMAKE_SYSROOT)
    list(APPEND sovrell_path_maps "-ffile-prefix-map=${CMAKE_SYSROOT}/=/")
  endif()
  target_compile_options(sovrell_settings INTERFACE
    "$<$<NOT:$<CONFIG:Debug>>:${sovrell_path_maps}>")
endif()
if(MINGW)
  target_link_options(sovrell_settings INTERFACE "LINKER:--no-insert-timestamp")
endif()

# The release archives (CPack) take the time of the last commit for every
# file they hold, in place of the time each file was built; see
# CPackProjectConfig.cmake.in.

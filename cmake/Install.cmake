# The release: one folder that holds the program, a sample weapon file, a guide
# to the two data files, the licence, the icons and, on Linux, what the desktop
# needs.
# Install it anywhere the user can write: the settings are saved beside the
# program.
if(NOT SOVRELL_BUILD_APP)
  return()
endif()

# The folder's files are the release's (cmake/facts.txt), each from where it
# is made: the program, the guide (below) and the sample weapon file (which
# never replaces the user's own, at the end) from the build, LICENSE from the
# clone's root, the rest from packaging/ (shell scripts executable). On
# Windows the icon is inside the program.
if(WIN32)
  sovrell_fact_list(sovrell_release_files RELEASE_FILES_WINDOWS)
else()
  sovrell_fact_list(sovrell_release_files RELEASE_FILES_LINUX)
endif()
foreach(sovrell_file IN LISTS sovrell_release_files)
  get_filename_component(sovrell_file_folder "${sovrell_file}" DIRECTORY)
  if(sovrell_file_folder STREQUAL "")
    set(sovrell_file_folder .)
  endif()
  if(sovrell_file MATCHES "^kesp(\\.exe)?$")
    install(TARGETS kesp RUNTIME DESTINATION .)
  elseif(sovrell_file STREQUAL "kesp.txt")
    # Installed at the end, by CopyIfMissing.cmake.
  elseif(sovrell_file STREQUAL "README.txt")
    install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
  elseif(sovrell_file STREQUAL "LICENSE")
    install(FILES LICENSE DESTINATION .)
  elseif(sovrell_file MATCHES "\\.sh$")
    install(PROGRAMS packaging/${sovrell_file} DESTINATION ${sovrell_file_folder})
  else()
    install(FILES packaging/${sovrell_file} DESTINATION ${sovrell_file_folder})
  endif()
endforeach()

# On Windows, with a shared Qt, the folder carries the Qt libraries and plugins
# the program needs; a static Qt (the windows presets) is inside the program.
if(WIN32)
  get_target_property(sovrell_qt_type Qt6::Core TYPE)
endif()
if(WIN32 AND NOT sovrell_qt_type STREQUAL "STATIC_LIBRARY")
  get_target_property(sovrell_qmake Qt6::qmake IMPORTED_LOCATION)
  get_filename_component(sovrell_qt_bin "${sovrell_qmake}" DIRECTORY)
  find_program(SOVRELL_WINDEPLOYQT windeployqt HINTS "${sovrell_qt_bin}")
  if(SOVRELL_WINDEPLOYQT)
    install(CODE "
      execute_process(COMMAND \"${SOVRELL_WINDEPLOYQT}\" --no-translations --compiler-runtime
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/kesp.exe\"
                      COMMAND_ERROR_IS_FATAL ANY)
    ")
  else()
    message(WARNING "windeployqt not found: the installed folder will lack the Qt libraries")
  endif()
endif()

# The sample weapon file never replaces the user's own.
install(CODE "
  set(SOURCE \"${PROJECT_SOURCE_DIR}/data/kesp.txt\")
  set(DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/kesp.txt\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/CopyIfMissing.cmake\")
")

set(CPACK_PACKAGE_NAME "sovrell")
set(CPACK_PACKAGE_VENDOR "The Sovrell developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stamina needed for each swing delay of a ranged weapon")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  sovrell_release_name(CPACK_PACKAGE_FILE_NAME windows)
  # The program without its symbols: a release build is linked without them
  # (cmake/WindowsRelease.cmake); any other is stripped here.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    set(CPACK_STRIP_FILES ON)
  endif()
else()
  set(CPACK_GENERATOR TGZ)
  sovrell_release_name(CPACK_PACKAGE_FILE_NAME linux)
endif()
# Each file in the archives dated by the last commit, and a checksum beside
# each archive.
configure_file(packaging/CPackProjectConfig.cmake.in CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/WriteChecksums.cmake")

# The guide, for the system it is built for: the lines of README.txt.in marked
# {windows} or {linux} go only into that system's guide, and Windows' has
# Windows line ends. Of the lines marked {SYSTEM-static} and {SYSTEM-system},
# those for the Qt the program is built with go in: a static Qt inside the
# program (the releases), or the system's shared one (scripts/run.sh's build).
include(cmake/GuideQtNotice.cmake)
file(READ packaging/README.txt.in sovrell_readme)
if(WIN32)
  set(sovrell_readme_system windows)
  set(sovrell_readme_other linux)
else()
  set(sovrell_readme_system linux)
  set(sovrell_readme_other windows)
endif()
set(sovrell_readme_other_qt static)
if(TARGET Qt6::Core)
  get_target_property(sovrell_readme_qt_type Qt6::Core TYPE)
  if(sovrell_readme_qt_type STREQUAL "STATIC_LIBRARY")
    set(sovrell_readme_other_qt system)
  endif()
endif()
# The static Qt's paragraph of the licence section (cmake/GuideQtNotice.cmake).
if(sovrell_readme_other_qt STREQUAL "system")
  sovrell_guide_qt_notice(sovrell_readme "{${sovrell_readme_system}-static} ")
endif()
string(REGEX REPLACE "\n[{]${sovrell_readme_other}(-[a-z]+)?[}][^\n]*" "" sovrell_readme
       "${sovrell_readme}")
string(REGEX REPLACE "\n[{]${sovrell_readme_system}-${sovrell_readme_other_qt}[}][^\n]*" ""
       sovrell_readme "${sovrell_readme}")
string(REGEX REPLACE "\n[{]${sovrell_readme_system}(-[a-z]+)?[}] ?" "\n" sovrell_readme
       "${sovrell_readme}")
if(WIN32)
  set(sovrell_readme_newlines CRLF)
else()
  set(sovrell_readme_newlines LF)
endif()
file(CONFIGURE OUTPUT README.txt CONTENT "${sovrell_readme}" @ONLY
     NEWLINE_STYLE ${sovrell_readme_newlines})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/README.txt.in)

# Last: CPack's module leaves CPACK_PACKAGE_FILE_NAME set to the source
# package's name, which the guide above must not take.
include(CPack)

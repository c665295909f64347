# Cross-compiles the whole program for 64-bit Windows: Debian's MinGW-w64
# (toolchain-mingw-w64.cmake) with the static Qt that scripts/build-qt-windows.sh
# installs. That Qt is found in SOVRELL_QT_WINDOWS_DIR when the environment
# names one, else in the user's cache folder, where the script puts it: a
# folder named by a hash of the options Qt is built with
# (qt-windows-options.txt), so that a Qt built with other options is never
# picked up.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/qt-windows-options.txt" sovrell_qt_options REGEX "^-")
string(JOIN "\n" sovrell_qt_options_text ${sovrell_qt_options})
string(SHA256 sovrell_qt_key "${sovrell_qt_options_text}\n")
string(SUBSTRING "${sovrell_qt_key}" 0 12 sovrell_qt_key)
set(sovrell_qt_folder "qt-6.4.2-mingw-w64-static-${sovrell_qt_key}")
if(NOT "$ENV{SOVRELL_QT_WINDOWS_DIR}" STREQUAL "")
  set(sovrell_qt_windows_dir "$ENV{SOVRELL_QT_WINDOWS_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(sovrell_qt_windows_dir "$ENV{XDG_CACHE_HOME}/sovrell/${sovrell_qt_folder}")
else()
  set(sovrell_qt_windows_dir "$ENV{HOME}/.cache/sovrell/${sovrell_qt_folder}")
endif()

set(sovrell_qt_toolchain "${sovrell_qt_windows_dir}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT EXISTS "${sovrell_qt_toolchain}")
  message(FATAL_ERROR "No Qt for Windows in ${sovrell_qt_windows_dir}: "
                      "run scripts/build-qt-windows.sh first.")
endif()
# A folder named in the environment is checked too: built with these options.
file(READ "${sovrell_qt_windows_dir}/sovrell-qt-options.txt" sovrell_qt_stamp LIMIT 100000)
if(NOT sovrell_qt_stamp STREQUAL "${sovrell_qt_options_text}\n")
  message(FATAL_ERROR "The Qt in ${sovrell_qt_windows_dir} was built with other options than "
                      "cmake/qt-windows-options.txt: run scripts/build-qt-windows.sh.")
endif()

# Qt's own toolchain file finds its libraries and tools, and first loads ours.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake")
include("${sovrell_qt_toolchain}")

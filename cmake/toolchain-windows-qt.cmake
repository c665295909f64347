# Cross-compiles the whole program for 64-bit Windows: Debian's MinGW-w64
# (toolchain-mingw-w64.cmake) with the static Qt that scripts/build-qt-windows.sh
# installs. That Qt is found in SOVRELL_QT_WINDOWS_DIR when the environment
# names one, else in the user's cache folder, where the script puts it.
if(NOT "$ENV{SOVRELL_QT_WINDOWS_DIR}" STREQUAL "")
  set(sovrell_qt_windows_dir "$ENV{SOVRELL_QT_WINDOWS_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(sovrell_qt_windows_dir "$ENV{XDG_CACHE_HOME}/sovrell/qt-6.4.2-mingw-w64-static")
else()
  set(sovrell_qt_windows_dir "$ENV{HOME}/.cache/sovrell/qt-6.4.2-mingw-w64-static")
endif()

set(sovrell_qt_toolchain "${sovrell_qt_windows_dir}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT EXISTS "${sovrell_qt_toolchain}")
  message(FATAL_ERROR "No Qt for Windows in ${sovrell_qt_windows_dir}: "
                      "run scripts/build-qt-windows.sh first.")
endif()

# Qt's own toolchain file finds its libraries and tools, and first loads ours.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake")
include("${sovrell_qt_toolchain}")

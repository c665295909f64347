# Builds the Linux release: Debian 11's compiler and libraries
# (toolchain-linux-floor.cmake) with the static Qt that
# scripts/build-qt-linux.sh builds against them. scripts/package-linux.sh
# names both folders: SOVRELL_LINUX_SYSROOT and SOVRELL_QT_LINUX_DIR.
if("$ENV{SOVRELL_QT_LINUX_DIR}" STREQUAL "")
  message(FATAL_ERROR "SOVRELL_QT_LINUX_DIR names no Qt for the Linux release: build the "
                      "Linux release with scripts/package-linux.sh.")
endif()
set(sovrell_qt_toolchain "$ENV{SOVRELL_QT_LINUX_DIR}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT EXISTS "${sovrell_qt_toolchain}")
  message(FATAL_ERROR "No Qt in $ENV{SOVRELL_QT_LINUX_DIR}: run scripts/build-qt-linux.sh.")
endif()
# Qt's own toolchain file finds its libraries and tools, and first loads ours.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-floor.cmake")
include("${sovrell_qt_toolchain}")

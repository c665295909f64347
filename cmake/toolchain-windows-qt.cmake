# Cross-compiles the whole program for 64-bit Windows: Debian's MinGW-w64
# (toolchain-mingw-w64.cmake) with the static Qt that scripts/build-qt-windows.sh
# installs (SOVRELL_QT_WINDOWS_DIR, else a cache folder named by a hash of its
# options).
include("${CMAKE_CURRENT_LIST_DIR}/StaticQtToolchain.cmake")
sovrell_static_qt_toolchain(build-qt-windows.sh toolchain-mingw-w64.cmake)

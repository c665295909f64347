# Cross-compiles the whole program for 64-bit Windows: Debian's MinGW-w64
# (toolchain-mingw-w64.cmake) with the static Qt that scripts/build-qt-windows.sh
# installs (SOVRELL_QT_WINDOWS_DIR, else a cache folder named by a hash of its
# options), and the Qt tools of that version that run here (moc, rcc, uic),
# wherever scripts/build-qt-host-tools.sh says they are: not the folder that
# the Qt was built with, which may be another computer's.
include("${CMAKE_CURRENT_LIST_DIR}/StaticQtToolchain.cmake")
sovrell_ask_qt_script(sovrell_qt_host build-qt-host-tools.sh)
list(GET sovrell_qt_host 0 QT_HOST_PATH)
list(GET sovrell_qt_host 1 QT_HOST_PATH_CMAKE_DIR)
sovrell_static_qt_toolchain(build-qt-windows.sh toolchain-mingw-w64.cmake)

# Builds the Linux release: Debian 11's compiler and libraries
# (toolchain-linux-floor.cmake, whose root scripts/package-linux.sh names in
# SOVRELL_LINUX_SYSROOT) with the static Qt that scripts/build-qt-linux.sh
# builds against them (SOVRELL_QT_LINUX_DIR, else a cache folder named by a
# hash of its options and its root).
include("${CMAKE_CURRENT_LIST_DIR}/StaticQtToolchain.cmake")
sovrell_static_qt_toolchain(build-qt-linux.sh toolchain-linux-floor.cmake)

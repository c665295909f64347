# Builds for x86-64 Linux with Debian 11's compiler (GCC 10, with its C++
# library), C library (glibc 2.31) and system libraries, all taken from a
# Debian 11 root used as the sysroot (cmake/roots/linux-build.txt, made by
# scripts/make-debian-root.sh): what is built runs on glibc 2.31 and later.
# CMake, Ninja, pkg-config and the binutils (assembler, linker) are those of
# the system that builds the releases (Debian 12's: scripts/in-build-system.sh).
# The root is named by SOVRELL_LINUX_SYSROOT; scripts/build-qt-linux.sh and
# scripts/package-linux.sh set it (the root of LINUX_BUILD_SUITE in
# cmake/facts.txt).
if("$ENV{SOVRELL_LINUX_SYSROOT}" STREQUAL "")
  message(FATAL_ERROR "SOVRELL_LINUX_SYSROOT names no Debian 11 root: build the Linux "
                      "release with scripts/package-linux.sh.")
endif()
set(sovrell_sysroot "$ENV{SOVRELL_LINUX_SYSROOT}")
set(CMAKE_SYSROOT "${sovrell_sysroot}")
set(CMAKE_C_COMPILER "${sovrell_sysroot}/usr/bin/x86_64-linux-gnu-gcc-10")
set(CMAKE_CXX_COMPILER "${sovrell_sysroot}/usr/bin/x86_64-linux-gnu-g++-10")
# That system's binutils: the root's own need the root's libraries to run.
foreach(sovrell_tool IN ITEMS AR RANLIB STRIP NM OBJCOPY OBJDUMP READELF ADDR2LINE)
  string(TOLOWER "${sovrell_tool}" sovrell_tool_name)
  set(CMAKE_${sovrell_tool} "/usr/bin/${sovrell_tool_name}" CACHE FILEPATH "")
endforeach()
# Headers and libraries from the root only; programs (the host's tools and
# those the build makes) from anywhere; packages in the root or where named.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# pkg-config reads the root's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_LIBDIR} "${sovrell_sysroot}/usr/lib/x86_64-linux-gnu/pkgconfig:${sovrell_sysroot}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${sovrell_sysroot}")
set(ENV{PKG_CONFIG_PATH} "")

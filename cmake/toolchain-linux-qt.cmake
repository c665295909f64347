# Builds the Linux release: Debian 11's compiler and libraries
# (toolchain-linux-floor.cmake, whose root scripts/package-linux.sh names in
# SOVRELL_LINUX_SYSROOT) with the static Qt that scripts/build-qt-linux.sh
# builds against them. The script alone knows where that Qt is
# (SOVRELL_QT_LINUX_DIR, else a cache folder named by a hash of its options
# and its root) and whether it was built with today's options: it is asked,
# as the windows presets ask scripts/build-qt-windows.sh.
execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-qt-linux.sh" --folder
                OUTPUT_VARIABLE sovrell_qt_linux_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_VARIABLE sovrell_qt_error ERROR_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE sovrell_qt_result)
if(NOT sovrell_qt_result EQUAL 0)
  message(FATAL_ERROR "${sovrell_qt_error}")
endif()

# Qt's own toolchain file finds its libraries and tools, and first loads ours.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-floor.cmake")
include("${sovrell_qt_linux_dir}/lib/cmake/Qt6/qt.toolchain.cmake")

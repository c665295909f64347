# Cross-compiles the whole program for 64-bit Windows: Debian's MinGW-w64
# (toolchain-mingw-w64.cmake) with the static Qt that scripts/build-qt-windows.sh
# installs. The script alone knows where that Qt is (SOVRELL_QT_WINDOWS_DIR,
# else a cache folder named by a hash of its options) and whether it was built
# with today's options: it is asked, as the linux-release preset asks
# scripts/build-qt-linux.sh.
execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-qt-windows.sh" --folder
                OUTPUT_VARIABLE sovrell_qt_windows_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_VARIABLE sovrell_qt_error ERROR_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE sovrell_qt_result)
if(NOT sovrell_qt_result EQUAL 0)
  message(FATAL_ERROR "${sovrell_qt_error}")
endif()

# Qt's own toolchain file finds its libraries and tools, and first loads ours.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake")
include("${sovrell_qt_windows_dir}/lib/cmake/Qt6/qt.toolchain.cmake")

# What both static-Qt toolchains do: ask the script that builds the Qt where
# it is (it alone knows the cache folder and whether the Qt there was built
# with today's options; its reason goes to CMake's error when it has none),
# then load Qt's own toolchain file, which first loads CHAINLOAD.
# A macro, so that what Qt's toolchain file sets stays in the caller's scope.
macro(sovrell_static_qt_toolchain script chainload)
  execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/${script}" --folder
                  OUTPUT_VARIABLE sovrell_qt_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE sovrell_qt_error ERROR_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE sovrell_qt_result)
  if(NOT sovrell_qt_result EQUAL 0)
    message(FATAL_ERROR "${sovrell_qt_error}")
  endif()
  set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/${chainload}")
  include("${sovrell_qt_dir}/lib/cmake/Qt6/qt.toolchain.cmake")
endmacro()

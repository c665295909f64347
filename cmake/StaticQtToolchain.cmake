# What both static-Qt toolchains do: ask the script that builds the Qt where
# it is (it alone knows the cache folder and whether the Qt there was built
# with today's options; its reason goes to CMake's error when it has none),
# then load Qt's own toolchain file, which first loads CHAINLOAD.
# A macro, so that what Qt's toolchain file sets stays in the caller's scope.
macro(sovrell_static_qt_toolchain script chainload)
  sovrell_ask_qt_script(sovrell_qt_dir ${script})
  set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/${chainload}")
  include("${sovrell_qt_dir}/lib/cmake/Qt6/qt.toolchain.cmake")
endmacro()

# Sets VARIABLE to what scripts/SCRIPT --folder prints (its lines as a list),
# or stops with what the script says when it fails.
function(sovrell_ask_qt_script variable script)
  execute_process(COMMAND bash "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts/${script}" --folder
                  OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE reason ERROR_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${reason}")
  endif()
  string(REPLACE "\n" ";" answer "${answer}")
  set(${variable} "${answer}" PARENT_SCOPE)
endfunction()

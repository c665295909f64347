# The Windows release is one program file with Qt inside it, built for size
# like its Qt (cmake/qt-shared-options.txt, cmake/qt-windows-options.txt): a
# pass of the calculation takes nanoseconds either way. It is linked without its symbols, so that the
# program built is the program shipped. Unused functions and data are dropped
# at link time: Qt's static libraries give each its own section and link with
# --gc-sections, for every program that links them.
if(MINGW)
  target_compile_options(sovrell_settings INTERFACE "$<$<CONFIG:Release>:-Os>")
  target_link_options(sovrell_settings INTERFACE "$<$<CONFIG:Release>:-s>")
endif()

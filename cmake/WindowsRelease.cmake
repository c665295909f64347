# The Windows release is one program file with Qt inside it. It is linked
# without its symbols, so that the program built is the program shipped.
# Unused functions and data are dropped at link time: Qt's static libraries
# give each its own section and link with --gc-sections, for every program that
# links them.
if(MINGW)
  target_link_options(sovrell_settings INTERFACE "$<$<CONFIG:Release>:-s>")
endif()

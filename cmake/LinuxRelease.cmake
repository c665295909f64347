# The Linux release is one program file with Qt inside it (a static Qt, the
# linux-release preset), built for size like its Qt
# (cmake/qt-shared-options.txt, cmake/qt-linux-options.txt) and linked
# without its symbols, with the C++ run-time inside it too: beside the C
# library, it needs only what every X desktop has (docs/DEVELOPING.md lists
# it). Unused functions and data are dropped at link time.
if(WIN32 OR NOT SOVRELL_BUILD_APP)
  return()
endif()
get_target_property(sovrell_qt_core_type Qt6::Core TYPE)
if(NOT sovrell_qt_core_type STREQUAL "STATIC_LIBRARY")
  return()
endif()
target_compile_options(sovrell_settings INTERFACE "$<$<CONFIG:Release>:-Os>"
                                                  -ffunction-sections -fdata-sections)
target_link_options(sovrell_settings INTERFACE "$<$<CONFIG:Release>:-s>" -static-libstdc++
                                               -static-libgcc LINKER:--gc-sections)
# Qt links the xcb platform into the program by itself; the input methods
# (compose keys, and IBus over D-Bus) are asked for: src/app/CMakeLists.txt
# imports these into kesp.
set(SOVRELL_STATIC_QT_PLUGINS Qt6::QComposePlatformInputContextPlugin
                              Qt6::QIbusPlatformInputContextPlugin)

# A static Qt links its modules' own pictures into every program. Those that
# no part of this program can show are left out: the macOS style's, the PDF
# writer's and the shaders that compose OpenGL and Quick widgets. (The other
# styles' pictures stay: Fusion draws its group-box frame from one of them;
# the message box's stay: QApplication asks for them by name.)
foreach(sovrell_resource IN ITEMS Qt6::Gui_resources_1 Qt6::Gui_resources_2
                                  Qt6::Widgets_resources_1 Qt6::Widgets_resources_2)
  if(TARGET ${sovrell_resource})
    get_target_property(sovrell_objects ${sovrell_resource} IMPORTED_OBJECTS_RELEASE)
    if(sovrell_objects MATCHES "/qrc_(qstyle1|qpdf|gui_shaders)\\.cpp\\.obj$")
      set_target_properties(${sovrell_resource} PROPERTIES IMPORTED_OBJECTS_RELEASE "")
    endif()
  endif()
endforeach()

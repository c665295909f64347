# The sample weapon file never replaces the user's own: copies SOURCE to
# DESTINATION only when DESTINATION does not exist yet. Run after each build of
# the program (cmake -P) and by the installation, which passes DESTINATION with
# DESTDIR already in front of it.
if(EXISTS "${DESTINATION}")
  message(STATUS "Kept: ${DESTINATION}")
else()
  message(STATUS "Installing: ${DESTINATION}")
  file(COPY_FILE "${SOURCE}" "${DESTINATION}")
endif()

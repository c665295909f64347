# Run by CPack after it has made the release archives (CPACK_POST_BUILD_SCRIPTS),
# before it copies them into the package folder: writes ARCHIVE.sha256 there,
# beside where each archive goes, in the format of sha256sum, which
# `sha256sum -c ARCHIVE.sha256` checks.
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 "${archive}" hash)
  get_filename_component(name "${archive}" NAME)
  file(WRITE "${CPACK_PACKAGE_DIRECTORY}/${name}.sha256" "${hash}  ${name}\n")
  message(STATUS "Checksum: ${CPACK_PACKAGE_DIRECTORY}/${name}.sha256")
endforeach()

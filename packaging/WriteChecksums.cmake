# Run by CPack after it has made the release archives (CPACK_POST_BUILD_SCRIPTS):
# beside each archive, ARCHIVE.sha256 in the format of sha256sum, which
# `sha256sum -c ARCHIVE.sha256` checks.
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 "${archive}" hash)
  get_filename_component(name "${archive}" NAME)
  file(WRITE "${archive}.sha256" "${hash}  ${name}\n")
  message(STATUS "Checksum: ${archive}.sha256")
endforeach()

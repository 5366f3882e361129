# SPDX-License-Identifier: MIT
# Run by cpack after it has made the .zip: the entries again, in the order
# of their names. cpack adds them in the order the file system lists the
# staged files, which differs between file systems, so two builds of one
# commit would give two zips. Their times are the zip's own, which cpack
# took from SOURCE_DATE_EPOCH.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  set(unpacked "${zip}.entries")
  file(REMOVE_RECURSE "${unpacked}")
  file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${unpacked}")
  file(GLOB_RECURSE entries RELATIVE "${unpacked}" "${unpacked}/*")
  list(SORT entries)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${entries}
    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${unpacked}")
endforeach()

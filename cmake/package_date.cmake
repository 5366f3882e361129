# SPDX-License-Identifier: MIT
# Read by cpack: the package's file times are SOURCE_DATE_EPOCH, and when
# that is unset, the date of the commit built, so that two builds of one
# commit give the same package. A cross build's dependencies are the
# architecture's it was built for (cmake/packaging.cmake).
if(CPACK_LIGHTING_DEBIAN_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} ${CPACK_LIGHTING_DEBIAN_ARCHITECTURE})
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${CPACK_LIGHTING_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE commit_date OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit_date)
    set(ENV{SOURCE_DATE_EPOCH} "${commit_date}")
  endif()
endif()

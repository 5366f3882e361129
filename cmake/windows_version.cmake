# SPDX-License-Identifier: MIT
# What the Windows program's version resource and its installer say of it:
# the version, project()'s, as the four numbers Windows compares, and the
# copyright and its holder, LICENSE's.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE LIGHTING_COPYRIGHT
     REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" LIGHTING_VENDOR
                     "${LIGHTING_COPYRIGHT}")
if(LIGHTING_COPYRIGHT STREQUAL "" OR LIGHTING_VENDOR STREQUAL LIGHTING_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) YEAR HOLDER\" line")
endif()
set(LIGHTING_VERSION_NUMBERS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")

# SPDX-License-Identifier: MIT
# The packages for Windows: `cpack` in the windows build gives the portable
# one, lighting-<version>-windows-x86_64.zip, one folder with lighting.exe
# (the run-times linked in: no DLL beside it but the system's), the
# licence and a short readme, and the installer of the same files,
# lighting-<version>-windows-x86_64.msi (cmake/msi.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/README.txt.in
               ${PROJECT_BINARY_DIR}/README.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
set(CPACK_PACKAGE_NAME lighting)
set(CPACK_PACKAGE_VENDOR ${LIGHTING_VENDOR})
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME
    lighting-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_date.cmake)
set(CPACK_LIGHTING_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_LIGHTING_UPGRADE_CODE ${LIGHTING_UPGRADE_CODE})
set(CPACK_LIGHTING_TITLE ${LIGHTING_TITLE})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip_in_name_order.cmake
                             ${CMAKE_CURRENT_LIST_DIR}/msi.cmake)
include(CPack)

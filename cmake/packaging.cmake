# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder. It installs into
# /usr; its dependencies are what dpkg-shlibdeps finds the binary needs,
# and what it loads at run time that shlibdeps cannot see.
set(CPACK_PACKAGE_NAME lighting)
set(CPACK_PACKAGE_VENDOR "the lighting demo authors")
set(CPACK_PACKAGE_CONTACT
    "The lighting demo authors <lighting-demo@users.noreply.github.com>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_date.cmake)
set(CPACK_LIGHTING_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build's package is for the architecture built for, in dpkg's
# name (arm64 for aarch64-linux-gnu), and dpkg-shlibdeps looks for its
# libraries and their shlibs among that architecture's (cpack sets
# DEB_HOST_ARCH from CPACK_LIGHTING_DEBIAN_ARCHITECTURE).
if(CMAKE_CROSSCOMPILING)
  execute_process(
    COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -q DEB_HOST_ARCH
    OUTPUT_VARIABLE debian_architecture OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_architecture})
  set(CPACK_LIGHTING_DEBIAN_ARCHITECTURE ${debian_architecture})
endif()
# The Wayland window's frame, where the compositor draws none, is drawn by
# a plugin libdecor loads at run time; libdecor only recommends one (the
# cairo plugin on Debian 12; the GTK one by default on 13). The cairo
# plugin first: it is on both, and pulls in no GTK.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "lit cube turning about two axes, an OpenGL ES 1 demo")
set(CPACK_PACKAGE_DESCRIPTION
    "One window shows a cube of edge 1 lit by one bluish light, turning
without pause about two axes. A click opens a menu: its first entry
switches the faces between a grey material and their own red, green and
blue, its second ends the program, as the Up key does. A second start
brings the open window forward instead of opening another.")
include(CPack)

# SPDX-License-Identifier: MIT
# 64-bit Arm Linux (arm64) with Debian's cross compiler
# (g++-aarch64-linux-gnu) and the arm64 builds of the libraries, installed
# beside the host's (multiarch: /usr/lib/aarch64-linux-gnu): the arm64
# preset's toolchain. Its tests run under qemu-aarch64, which finds the
# arm64 loader and libraries where multiarch puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# The arm64 libraries' pkg-config files, not the host's.
set(ENV{PKG_CONFIG_LIBDIR}
    /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
# Libraries and headers for arm64 only; programs (pkg-config, the tests'
# X servers) the host's. The headers are shared: /usr/include, with the
# architecture's own under /usr/include/aarch64-linux-gnu, which the
# compiler searches itself.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# SPDX-License-Identifier: MIT
# 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64): the
# windows preset's toolchain, and freeglut's when the scripts build it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
# The compilers of the POSIX thread model: their C++ library has threads
# and mutexes (GoogleTest needs them) with GCC 12 too, Debian 12's.
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
# Headers and libraries from MinGW's root only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# MinGW's C and C++ run-times linked in: the programs need no DLL beside
# them but the system's. No link time in the program's header: the same
# sources give the same file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

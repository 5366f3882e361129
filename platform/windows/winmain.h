// SPDX-License-Identifier: MIT
// WinMain as the device declares it, with a UTF-16 command line, for the
// files of the program's entry (given to them with -include, before their
// own #include <windows.h>). Desktop Windows' header declares a WinMain with
// a narrow command line, as a C function, which a definition with a UTF-16
// one would contradict: it is read here under another name, so that
// app/entry.cpp's WinMain is a function of its own, called by the process
// entry (process_entry.cpp) from wWinMain.
#pragma once

#define WinMain lightingNarrowWinMain
#include <windows.h>
#undef WinMain

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance,
                   LPWSTR commandLine, int showCommand);

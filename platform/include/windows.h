// SPDX-License-Identifier: MIT
// The Windows CE core services the entry uses, as every backend must give
// them (docs/backends.md lists the rest of what a backend provides).
//
// Types and calls keep their Windows names and meanings, so the entry reads
// as it does on the device. WCHAR is a 16-bit UTF-16 unit as on Windows
// (wchar_t is 32 bits on Linux and on the web); the "ANSI code page" is
// UTF-8.
#pragma once

#include <cstddef>

#define WINAPI
#define TEXT(quote) u##quote

using BOOL = int;
using UINT = unsigned int;
using DWORD = unsigned int;
using WCHAR = char16_t;
using LPWSTR = WCHAR *;
using LPCWSTR = const WCHAR *;
using LPSTR = char *;
using LPCSTR = const char *;
using LPBOOL = BOOL *;
using HINSTANCE = struct InstanceTag *;
using HMODULE = HINSTANCE;
using HWND = struct WindowTag *;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MAX_PATH = 260;
constexpr int SW_SHOWDEFAULT = 10;

// The application's entry, defined by the program and called by the
// run-time start-up with the command line after the program name.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance,
                   LPWSTR commandLine, int showCommand);

// Writes the running executable's path (only hModule NULL is known).
// Returns its length without the terminator; when it does not fit, writes
// size - 1 units and a terminator and returns size.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// UTF-16 to UTF-8 (CP_ACP and CP_UTF8). A negative sourceLength (-1)
// converts through the terminator and counts it. With targetSize 0 returns
// the size needed; returns 0 when the target is too small or the code page
// is unknown. An unpaired surrogate becomes U+FFFD.
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source,
                               int sourceLength, LPSTR target, int targetSize,
                               LPCSTR defaultChar, LPBOOL usedDefaultChar);

// The top-most top-level window of the user's screen whose class is
// className (in any case of its letters), shown or not; className NULL
// matches any class, windowName NULL any title. NULL when there is none.
HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Brings the window in front of the others and gives it the input focus,
// as far as the desktop lets a program do so. With the lowest bit of the
// handle set, also raises the windows it owns.
BOOL WINAPI SetForegroundWindow(HWND window);

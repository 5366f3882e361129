// SPDX-License-Identifier: MIT
// FindWindowW and SetForegroundWindow on Wayland: the toolkit windows of
// the compositor's registry (registry.h), found with the rules of the X11
// lookup (class names in any case, the title exactly, any class or title
// when none is given, the most recently active first), and asked to come
// forward through their own socket (window_registry.h).
#pragma once

#include <windows.h>

#include <chrono>

// How long a later start waits for the window's answer: a first instance
// that is stopped or stuck does not hold it up for longer.
inline constexpr std::chrono::seconds kForegroundAnswerPatience{3};

// FindWindowW's answer: the window's handle (its lowest bit free), or
// nullptr.
HWND findRegisteredWindow(LPCWSTR className, LPCWSTR windowName);

// Hands the window this start's activation token (XDG_ACTIVATION_TOKEN,
// else DESKTOP_STARTUP_ID, else none) and waits for its answer that the
// activation request is out. FALSE when the window is gone or does not
// answer in time.
BOOL bringRegisteredWindowForward(HWND handle);

// SPDX-License-Identifier: MIT
// The class the toolkit's top-level windows carry, as on the device, where
// the toolkit registers them under it: what a start looks for to find the
// running program, and what a desktop entry's StartupWMClass names.
//
// The layer gives the windows this class; the program looks for it with a
// name of its own, kToolkitWindowClass in app/entry.cpp, a WCHAR literal
// written as the device's code has it, which therefore does not include
// this header. The two must spell the same class: the single-instance
// tests of the program (a second start finds the first's window) hold
// them together.
#pragma once

inline constexpr char kToolkitWindowClass[] = "GLUT|ES";
inline constexpr char16_t kToolkitWindowClassW[] = u"GLUT|ES";

// SPDX-License-Identifier: MIT
// The class of the toolkit's top-level windows, as the device's toolkit
// registers them: what a start looks for to find the running program, and
// what a desktop entry's StartupWMClass names. app/entry.cpp spells it
// again, as the device's code does, without this header.
#pragma once

inline constexpr char kToolkitWindowClass[] = "GLUT|ES";
inline constexpr char16_t kToolkitWindowClassW[] = u"GLUT|ES";

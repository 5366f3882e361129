// SPDX-License-Identifier: MIT
// The class the toolkit's top-level windows carry, as on the device, where
// the toolkit registers them under it: what a start looks for to find the
// running program, and what a desktop entry's StartupWMClass names.
#pragma once

inline constexpr char kToolkitWindowClass[] = "GLUT|ES";
inline constexpr char16_t kToolkitWindowClassW[] = u"GLUT|ES";

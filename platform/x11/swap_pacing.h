// SPDX-License-Identifier: MIT
// The pace of the toolkit's frames on X (platform/frame_pacing.h).
// freeglut presents with glXSwapBuffers, which on Mesa's software path
// returns at once; GLX's swap-interval calls fail there
// (docs/desktops.md), so the stand-in for glXSwapBuffers
// (glut_swap_buffers.cpp) waits here after the swap.
//
// The refresh is RandR's for the output under the middle of the window
// (the first output's when none is there), asked once, after the first
// swap, so that the first frame is not held back.
#pragma once

#include <X11/X.h>

// After a swap of the window: returns at its next refresh tick, at once
// for the first frame and for one that came late.
void waitForRefresh(XID window);

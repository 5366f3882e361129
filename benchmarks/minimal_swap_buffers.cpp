// SPDX-License-Identifier: MIT
// The minimal program's buffer swaps, paced as the program's are
// (platform/x11/glut_swap_buffers.cpp, which also paints its menus).
#include <dlfcn.h>

#include "platform/x11/swap_pacing.h"

struct _XDisplay;

extern "C" void glXSwapBuffers(_XDisplay *display, XID drawable) {
  static const auto swapBuffers = reinterpret_cast<decltype(&glXSwapBuffers)>(
      dlsym(RTLD_NEXT, "glXSwapBuffers"));
  swapBuffers(display, drawable);
  waitForRefresh(drawable);
}

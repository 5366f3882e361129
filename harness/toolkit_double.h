// SPDX-License-Identifier: MIT
// Stand-ins for the toolkit calls the scene makes (buffer swap, redisplay
// request), for tests that run the handlers in a headless context without
// the toolkit: they count the calls and do nothing else.
#pragma once

struct ToolkitCalls {
  int swapBuffers = 0;
  int postRedisplay = 0;
};

// Counts since the start of the process.
extern ToolkitCalls toolkitCalls;

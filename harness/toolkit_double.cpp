// SPDX-License-Identifier: MIT
#include "toolkit_double.h"

#include <GL/freeglut.h>
#include <GLES/gl.h>

// Counts the scene's buffer swaps and redisplay requests without performing them.
ToolkitCalls toolkitCalls;

void glutSwapBuffers() { ++toolkitCalls.swapBuffers; }
void glutPostRedisplay() { ++toolkitCalls.postRedisplay; }

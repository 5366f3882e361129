/*
 * Replaces two GLUT calls with counters that tests can read.
 */
#include "toolkit_double.h"

#include <GLES/gl.h>
#include <GL/freeglut.h>

ToolkitCalls toolkitCalls;

void glutSwapBuffers() { ++toolkitCalls.swapBuffers; }
void glutPostRedisplay() { ++toolkitCalls.postRedisplay; }

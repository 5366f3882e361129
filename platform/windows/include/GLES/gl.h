/* SPDX-License-Identifier: MIT */
/* The OpenGL ES 1.x names the program uses, over Windows' own OpenGL 1.1
   (opengl32.dll), which has all of them but glClearDepthf. MinGW has no
   OpenGL ES headers; this is not a whole OpenGL ES 1.1, only what the
   program calls. */
#ifndef LIGHTING_GLES_GL_H
#define LIGHTING_GLES_GL_H

#include <windows.h>
/* windows.h first: OpenGL 1.1's header uses its calling convention. */
#include <GL/gl.h>

/* OpenGL 1.1 clears depth with a double. */
static inline void glClearDepthf(GLclampf depth) { glClearDepth(depth); }

#endif

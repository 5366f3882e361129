// SPDX-License-Identifier: MIT
// The calls OpenGL ES 2 has as OpenGL ES 1.1 does: straight to the driver.
#include "state.h"

using namespace gles1;

extern "C" {

void glClear(GLbitfield mask) { current().es2.Clear(mask); }
// The state set here is kept too, for a context that comes back empty.
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  State &state = current();
  state.driver.clearColor = {r, g, b, a};
  state.es2.ClearColor(r, g, b, a);
}
void glClearDepthf(GLfloat depth) {
  State &state = current();
  state.driver.clearDepth = depth;
  state.es2.ClearDepthf(depth);
}
void glDepthFunc(GLenum func) {
  State &state = current();
  state.driver.depthFunc = func;
  state.es2.DepthFunc(func);
}
void glCullFace(GLenum mode) {
  State &state = current();
  state.driver.cullFace = mode;
  state.es2.CullFace(mode);
}
void glFrontFace(GLenum mode) {
  State &state = current();
  state.driver.frontFace = mode;
  state.es2.FrontFace(mode);
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  State &state = current();
  state.driver.viewport = {x, y, width, height};
  state.driver.viewportSet = true;
  state.es2.Viewport(x, y, width, height);
}
void glFlush() { current().es2.Flush(); }
void glFinish() { current().es2.Finish(); }
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height,
                  GLenum format, GLenum type, void *pixels) {
  current().es2.ReadPixels(x, y, width, height, format, type, pixels);
}

}  // extern "C"

// SPDX-License-Identifier: MIT
// The vertex array, of floats, and drawing from it.
#include "pipeline.h"
#include "state.h"

using namespace gles1;

extern "C" {

void glVertexPointer(GLint size, GLenum type, GLsizei stride,
                     const void *pointer) {
  if (size < 2 || size > 4 || stride < 0) return fail(GL_INVALID_VALUE);
  if (type != GL_FLOAT) return fail(GL_INVALID_ENUM);
  VertexArray &vertices = current().vertices;
  // The whole record is replaced, so the enabled flag, which glEnableClientState sets, has to be
  // carried over by hand. Only the address is kept and no vertex is read here.
  vertices = {vertices.enabled, size, type, stride, pointer};
}

void glGetPointerv(GLenum name, void **pointer) {
  if (name != GL_VERTEX_ARRAY_POINTER) return fail(GL_INVALID_ENUM);
  *pointer = const_cast<void *>(current().vertices.pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (mode > GL_TRIANGLE_FAN) return fail(GL_INVALID_ENUM);  // GL_POINTS is 0
  if (first < 0 || count < 0) return fail(GL_INVALID_VALUE);
  State &state = current();
  // While the context is lost, bad arguments still report their errors above, but nothing is drawn
  // until restoreContext.
  if (!state.lost) state.pipeline->draw(state, mode, first, count);
}

}  // extern "C"

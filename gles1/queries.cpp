// SPDX-License-Identifier: MIT
// State queries: what the layer keeps it answers, the rest the driver.
#include <algorithm>

#include "state.h"

using namespace gles1;

extern "C" {

// The layer's own error goes first, and reading it clears that one alone: the driver is not asked,
// so an error it holds as well stays for the next call. With one on each side, two calls return
// the layer's, then the driver's.
GLenum glGetError() {
  State &state = current();
  const GLenum own = state.error;
  state.error = GL_NO_ERROR;
  return own != GL_NO_ERROR ? own : state.es2.GetError();
}

const GLubyte *glGetString(GLenum name) {
  State &state = current();
  // The pointer leads into the state's own string, so it holds until beginContext replaces the
  // state.
  if (name == GL_VERSION)
    return reinterpret_cast<const GLubyte *>(state.version.c_str());
  return state.es2.GetString(name);
}

void glGetIntegerv(GLenum name, GLint *values) {
  State &state = current();
  switch (name) {
    case GL_MATRIX_MODE:
      *values = GLint(state.matrixMode);
      return;
    case GL_SHADE_MODEL:
      *values = GLint(state.shadeModel);
      return;
    case GL_MAX_LIGHTS:
      *values = kLights;
      return;
    case GL_VERTEX_ARRAY_SIZE:
      *values = state.vertices.size;
      return;
    case GL_VERTEX_ARRAY_TYPE:
      *values = GLint(state.vertices.type);
      return;
    case GL_VERTEX_ARRAY_STRIDE:
      *values = state.vertices.stride;
      return;
    // With no context this call does nothing, and the caller's values stay as they were.
    default:
      state.es2.GetIntegerv(name, values);
  }
}

void glGetFloatv(GLenum name, GLfloat *values) {
  State &state = current();
  switch (name) {
    case GL_MODELVIEW_MATRIX:
      // Sixteen floats, column by column, as setUniforms hands them to the driver untransposed.
      std::copy(state.modelview.begin(), state.modelview.end(), values);
      return;
    case GL_PROJECTION_MATRIX:
      std::copy(state.projection.begin(), state.projection.end(), values);
      return;
    case GL_CURRENT_COLOR:
      std::copy(state.color.begin(), state.color.end(), values);
      return;
    // Three floats, where the colour and the ambient light fill four.
    case GL_CURRENT_NORMAL:
      std::copy(state.normal.begin(), state.normal.end(), values);
      return;
    case GL_LIGHT_MODEL_AMBIENT:  // the lighting's, though it has no setter
      std::copy(state.sceneAmbient.begin(), state.sceneAmbient.end(), values);
      return;
    default:
      state.es2.GetFloatv(name, values);
  }
}

}  // extern "C"

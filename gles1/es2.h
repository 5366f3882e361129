// SPDX-License-Identifier: MIT
// The OpenGL ES 2 calls the layer makes, through pointers: its own entry
// points have the same names (glEnable, glDrawArrays...), so the driver's
// are reached another way on each platform (es2_egl.cpp, es2_web.cpp).
#pragma once

#include <GLES2/gl2.h>

// clang-format off
#define GLES1_ES2_CALLS(X) \
  X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BufferData) \
  X(BufferSubData) X(Clear) \
  X(ClearColor) X(ClearDepthf) X(CompileShader) X(CreateProgram) \
  X(CreateShader) X(CullFace) X(DeleteBuffers) X(DeleteProgram) \
  X(DeleteShader) X(DepthFunc) X(Disable) \
  X(DrawArrays) X(Enable) X(EnableVertexAttribArray) X(Finish) X(Flush) \
  X(FrontFace) X(GenBuffers) X(GetError) X(GetFloatv) X(GetIntegerv) \
  X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) \
  X(GetString) X(GetUniformLocation) X(IsEnabled) X(LinkProgram) X(ReadPixels) \
  X(ShaderSource) X(Uniform1f) X(Uniform1i) X(Uniform1iv) X(Uniform3fv) \
  X(Uniform4fv) X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram) \
  X(VertexAttrib3f) X(VertexAttribPointer) X(Viewport)
// clang-format on

namespace gles1 {

struct Es2 {
#define GLES1_ES2_MEMBER(name) decltype(&::gl##name) name = nullptr;
  GLES1_ES2_CALLS(GLES1_ES2_MEMBER)
#undef GLES1_ES2_MEMBER
};

// Whether a context is current: without one, the layer calls no driver.
bool hasCurrentContext();

// The driver's words when it cannot build the layer's shaders, told where
// the platform shows a program's errors: stderr, or the browser's console
// (without C's stdio, which would weigh on the page).
void reportBuildFailure(const char *log);

// The driver's calls for the current context. On the web, the first load
// also watches the context's canvas for the browser taking WebGL away and
// giving it back (loseContext and restoreContext, context.h).
Es2 loadEs2();

// Off the web, the driver's call of that name, from EGL; where it has
// none, ends the program with words that name it rather than leave a null
// pointer to call later.
void (*driverCall(const char *name))();

}  // namespace gles1

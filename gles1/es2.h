// SPDX-License-Identifier: MIT
// The OpenGL ES 2 calls the layer makes: its own entry points have the
// same names (glEnable, glDrawArrays...), so the driver's are reached
// another way on each platform (es2_egl.cpp, es2_web.cpp).
#pragma once

#include <GLES2/gl2.h>

// clang-format off
#define GLES1_ES2_CALLS(X) GLES1_ES2_CALLS_BUT_FLUSH(X) X(Flush)
#define GLES1_ES2_CALLS_BUT_FLUSH(X) \
  X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BufferData) \
  X(BufferSubData) X(Clear) \
  X(ClearColor) X(ClearDepthf) X(CompileShader) X(CreateProgram) \
  X(CreateShader) X(CullFace) X(DeleteBuffers) X(DeleteProgram) \
  X(DeleteShader) X(DepthFunc) X(Disable) \
  X(DrawArrays) X(Enable) X(EnableVertexAttribArray) X(Finish) \
  X(FrontFace) X(GenBuffers) X(GetError) X(GetFloatv) X(GetIntegerv) \
  X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) \
  X(GetString) X(GetUniformLocation) X(IsEnabled) X(LinkProgram) X(ReadPixels) \
  X(ShaderSource) X(Uniform1f) X(Uniform1i) X(Uniform1iv) \
  X(Uniform4fv) X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram) \
  X(VertexAttribPointer) X(Viewport)
// clang-format on

#ifdef __EMSCRIPTEN__
// The browser's WebGL calls under the names Emscripten gives them besides
// the usual ones, for programs that define gl* themselves.
#define GLES1_ES2_DECLARE(name) \
  extern "C" decltype(::gl##name) emscripten_gl##name;
GLES1_ES2_CALLS_BUT_FLUSH(GLES1_ES2_DECLARE)
#undef GLES1_ES2_DECLARE
#endif

namespace gles1 {

#ifdef __EMSCRIPTEN__
// On the web, called directly rather than through pointers: the link
// then keeps only the WebGL bindings of the calls the program reaches
// (docs/performance.md#the-web-page). With no context, each call does
// nothing and answers zero.
struct Es2 {
  bool present = false;
#define GLES1_ES2_MEMBER(name)                                     \
  template <typename... Arguments>                                 \
  auto name(Arguments... arguments) const {                        \
    using Result = decltype(emscripten_gl##name(arguments...));    \
    return present ? emscripten_gl##name(arguments...) : Result(); \
  }
  GLES1_ES2_CALLS_BUT_FLUSH(GLES1_ES2_MEMBER)
#undef GLES1_ES2_MEMBER
  // The browser flushes WebGL's calls itself when the task that made them
  // ends, before it shows the frame; a flush of one's own in the middle
  // only costs (in Chromium, much of the program's script time a frame:
  // docs/performance.md#the-web-page).
  void Flush() const {}
};
#else
struct Es2 {
#define GLES1_ES2_MEMBER(name) decltype(&::gl##name) name = nullptr;
  GLES1_ES2_CALLS(GLES1_ES2_MEMBER)
#undef GLES1_ES2_MEMBER
};
#endif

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

// The calls of a layer with no context to draw with: each does nothing
// and answers zero.
Es2 noDriver();

// Off the web, the driver's call of that name, from EGL; where it has
// none, ends the program with words that name it rather than leave a null
// pointer to call later.
void (*driverCall(const char *name))();

}  // namespace gles1

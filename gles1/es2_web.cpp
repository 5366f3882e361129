// SPDX-License-Identifier: MIT
// The browser's WebGL context: whether there is one, and its loss and
// return, which only a browser has.
#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include "context.h"
#include "es2.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void gles1ContextLost() { gles1::loseContext(); }
EMSCRIPTEN_KEEPALIVE void gles1ContextRestored() { gles1::restoreContext(); }

}  // extern "C"

namespace {

// The page's canvas (the one the toolkit draws on), watched:
// the browser restores a lost context only when the loss's default action
// is prevented. Emscripten's WebGL context object stays the same across
// a loss, so its context table needs nothing. The toolkit
// (glut_context_loss.js) hears the same events to pause its frames:
// neither layer holds the other's state, so each mends its own.
// clang-format off
EM_JS(void, gles1WatchCanvas, (), {
  var canvas = Module['canvas'];
  if (!canvas) return;
  canvas.addEventListener('webglcontextlost', function(event) {
    event.preventDefault();
    _gles1ContextLost();
  });
  canvas.addEventListener('webglcontextrestored', function() {
    _gles1ContextRestored();
  });
});
// clang-format on

}  // namespace

// clang-format off
// The log read from the heap itself: EM_JS code cannot name the runtime's
// string helpers in every Emscripten release.
EM_JS(void, gles1ReportBuildFailure, (const char *log), {
  var end = log;
  while (HEAPU8[end]) ++end;
  console.error('fixed-function layer: the driver cannot build its shaders: ' +
                new TextDecoder().decode(HEAPU8.subarray(log, end)));
});
// clang-format on

namespace gles1 {

bool hasCurrentContext() { return emscripten_webgl_get_current_context() != 0; }

void reportBuildFailure(const char *log) { gles1ReportBuildFailure(log); }

Es2 loadEs2() {
  static bool watching = false;
  if (!watching) {
    watching = true;
    gles1WatchCanvas();
  }
  Es2 es2;
  es2.present = true;
  return es2;
}

Es2 noDriver() { return Es2(); }

}  // namespace gles1

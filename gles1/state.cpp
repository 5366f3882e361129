// SPDX-License-Identifier: MIT
#include "state.h"

#include "context.h"
#include "pipeline.h"

namespace gles1 {

namespace {

std::unique_ptr<State> currentState;

// The driver's side of the state, given to a context that has none.
void giveDriverState(const State &state) {
  const DriverState &driver = state.driver;
  const Es2 &es2 = state.es2;
  unsigned bit = 1;
  for (GLenum cap : DriverState::kCapabilities) {
    if (driver.set & bit)
      (driver.on & bit) ? es2.Enable(cap) : es2.Disable(cap);
    bit <<= 1;
  }
  es2.DepthFunc(driver.depthFunc);
  const Rgba &c = driver.clearColor;
  es2.ClearColor(c[0], c[1], c[2], c[3]);
  es2.ClearDepthf(driver.clearDepth);
  es2.CullFace(driver.cullFace);
  es2.FrontFace(driver.frontFace);
  const auto &v = driver.viewport;
  if (driver.viewportSet) es2.Viewport(v[0], v[1], v[2], v[3]);
}

}  // namespace

State::State(const Es2 &driver)
    : es2(driver), pipeline(std::make_unique<Pipeline>(es2)) {
  lights[0].diffuse = {1, 1, 1, 1};
  lights[0].specular = {1, 1, 1, 1};
  const auto *driverVersion =
      reinterpret_cast<const char *>(es2.GetString(GL_VERSION));
  version = std::string("OpenGL ES-CM 1.1 fixed-function layer on ") +
            (driverVersion ? driverVersion : "an unknown driver");
}

State::~State() = default;

void beginContext() {
  // The earlier context's objects are not the new one's to delete.
  if (currentState && currentState->pipeline) currentState->pipeline->forget();
  const bool present = hasCurrentContext();
  currentState = std::make_unique<State>(present ? loadEs2() : noDriver());
  currentState->lost = !present;
}

void loseContext() {
  State &state = current();
  state.lost = true;
  // Deleting in a lost WebGL context does nothing on the GPU, and frees
  // the names Emscripten keeps for the objects.
  state.pipeline.reset();
}

void restoreContext() {
  State &state = current();
  if (!state.lost || !hasCurrentContext()) return;
  state.pipeline = std::make_unique<Pipeline>(state.es2);
  giveDriverState(state);
  state.lost = false;
}

State &current() {
  if (!currentState) beginContext();
  return *currentState;
}

void fail(GLenum error) {
  State &state = current();
  if (state.error == GL_NO_ERROR) state.error = error;
}

void trackColor(State &state) {
  if (!state.colorMaterial) return;
  ++state.lightingChanges;
  for (Material *material : {&state.front, &state.back})
    material->ambient = material->diffuse = state.color;
}

}  // namespace gles1

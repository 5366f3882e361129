// SPDX-License-Identifier: MIT
#include "state.h"

#include "context.h"
#include "pipeline.h"

namespace gles1 {

namespace {

std::unique_ptr<State> currentState;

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

void beginContext() { currentState = std::make_unique<State>(loadEs2()); }

State &current() {
  if (!currentState) beginContext();
  return *currentState;
}

void fail(GLenum error) {
  State &state = current();
  if (state.error == GL_NO_ERROR) state.error = error;
}

void trackColour(State &state) {
  if (!state.colorMaterial) return;
  for (Material *material : {&state.front, &state.back})
    material->ambient = material->diffuse = state.colour;
}

}  // namespace gles1

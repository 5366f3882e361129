// SPDX-License-Identifier: MIT
// glEnable and its kin: OpenGL ES 1.1's own capabilities are the layer's,
// those OpenGL ES 2 shares (depth test, culling, blending...) the driver's.
#include "state.h"

using namespace gles1;

namespace {

// The flag behind a capability the layer keeps, or null.
bool *layerCapability(GLenum cap) {
  State &state = current();
  if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights)
    return &state.lights[cap - GL_LIGHT0].enabled;
  switch (cap) {
    case GL_LIGHTING:
      return &state.lighting;
    case GL_COLOR_MATERIAL:
      return &state.colorMaterial;
    case GL_NORMALIZE:
      return &state.normalize;
    case GL_RESCALE_NORMAL:
      return &state.rescaleNormal;
    default:
      return nullptr;
  }
}

// OpenGL ES 1.1 capabilities the layer does not have: always off.
bool isMissingCapability(GLenum cap) {
  switch (cap) {
    case GL_TEXTURE_2D:
    case GL_FOG:
    case GL_ALPHA_TEST:
    case GL_COLOR_LOGIC_OP:
    case GL_POINT_SMOOTH:
    case GL_LINE_SMOOTH:
    case GL_MULTISAMPLE:
    case GL_SAMPLE_ALPHA_TO_ONE:
    case GL_CLIP_PLANE0:
      return true;
    default:
      return false;
  }
}

// The driver's capability as the program last set it.
void keepDriverCapability(DriverState &driver, GLenum cap, bool on) {
  unsigned bit = 1;
  for (GLenum known : DriverState::kCapabilities) {
    if (known == cap) {
      driver.set |= bit;
      driver.on = on ? driver.on | bit : driver.on & ~bit;
    }
    bit <<= 1;
  }
}

void setCapability(GLenum cap, bool on) {
  State &state = current();
  if (bool *flag = layerCapability(cap)) {
    *flag = on;
    ++state.lightingChanges;
    if (cap == GL_COLOR_MATERIAL) trackColor(state);
  } else if (isMissingCapability(cap)) {
    fail(GL_INVALID_ENUM);
  } else {
    keepDriverCapability(state.driver, cap, on);
    on ? state.es2.Enable(cap) : state.es2.Disable(cap);
  }
}

bool isClientArray(GLenum array) {
  return array == GL_VERTEX_ARRAY || array == GL_NORMAL_ARRAY ||
         array == GL_COLOR_ARRAY || array == GL_TEXTURE_COORD_ARRAY;
}

// Only the vertex array can be on.
void setClientArray(GLenum array, bool on) {
  if (array == GL_VERTEX_ARRAY)
    current().vertices.enabled = on;
  else if (on || !isClientArray(array))
    fail(GL_INVALID_ENUM);
}

}  // namespace

extern "C" {

void glEnable(GLenum cap) { setCapability(cap, true); }
void glDisable(GLenum cap) { setCapability(cap, false); }

GLboolean glIsEnabled(GLenum cap) {
  State &state = current();
  if (const bool *flag = layerCapability(cap)) return *flag;
  if (cap == GL_VERTEX_ARRAY) return state.vertices.enabled;
  if (isClientArray(cap) || isMissingCapability(cap)) return GL_FALSE;
  return state.es2.IsEnabled(cap);
}

void glEnableClientState(GLenum array) { setClientArray(array, true); }
void glDisableClientState(GLenum array) { setClientArray(array, false); }

}  // extern "C"

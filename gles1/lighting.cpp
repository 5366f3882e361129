// SPDX-License-Identifier: MIT
// Lights, materials, and the current colour and normal.
#include <algorithm>

#include "state.h"

using namespace gles1;

namespace {

Light *lightNamed(GLenum name) {
  if (name < GL_LIGHT0 || name >= GL_LIGHT0 + kLights) return nullptr;
  return &current().lights[name - GL_LIGHT0];
}

Rgba rgba(const GLfloat *values) {
  return {values[0], values[1], values[2], values[3]};
}

void copyOut(const Rgba &value, GLfloat *out) {
  std::copy(value.begin(), value.end(), out);
}

// The colour-valued parameter of a material, or null.
Rgba *materialColor(Material &material, GLenum name) {
  switch (name) {
    case GL_AMBIENT:
      return &material.ambient;
    case GL_DIFFUSE:
      return &material.diffuse;
    case GL_SPECULAR:
      return &material.specular;
    case GL_EMISSION:
      return &material.emission;
    default:
      return nullptr;
  }
}

// GL_NO_ERROR, or the error that leaves the material as it was.
GLenum setMaterial(Material &material, GLenum name, const GLfloat *values) {
  if (name == GL_SHININESS) {
    if (values[0] < 0 || values[0] > 128) return GL_INVALID_VALUE;
    material.shininess = values[0];
  } else if (name == GL_AMBIENT_AND_DIFFUSE) {
    material.ambient = material.diffuse = rgba(values);
  } else if (Rgba *color = materialColor(material, name)) {
    *color = rgba(values);
  } else {
    return GL_INVALID_ENUM;
  }
  return GL_NO_ERROR;
}

}  // namespace

extern "C" {

void glLightfv(GLenum name, GLenum parameter, const GLfloat *values) {
  Light *light = lightNamed(name);
  if (!light) return fail(GL_INVALID_ENUM);
  ++current().lightingChanges;
  switch (parameter) {
    case GL_AMBIENT:
      light->ambient = rgba(values);
      break;
    case GL_DIFFUSE:
      light->diffuse = rgba(values);
      break;
    case GL_SPECULAR:
      light->specular = rgba(values);
      break;
    case GL_POSITION:  // kept in eye space, as the modelview is now
      light->position = math::transform(current().modelview, rgba(values));
      break;
    default:  // attenuation and spot: the layer has neither
      fail(GL_INVALID_ENUM);
  }
}

void glGetLightfv(GLenum name, GLenum parameter, GLfloat *values) {
  Light *light = lightNamed(name);
  if (!light) return fail(GL_INVALID_ENUM);
  switch (parameter) {
    case GL_AMBIENT:
      return copyOut(light->ambient, values);
    case GL_DIFFUSE:
      return copyOut(light->diffuse, values);
    case GL_SPECULAR:
      return copyOut(light->specular, values);
    case GL_POSITION:
      return copyOut(light->position, values);
    default:
      fail(GL_INVALID_ENUM);
  }
}

// OpenGL ES 1.1 sets both faces' material at once. While colour material
// is on, the ambient and diffuse stay the current colour, whatever is set.
void glMaterialfv(GLenum face, GLenum parameter, const GLfloat *values) {
  if (face != GL_FRONT_AND_BACK) return fail(GL_INVALID_ENUM);
  State &state = current();
  ++state.lightingChanges;
  if (GLenum error = setMaterial(state.front, parameter, values))
    return fail(error);
  setMaterial(state.back, parameter, values);
  trackColor(state);
}

void glGetMaterialfv(GLenum face, GLenum parameter, GLfloat *values) {
  State &state = current();
  if (face != GL_FRONT && face != GL_BACK) return fail(GL_INVALID_ENUM);
  Material &material = face == GL_FRONT ? state.front : state.back;
  if (parameter == GL_SHININESS) {
    values[0] = material.shininess;
    return;
  }
  const Rgba *color = materialColor(material, parameter);
  if (!color) return fail(GL_INVALID_ENUM);
  copyOut(*color, values);
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  State &state = current();
  state.color = {red, green, blue, alpha};
  trackColor(state);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  current().normal = {x, y, z};
}

// Flat shading is kept but drawn smooth: WebGL 1 has no flat varyings
// (a face of one normal and colour looks the same either way).
void glShadeModel(GLenum mode) {
  if (mode != GL_FLAT && mode != GL_SMOOTH) return fail(GL_INVALID_ENUM);
  current().shadeModel = mode;
}

}  // extern "C"

// SPDX-License-Identifier: MIT
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/glut.h>

#include "application.h"
#include "camera.h"

namespace app {

const GLfloat cubeVertices[24 * 3] = {
    // front, z = +0.5
    -0.5f, -0.5f, +0.5f, +0.5f, -0.5f, +0.5f,  //
    -0.5f, +0.5f, +0.5f, +0.5f, +0.5f, +0.5f,  //
    // back, z = -0.5
    -0.5f, -0.5f, -0.5f, -0.5f, +0.5f, -0.5f,  //
    +0.5f, -0.5f, -0.5f, +0.5f, +0.5f, -0.5f,  //
    // left, x = -0.5
    -0.5f, -0.5f, +0.5f, -0.5f, +0.5f, +0.5f,  //
    -0.5f, -0.5f, -0.5f, -0.5f, +0.5f, -0.5f,  //
    // right, x = +0.5
    +0.5f, -0.5f, -0.5f, +0.5f, +0.5f, -0.5f,  //
    +0.5f, -0.5f, +0.5f, +0.5f, +0.5f, +0.5f,  //
    // top, y = +0.5
    -0.5f, +0.5f, +0.5f, +0.5f, +0.5f, +0.5f,  //
    -0.5f, +0.5f, -0.5f, +0.5f, +0.5f, -0.5f,  //
    // bottom, y = -0.5
    -0.5f, -0.5f, +0.5f, -0.5f, -0.5f, -0.5f,  //
    +0.5f, -0.5f, +0.5f, +0.5f, -0.5f, -0.5f,  //
};

namespace {

struct Face {
  GLint first;
  GLfloat normal[3];
  bool setsColor;
  GLfloat color[4];  // for the face and its opposite, which follows it
};

constexpr Face kFaces[6] = {
    {0, {0, 0, 1}, true, {1, 0, 0, 1}},   // front, red
    {4, {0, 0, -1}, false, {}},           // back
    {8, {-1, 0, 0}, true, {0, 1, 0, 1}},  // left, green
    {12, {1, 0, 0}, false, {}},           // right
    {16, {0, 1, 0}, true, {0, 0, 1, 1}},  // top, blue
    {20, {0, -1, 0}, false, {}},          // bottom
};

}  // namespace

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  math::lookAt(0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
  glRotatef(rotX, 1.0f, 0.0f, 0.0f);
  glRotatef(rotY, 0.0f, 1.0f, 0.0f);

  for (const Face &face : kFaces) {
    if (face.setsColor)
      glColor4f(face.color[0], face.color[1], face.color[2], face.color[3]);
    glNormal3f(face.normal[0], face.normal[1], face.normal[2]);
    glDrawArrays(GL_TRIANGLE_STRIP, face.first, 4);
  }

  glFlush();
  glutSwapBuffers();
}

}  // namespace app

// SPDX-License-Identifier: MIT
#include "replay.h"

#include "application.h"

namespace replay {

namespace {

const GLfloat kLightColor[4] = {0.2f, 0.3f, 0.6f, 1.0f};
const GLfloat kGrey[4] = {0.6f, 0.6f, 0.6f, 1.0f};

// lookAt((0, 0, 3), origin, +y) and perspective(45, aspect, 1, 100), bit
// for bit, signed zeros included.
const GLfloat kCamera[16] = {1, 0, -0.0f, 0, -0.0f, 1, -0.0f, 0,
                             0, 0, 1,     0, 0,     0, 0,     1};
// 1 / tan(45 / 2 degrees), about 2.41421.
constexpr GLfloat kCotangent = 0x1.3504f2p+1f;
// With near 1 and far 100: -(100 + 1) / (100 - 1), about -1.0202.
constexpr GLfloat kDepthScale = -0x1.052bf6p+0f;
// -2 * 100 * 1 / (100 - 1), about -2.0202.
constexpr GLfloat kDepthOffset = -0x1.0295fap+1f;

}  // namespace

void initScene() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kGrey);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kGrey);
  glLightfv(GL_LIGHT0, GL_AMBIENT, kLightColor);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightColor);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepthf(1.0f);
  // GL keeps the pointer and reads the vertices at each draw, so the array must outlive the
  // drawing.
  glVertexPointer(3, GL_FLOAT, 0, app::cubeVertices);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
}

void reshape(int width, int height) {
  // Column by column, as GL expects. At 240x320 the aspect is 0.75 and the x scale about 3.219;
  // the -1 puts the negated eye-space z into w.
  const GLfloat projection[16] = {
      kCotangent / (GLfloat(width) / GLfloat(height)),
      0,
      0,
      0,
      0,
      kCotangent,
      0,
      0,
      0,
      0,
      kDepthScale,
      -1,
      0,
      0,
      kDepthOffset,
      0};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, width, height);
  glMultMatrixf(projection);
  // frame loads its matrices without choosing a mode, so modelview must be left current here.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void frame(GLfloat rotX, GLfloat rotY) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glMultMatrixf(kCamera);
  // Moves the scene 3 units away from the eye, the second half of lookAt.
  glTranslatef(-0.0f, -0.0f, -3.0f);
  glRotatef(rotX, 1.0f, 0.0f, 0.0f);
  glRotatef(rotY, 0.0f, 1.0f, 0.0f);
  // Colour material is never enabled here, so with lighting on the colours don't show; the calls
  // remain to match display's.
  glColor4f(1, 0, 0, 1);
  glNormal3f(0, 0, 1);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glNormal3f(0, 0, -1);
  glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
  glColor4f(0, 1, 0, 1);
  glNormal3f(-1, 0, 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 8, 4);
  glNormal3f(1, 0, 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 12, 4);
  glColor4f(0, 0, 1, 1);
  glNormal3f(0, 1, 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 16, 4);
  glNormal3f(0, -1, 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 20, 4);
  glFlush();
}

}  // namespace replay

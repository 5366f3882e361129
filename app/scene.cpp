// SPDX-License-Identifier: MIT
#include "application.h"

namespace app {

GLfloat rotX = 0.0f;
GLfloat rotY = 0.0f;

// A bluish light on a grey material.
const GLfloat lightAmbient[4] = {0.2f, 0.3f, 0.6f, 1.0f};
const GLfloat lightDiffuse[4] = {0.2f, 0.3f, 0.6f, 1.0f};
const GLfloat matAmbient[4] = {0.6f, 0.6f, 0.6f, 1.0f};
const GLfloat matDiffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};

// Light 0 keeps its default direction (from the viewer) and specular
// colour; colour material stays off until the menu turns it on.
void initScene() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);

  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, matAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matDiffuse);

  glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepthf(1.0f);

  glVertexPointer(3, GL_FLOAT, 0, cubeVertices);
  glEnableClientState(GL_VERTEX_ARRAY);

  // Back faces culled, counter-clockwise in front: the defaults.
  glEnable(GL_CULL_FACE);

  glShadeModel(GL_SMOOTH);
}

}  // namespace app

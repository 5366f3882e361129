// SPDX-License-Identifier: MIT
// The shortest path to the program's picture on the same toolkit: the same
// toolkit calls (display mode, window, handlers, menu) and the same GL
// calls with their arguments precomputed, and nothing else at start-up: no
// single-instance lookup, no argument conversion.
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/freeglut.h>

#include <cstdlib>

#include "replay.h"

namespace {

GLfloat rotX = 0.0f, rotY = 0.0f;

void display() {
  replay::frame(rotX, rotY);
  glutSwapBuffers();
}

void idle() {
  rotX += 2.0f;
  rotY += 3.0f;
  glutPostRedisplay();
}

void special(int key, int, int) {
  if (key == GLUT_KEY_UP) std::exit(0);
}

void menu(int value) {
  if (value == 1) std::exit(0);
}

}  // namespace

int main(int argc, char *argv[]) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("15 - Lighting");
  replay::initScene();
  glutDisplayFunc(display);
  glutReshapeFunc(replay::reshape);
  glutSpecialFunc(special);
  glutIdleFunc(idle);
  glutCreateMenu(menu);
  glutAddMenuEntry("Color Material", 2);
  glutAddMenuEntry("Quit", 1);
  glutAttachMenu(GLUT_LEFT_BUTTON);
  glutMainLoop();
  return 0;
}

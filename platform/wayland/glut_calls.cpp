// SPDX-License-Identifier: MIT
// The GLUT calls the program makes, defined here for the program alone:
// each goes to the Wayland toolkit when this process runs on Wayland
// (backend_choice.h), else to freeglut's own, the next definition after
// the program's, found as the X11 hooks find libX11's (x11_calls.h: a
// function missing there ends the program naming it). One program, one
// package: freeglut stays the X11 toolkit, and the choice is made at
// run time.
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/glut.h>

#include "backend_choice.h"
#include "platform/x11/x11_calls.h"
#include "toolkit.h"

// freeglut's definition of `name`, found once: the X11 toolkit.
#define FREEGLUT_OWN(name) \
  static const auto freeglut = x11Call<decltype(&name)>(#name)

extern "C" {

void glutInit(int *argc, char **argv) {
  if (onWayland()) return bindGlobals();
  FREEGLUT_OWN(glutInit);
  freeglut(argc, argv);
}

void glutInitDisplayMode(unsigned int mode) {
  // On Wayland the window is always RGB, double-buffered, with depth.
  if (onWayland()) return;
  FREEGLUT_OWN(glutInitDisplayMode);
  freeglut(mode);
}

int glutCreateWindow(const char *title) {
  if (onWayland()) {
    createWindow(title);
    return 1;
  }
  FREEGLUT_OWN(glutCreateWindow);
  return freeglut(title);
}

void glutDisplayFunc(void (*display)()) {
  if (onWayland()) {
    toolkit().display = display;
    return;
  }
  FREEGLUT_OWN(glutDisplayFunc);
  freeglut(display);
}

void glutReshapeFunc(void (*reshape)(int, int)) {
  if (onWayland()) {
    toolkit().reshape = reshape;
    return;
  }
  FREEGLUT_OWN(glutReshapeFunc);
  freeglut(reshape);
}

void glutSpecialFunc(void (*special)(int, int, int)) {
  if (onWayland()) {
    toolkit().special = special;
    return;
  }
  FREEGLUT_OWN(glutSpecialFunc);
  freeglut(special);
}

void glutIdleFunc(void (*idle)()) {
  if (onWayland()) {
    toolkit().idle = idle;
    return;
  }
  FREEGLUT_OWN(glutIdleFunc);
  freeglut(idle);
}

int glutCreateMenu(void (*chosen)(int)) {
  if (onWayland()) {
    toolkit().menuChosen = chosen;
    return 1;
  }
  FREEGLUT_OWN(glutCreateMenu);
  return freeglut(chosen);
}

void glutAddMenuEntry(const char *label, int value) {
  if (onWayland()) {
    toolkit().menuEntries.push_back({label, value});
    return;
  }
  FREEGLUT_OWN(glutAddMenuEntry);
  freeglut(label, value);
}

void glutAttachMenu(int button) {
  if (onWayland()) {
    if (button == GLUT_LEFT_BUTTON) toolkit().menuOnLeftButton = true;
    return;
  }
  FREEGLUT_OWN(glutAttachMenu);
  freeglut(button);
}

void glutMainLoop() {
  if (onWayland()) runMainLoop();
  FREEGLUT_OWN(glutMainLoop);
  freeglut();
}

void glutPostRedisplay() {
  if (onWayland()) {
    toolkit().redisplay = true;
    return;
  }
  FREEGLUT_OWN(glutPostRedisplay);
  freeglut();
}

void glutSwapBuffers() {
  if (onWayland()) return swapAndPace();
  FREEGLUT_OWN(glutSwapBuffers);
  freeglut();
}

}  // extern "C"

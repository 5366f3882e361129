// SPDX-License-Identifier: MIT
// A window whose idle callback the browser test sets and clears, in the
// orders it tries (probeSetIdle), counting the passes (probeIdlePasses).
#include <GL/glut.h>
#include <emscripten/emscripten.h>
#include <windows.h>

namespace {

int passes = 0;

void idle() { ++passes; }
void display() { glutSwapBuffers(); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void probeSetIdle(int on) {
  glutIdleFunc(on ? idle : nullptr);
}

EMSCRIPTEN_KEEPALIVE int probeIdlePasses() { return passes; }

}  // extern "C"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int argc = 1;
  char name[] = "idle_probe";
  char *argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutCreateWindow("idle probe");
  glutDisplayFunc(display);
  // The module's exports are callable before its code is compiled; the
  // test calls in once this flag says the window exists.
  EM_ASM(window['probeReady'] = true;);
  glutMainLoop();
  return 0;
}

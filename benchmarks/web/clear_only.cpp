// SPDX-License-Identifier: MIT
// The baseline page: the same toolchain and toolkit opening the same
// window, whose frame only clears the canvas.
#include <GL/glut.h>
#include <GLES2/gl2.h>

namespace {

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
}

}  // namespace

int main(int argc, char *argv[]) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("clear only");
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}

// SPDX-License-Identifier: MIT
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/glut.h>

#include "application.h"

namespace app {

int main(int argc, char *argv[]) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("15 - Lighting");
  initScene();
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutSpecialFunc(special);
  glutIdleFunc(idle);
  // Made after the window, so the menu belongs to it.
  glutCreateMenu(menu);
  glutAddMenuEntry("Color Material", MENU_COLOR_MATERIAL);
  glutAddMenuEntry("Quit", MENU_QUIT);
  glutAttachMenu(GLUT_LEFT_BUTTON);
  glutMainLoop();
  return 0;
}

}  // namespace app

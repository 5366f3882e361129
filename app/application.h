// SPDX-License-Identifier: MIT
// The application: start-up, the scene's shared state and the handlers the
// toolkit calls. Everything lives in namespace app, so that the program's
// own main(argc, argv) keeps its name beside the process entry ::main,
// which belongs to the platform's run-time start-up and calls WinMain.
#pragma once

#include <GLES/gl.h>

namespace app {

// Rotation of the cube in degrees: written by idle, read by display.
extern GLfloat rotX;
extern GLfloat rotY;

// Light 0 and the material, RGBA.
extern const GLfloat lightAmbient[4];
extern const GLfloat lightDiffuse[4];
extern const GLfloat matAmbient[4];
extern const GLfloat matDiffuse[4];

// 24 vertices (x, y, z): six counter-clockwise four-vertex strips, one per
// face, of the cube of edge 1 centred on the origin.
extern const GLfloat cubeVertices[24 * 3];

// Brings up the toolkit and its window and runs its loop.
int main(int argc, char *argv[]);

// The fixed rendering state, set once with the window's context current.
void initScene();

// Toolkit handlers.
void display();
void reshape(int width, int height);
void idle();
void special(int key, int x, int y);
void menu(int value);

// The pop-up menu's entry values.
constexpr int MENU_QUIT = 1;
constexpr int MENU_COLOR_MATERIAL = 2;

}  // namespace app

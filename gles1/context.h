// SPDX-License-Identifier: MIT
// OpenGL ES 1.1's fixed-function pipeline, as far as the program uses it,
// over OpenGL ES 2.0 (WebGL 1 in the browser, which has no OpenGL ES 1).
//
// The layer defines the OpenGL ES 1.1 entry points itself (glLightfv,
// glRotatef, glDrawArrays...) and keeps their state; it draws with one
// shader program that lights each vertex as OpenGL ES 1.1 does. It has:
// - the modelview and projection matrices (no stacks, no texture matrix);
// - lights 0 to 7: ambient, diffuse, specular and position (directional or
//   at a point, without attenuation or spot);
// - the material (front and back; the front one lights), with colour
//   material tracking ambient and diffuse;
// - normalising, one current normal and colour, and a vertex array of
//   floats (no normal, colour or texture arrays).
// What it has not (textures, fog, other arrays...) is refused with
// GL_INVALID_ENUM, as an implementation without it would.
#pragma once

namespace gles1 {

// Starts OpenGL ES 1.1's initial state for the OpenGL ES 2 context now
// current, and forgets any earlier context's. Calls made before any start
// start one themselves (a page has one context). Without a current
// context (a browser without WebGL) the layer keeps its state and calls no
// driver.
void beginContext();

// The current context was lost (a browser's WebGL context, when the GPU
// resets: its objects are gone and its calls do nothing): the layer lets go
// of its shader program and buffer and draws nothing until restoreContext.
void loseContext();

// The lost context is back, empty: the layer builds its shader program and
// buffer anew and gives the driver again the state the program had set in
// it (capabilities, depth and clear values, culling, viewport). The rest
// (matrices, lights, materials, colour material, the vertex array) was
// always the layer's own and is as it was, so the next draw is the one
// that would have come.
void restoreContext();

}  // namespace gles1

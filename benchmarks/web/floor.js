// SPDX-License-Identifier: MIT
// The floor: the program's picture drawn by hand in plain WebGL, with
// nothing between the page and the browser. The same lit cube turning as
// the program turns it (2 degrees about x and 3 about y a frame), the same
// camera (45 degrees, eye at z = 3) and light (bluish light 0 from the
// viewer, grey material, OpenGL's scene ambient), in a canvas that fills
// the page, cleared and drawn once a frame.
'use strict';

var canvas = document.getElementById('canvas');
// What the toolkit asks for a double-buffered RGB window with depth.
var gl = canvas.getContext('webgl', {alpha: false, depth: true, stencil: false,
                                     antialias: false});

var vertexSource = [
  'attribute vec3 position;',
  'attribute vec3 normal;',
  'uniform mat4 modelview, projection;',
  'varying vec4 litColor;',
  'void main() {',
  '  gl_Position = projection * modelview * vec4(position, 1.0);',
  // The modelview is a rotation and a translation: its upper 3x3 turns
  // normals.
  '  vec3 n = normalize(mat3(modelview) * normal);',
  '  vec3 material = vec3(0.6);',
  '  vec3 light = vec3(0.2, 0.3, 0.6);',
  '  vec3 sum = 0.2 * material + material * light;',
  '  sum += max(n.z, 0.0) * material * light;',
  '  litColor = vec4(clamp(sum, 0.0, 1.0), 1.0);',
  '}',
].join('\n');

var fragmentSource = [
  'precision mediump float;',
  'varying vec4 litColor;',
  'void main() { gl_FragColor = litColor; }',
].join('\n');

function shader(type, source) {
  var s = gl.createShader(type);
  gl.shaderSource(s, source);
  gl.compileShader(s);
  return s;
}

var program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, vertexSource));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fragmentSource));
gl.bindAttribLocation(program, 0, 'position');
gl.bindAttribLocation(program, 1, 'normal');
gl.linkProgram(program);
gl.useProgram(program);
var modelviewAt = gl.getUniformLocation(program, 'modelview');
var projectionAt = gl.getUniformLocation(program, 'projection');

// Six faces of two triangles, counter-clockwise from outside: position
// and normal of each vertex.
function cube() {
  var faces = [
    [[0, 0, 1], [1, 0, 0], [0, 1, 0]], [[0, 0, -1], [-1, 0, 0], [0, 1, 0]],
    [[-1, 0, 0], [0, 0, 1], [0, 1, 0]], [[1, 0, 0], [0, 0, -1], [0, 1, 0]],
    [[0, 1, 0], [1, 0, 0], [0, 0, -1]], [[0, -1, 0], [1, 0, 0], [0, 0, 1]],
  ];
  var corners = [[-1, -1], [1, -1], [1, 1], [-1, -1], [1, 1], [-1, 1]];
  var data = [];
  faces.forEach(function(face) {
    var n = face[0], u = face[1], v = face[2];
    corners.forEach(function(c) {
      for (var i = 0; i < 3; ++i) data.push(0.5 * (n[i] + c[0] * u[i] + c[1] * v[i]));
      data.push(n[0], n[1], n[2]);
    });
  });
  return new Float32Array(data);
}

gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, cube(), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.enableVertexAttribArray(1);
gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 24, 0);
gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 24, 12);
gl.enable(gl.DEPTH_TEST);
gl.depthFunc(gl.LEQUAL);
gl.enable(gl.CULL_FACE);
gl.clearColor(0, 0, 0, 0);

// Column-major 4x4 matrices, as WebGL takes them.
function multiply(a, b) {
  var m = new Float32Array(16);
  for (var col = 0; col < 4; ++col)
    for (var row = 0; row < 4; ++row) {
      var sum = 0;
      for (var k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      m[col * 4 + row] = sum;
    }
  return m;
}

function rotation(degrees, x, y, z) {
  var r = degrees * Math.PI / 180, c = Math.cos(r), s = Math.sin(r), t = 1 - c;
  return new Float32Array([
    t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,
    t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,
    t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,
    0, 0, 0, 1,
  ]);
}

function perspective(fovy, aspect, near, far) {
  var f = 1 / Math.tan(fovy * Math.PI / 360);
  return new Float32Array([
    f / aspect, 0, 0, 0, 0, f, 0, 0,
    0, 0, (near + far) / (near - far), -1, 0, 0, 2 * far * near / (near - far), 0,
  ]);
}

// The eye at (0, 0, 3) looking at the origin.
var camera = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -3, 1]);
var rotX = 0, rotY = 0, width = 0, height = 0;

function frame() {
  if (width !== window.innerWidth || height !== window.innerHeight) {
    width = canvas.width = window.innerWidth;
    height = canvas.height = window.innerHeight;
    gl.viewport(0, 0, width, height);
    gl.uniformMatrix4fv(projectionAt, false, perspective(45, width / height, 1, 100));
  }
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  var modelview = multiply(multiply(camera, rotation(rotX, 1, 0, 0)), rotation(rotY, 0, 1, 0));
  gl.uniformMatrix4fv(modelviewAt, false, modelview);
  gl.drawArrays(gl.TRIANGLES, 0, 36);
  rotX += 2;
  rotY += 3;
  requestAnimationFrame(frame);
}

frame();

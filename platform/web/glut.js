// SPDX-License-Identifier: MIT
// The toolkit on the page: the one window is the page's canvas, with a
// WebGL context as the display mode asks; the display callback, the
// reshape and the special keys work as a desktop toolkit's. The frame
// loop, the menus and context loss: glut_frame_loop.js, glut_menu.js,
// glut_context_loss.js. Why not Emscripten's GLUT: docs/web.md.
mergeInto(LibraryManager.library, {
  $GLUT__deps: [],  // none of Emscripten's GLUT's browser kit
  $GLUT: {
    displayMode: 0,  // GLUT_RGBA | GLUT_SINGLE, as GLUT starts
    // The program's callbacks, as functions (looked up once: WebAssembly's
    // table is slow to read in every frame), or null.
    displayFunc: null,
    reshapeFunc: null,
    specialFunc: null,
    // Where the pointer was last, in the window's pixels: the key
    // callbacks are told.
    pointerX: 0,
    pointerY: 0,
    // GLUT's special keys by the DOM's names for them, as strings (the
    // optimiser shortens property names): F1 to F12 are 1 to 12, the rest
    // 100 on. The browser does nothing else with those past the function
    // keys on this page, so they are cancelled; the function keys (reload,
    // full screen, its tools) stay the browser's.
    specialKeys: ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12',
                  'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown',
                  'PageUp', 'PageDown', 'Home', 'End', 'Insert']
  },

  // The program gets the keys pressed while its window has focus, less
  // those that open its menu, and none with Ctrl, Alt or Meta (the
  // browser's shortcuts).
  glutInit__deps: ['$GLUT', '$lightingCall', '$lightingMenus'],
  glutInit: function(argcp, argv) {
    var canvas = Module['canvas'];
    canvas.addEventListener('pointermove', function(event) {
      GLUT.pointerX = Math.round(event.offsetX * canvas.width / (canvas.clientWidth || 1));
      GLUT.pointerY = Math.round(event.offsetY * canvas.height / (canvas.clientHeight || 1));
    });
    canvas.addEventListener('keydown', function(event) {
      if (ABORT || event.ctrlKey || event.altKey || event.metaKey) return;
      if (lightingMenus.openByKey(event)) return;
      var at = GLUT.specialKeys.indexOf(event.key);
      if (at < 0 || !GLUT.specialFunc) return;
      var key = at < 12 ? at + 1 : at + 88;
      if (at >= 12) event.preventDefault();
      lightingCall(function() {
        GLUT.specialFunc(key, GLUT.pointerX, GLUT.pointerY);
      });
    });
  },

  glutInitDisplayMode__deps: ['$GLUT'],
  glutInitDisplayMode: function(mode) {
    GLUT.displayMode = mode;
  },

  glutInitWindowSize: function(width, height) {
    var canvas = Module['canvas'];
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  },

  // The window's title is the page's own (index.html). A new window takes
  // the focus, as on a desktop, so that keys reach the program. With no
  // WebGL context from the browser the program stops, and the page says
  // why; 0 then.
  glutCreateWindow__deps: ['$GLUT', '$GL', '$lightingContextLoss', '$lightingEnd',
                           '$lightingNotice'],
  glutCreateWindow: function(title) {
    var mode = GLUT.displayMode, canvas = Module['canvas'];
    var context = GL.createContext(canvas, {
      majorVersion: 1,
      alpha: (mode & 0x0008 /* GLUT_ALPHA */) != 0,
      depth: (mode & 0x0010 /* GLUT_DEPTH */) != 0,
      stencil: (mode & 0x0020 /* GLUT_STENCIL */) != 0,
      antialias: (mode & 0x0080 /* GLUT_MULTISAMPLE */) != 0
    });
    if (!context) {
      lightingEnd.stop();
      lightingNotice('This page draws with WebGL, which this browser does not give it ' +
                     '(WebGL is turned off, or not allowed on this computer\'s graphics).');
      return 0;
    }
    GL.makeContextCurrent(context);
    lightingContextLoss.listen(canvas);
    canvas.focus({preventScroll: true});
    return 1;
  },

  glutDisplayFunc__deps: ['$GLUT'],
  glutDisplayFunc: function(callback) {
    GLUT.displayFunc = callback ? {{{ makeDynCall('v', 'callback') }}} : null;
  },

  glutReshapeFunc__deps: ['$GLUT'],
  glutReshapeFunc: function(callback) {
    GLUT.reshapeFunc = callback ? {{{ makeDynCall('vii', 'callback') }}} : null;
  },

  glutSpecialFunc__deps: ['$GLUT'],
  glutSpecialFunc: function(callback) {
    GLUT.specialFunc = callback ? {{{ makeDynCall('viii', 'callback') }}} : null;
  },

  glutReshapeWindow__deps: ['$GLUT', 'glutInitWindowSize', 'glutPostRedisplay'],
  glutReshapeWindow: function(width, height) {
    _glutInitWindowSize(width, height);
    if (GLUT.reshapeFunc) GLUT.reshapeFunc(width, height);
    _glutPostRedisplay();
  },

  // The browser shows what was drawn when the task that drew it ends.
  glutSwapBuffers: function() {},

  // The first frame drawn at once, in the task that starts the program, as
  // a desktop toolkit draws a window when it is first shown (why:
  // docs/performance.md#the-web-page).
  glutMainLoop__deps: ['$GLUT', 'glutReshapeWindow'],
  glutMainLoop: function() {
    _glutReshapeWindow(Module['canvas'].width, Module['canvas'].height);
    if (GLUT.displayFunc) GLUT.displayFunc();
    throw 'unwind';
  },
});

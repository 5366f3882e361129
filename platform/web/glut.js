// SPDX-License-Identifier: MIT
// The toolkit on the page, in place of Emscripten's GLUT: the one window is
// the page's canvas, with a WebGL context as the display mode asks; the
// display and the idle pass run in the frames the browser shows; the
// special keys, the window's size and the pop-up menus (which Emscripten's
// GLUT lacks) work as a desktop toolkit's. Emscripten's GLUT brings in the
// runtime's browser kit (full screen, pointer lock, image and audio
// decoders, a main loop of its own) and mouse, wheel and touch handlers
// the program does not use: a quarter of the page's weight.
mergeInto(LibraryManager.library, {
  // Emscripten's GLUT's own needs (its browser kit), no longer needed.
  $GLUT__deps: [],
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
    // GLUT's special keys by the DOM's names for them.
    specialKeys: {
      F1: 1, F2: 2, F3: 3, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8, F9: 9, F10: 10, F11: 11, F12: 12,
      ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103,
      PageUp: 104, PageDown: 105, Home: 106, End: 107, Insert: 108
    }
  },

  glutInit__deps: ['$GLUT', '$lightingCall'],
  glutInit: function(argcp, argv) {
    var canvas = Module['canvas'];
    canvas.addEventListener('pointermove', function(event) {
      GLUT.pointerX = Math.round(event.offsetX * canvas.width / (canvas.clientWidth || 1));
      GLUT.pointerY = Math.round(event.offsetY * canvas.height / (canvas.clientHeight || 1));
    });
    window.addEventListener('keydown', function(event) {
      var key = GLUT.specialKeys[event.key];
      if (!key || !GLUT.specialFunc || ABORT) return;
      event.preventDefault();
      lightingCall(function() {
        GLUT.specialFunc(key, GLUT.pointerX, GLUT.pointerY);
      });
    }, true);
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

  // The window's title is the page's own (index.html). 0 when the browser
  // makes no WebGL context (it tells the canvas why: page.js).
  glutCreateWindow__deps: ['$GLUT', '$GL'],
  glutCreateWindow: function(title) {
    var mode = GLUT.displayMode;
    var context = GL.createContext(Module['canvas'], {
      majorVersion: 1,
      alpha: (mode & 0x0008 /* GLUT_ALPHA */) != 0,
      depth: (mode & 0x0010 /* GLUT_DEPTH */) != 0,
      stencil: (mode & 0x0020 /* GLUT_STENCIL */) != 0,
      antialias: (mode & 0x0080 /* GLUT_MULTISAMPLE */) != 0
    });
    if (!context) return 0;
    GL.makeContextCurrent(context);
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

  // Menus as the desktop toolkit draws them: a grey box of entries with its
  // corner at the pointer, opened by a press of the attached button on the
  // canvas, closed by a press anywhere else; a click on an entry chooses
  // it. lightingMenuChosen(menu, value) runs the program's callback.
  $lightingMenus__deps: ['$lightingCall'],
  $lightingMenus: {
    byId: {},
    open: null,
    close: function() {
      if (!lightingMenus.open) return;
      lightingMenus.open.remove();
      lightingMenus.open = null;
      if (Module['canvas']) Module['canvas'].setAttribute('aria-expanded', 'false');
    },
    show: function(id, x, y) {
      var menu = document.createElement('div');
      menu.className = 'glut-menu';
      menu.setAttribute('role', 'menu');
      lightingMenus.byId[id].entries.forEach(function(entry) {
        var item = document.createElement('div');
        item.className = 'glut-menu-entry';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.textContent = entry.label;
        item.addEventListener('click', function(event) {
          event.stopPropagation();
          lightingMenus.close();
          lightingCall(function() {
            _lightingMenuChosen(id, entry.value);
          });
        });
        menu.appendChild(item);
      });
      document.body.appendChild(menu);
      // Wholly inside the page: moved in from an edge it would cross, as
      // desktop toolkits move their menus in from the screen's.
      var page = document.documentElement, size = menu.getBoundingClientRect();
      menu.style.left = Math.max(0, Math.min(x, page.clientWidth - size.width)) + 'px';
      menu.style.top = Math.max(0, Math.min(y, page.clientHeight - size.height)) + 'px';
      lightingMenus.open = menu;
      if (Module['canvas']) Module['canvas'].setAttribute('aria-expanded', 'true');
    }
  },

  // The toolkit's work in the frames the browser shows, in one animation
  // frame callback each: the idle pass, lightingIdle(), once a frame until
  // it returns 0, then the redisplay asked for (by the idle pass too), drawn
  // in the same frame. Emscripten's GLUT would draw it in an animation
  // frame of its own, the next.
  $lightingFrame__deps: ['$lightingCall', '$GLUT'],
  $lightingFrame: {
    idle: false,
    redisplay: false,
    requested: false,
    lost: false,  // the WebGL context, taken away: the animation pauses
    request: function() {
      if (lightingFrame.requested || ABORT) return;
      lightingFrame.requested = true;
      requestAnimationFrame(lightingFrame.run);
    },
    idlePass: function() {
      lightingFrame.idle = !!_lightingIdle();
    },
    run: function() {
      lightingFrame.requested = false;
      if (lightingFrame.lost) return;
      if (lightingFrame.idle) lightingCall(lightingFrame.idlePass);
      if (lightingFrame.redisplay && GLUT.displayFunc) {
        lightingFrame.redisplay = false;
        lightingCall(GLUT.displayFunc);
      }
      if (lightingFrame.idle || lightingFrame.redisplay) lightingFrame.request();
    }
  },

  // The idle pass once per frame the browser shows. While the browser has
  // taken the WebGL context away (a GPU reset), the animation pauses; it
  // goes on from where it was when the context comes back (the GL layer
  // has built what it drew with anew by then). A context that does not
  // come back within lightingFrames.patience milliseconds is said to be
  // lost on the page.
  $lightingFrames: {patience: 5000},
  lightingRunEachFrame__deps: ['$lightingFrame', '$lightingNotice', '$lightingFrames'],
  lightingRunEachFrame: function() {
    lightingFrame.idle = true;
    lightingFrame.request();
    var canvas = Module['canvas'];
    if (!canvas) return;
    var giveUp = 0, said = false;
    canvas.addEventListener('webglcontextlost', function(event) {
      event.preventDefault();  // or the browser never gives it back
      lightingFrame.lost = true;
      clearTimeout(giveUp);
      giveUp = setTimeout(function() {
        if (ABORT) return;
        said = true;
        lightingNotice('The picture is lost: the browser took WebGL away from this page ' +
                       '(its graphics were reset) and has not given it back. ' +
                       'Loading the page again may bring it back.', true);
      }, lightingFrames.patience);
    });
    canvas.addEventListener('webglcontextrestored', function() {
      lightingFrame.lost = false;
      clearTimeout(giveUp);
      if (said && !ABORT) lightingNotice(null);
      said = false;
      // The picture as it was, then the animation from there.
      lightingFrame.redisplay = true;
      lightingFrame.request();
    });
  },

  glutPostRedisplay__deps: ['$lightingFrame'],
  glutPostRedisplay: function() {
    lightingFrame.redisplay = true;
    lightingFrame.request();
  },

  // The toolkit's loop, with the first frame drawn at once, in the task
  // that starts the program, as a desktop toolkit draws a window when it is
  // first shown. Emscripten's GLUT would draw it in the next animation
  // frame, which the browser then holds back until the GPU has built the
  // first draw's pipeline (in SwiftShader, 40-50 ms in one load of four);
  // drawn now, that is done while the page waits for the next frame.
  glutMainLoop__deps: ['$GLUT', 'glutReshapeWindow'],
  glutMainLoop: function() {
    _glutReshapeWindow(Module['canvas'].width, Module['canvas'].height);
    if (GLUT.displayFunc) GLUT.displayFunc();
    throw 'unwind';
  },

  lightingMenuCreate__deps: ['$lightingMenus'],
  lightingMenuCreate: function(id) {
    lightingMenus.byId[id] = {entries: [], button: -1};
  },

  lightingMenuAddEntry__deps: ['$lightingMenus', '$lightingString'],
  lightingMenuAddEntry: function(id, label, value) {
    lightingMenus.byId[id].entries.push({label: lightingString(label), value: value});
  },

  // GLUT's button numbers are the DOM's: left 0, middle 1, right 2.
  lightingMenuAttach__deps: ['$lightingMenus', '$lightingScript'],
  lightingMenuAttach: function(id, button) {
    var canvas = Module['canvas'];
    lightingMenus.byId[id].button = button;
    if (lightingMenus.listening) return;
    lightingMenus.listening = true;
    lightingScript.ending.push(lightingMenus.close);
    canvas.setAttribute('aria-haspopup', 'menu');
    canvas.setAttribute('aria-expanded', 'false');
    // Escape closes the menu, choosing nothing.
    document.addEventListener('keydown', function(event) {
      if (event.key !== 'Escape' || !lightingMenus.open) return;
      lightingMenus.close();
      event.preventDefault();
      event.stopPropagation();
    }, true);
    document.addEventListener('pointerdown', function(event) {
      var open = lightingMenus.open;
      if (open && open.contains(event.target)) return;
      if (open) {
        lightingMenus.close();
      } else if (!ABORT && event.target === canvas) {
        for (var menuId in lightingMenus.byId)
          if (lightingMenus.byId[menuId].button === event.button)
            lightingMenus.show(+menuId, event.clientX, event.clientY);
      }
      if (open || lightingMenus.open) {
        event.preventDefault();
        event.stopPropagation();
      }
    }, true);
    canvas.addEventListener('contextmenu', function(event) {
      event.preventDefault();
    });
  },
});

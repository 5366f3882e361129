// SPDX-License-Identifier: MIT
// The toolkit on the page, in place of Emscripten's GLUT: the one window is
// the page's canvas, with a WebGL context as the display mode asks; the
// display and the idle pass run in the frames the browser shows; the
// special keys, the window's size and the pop-up menus (which Emscripten's
// GLUT lacks) work as a desktop toolkit's. Emscripten's GLUT brings in the
// runtime's browser kit (full screen, pointer lock, image and audio
// decoders, a main loop of its own) and mouse, wheel and touch handlers
// the program does not use: much of the page's weight
// (docs/performance.md#the-web-page).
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
    },
    // Those the browser does nothing else with on this page: the function
    // keys (reload, full screen, its tools) stay the browser's too.
    cancelledKeys: {
      ArrowLeft: 1, ArrowUp: 1, ArrowRight: 1, ArrowDown: 1,
      PageUp: 1, PageDown: 1, Home: 1, End: 1, Insert: 1
    }
  },

  // The program gets the keys pressed while its window has focus, less
  // those that open its menu, and none that come with Ctrl, Alt or Meta
  // (the browser's shortcuts).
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
      var key = GLUT.specialKeys[event.key];
      if (!key || !GLUT.specialFunc) return;
      if (GLUT.cancelledKeys[event.key]) event.preventDefault();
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
  // the focus, as on a desktop, so that keys reach the program. 0 when the
  // browser makes no WebGL context (it tells the canvas why: page.js).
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
    Module['canvas'].focus({preventScroll: true});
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
  // it. By keyboard, as a menu button: Enter, Space, Down, the context
  // menu key or Shift+F10 on the canvas opens it at the canvas's corner,
  // with focus on its first entry; Up and Down (wrapping), Home, End and
  // an entry's first letter move; Enter or Space chooses; Escape and Tab
  // close it. Focus goes back to the canvas when it closes.
  // lightingMenuChosen(menu, value) runs the program's callback.
  $lightingMenus__deps: ['$lightingCall', 'glutPostRedisplay'],
  $lightingMenus: {
    byId: {},
    open: null,
    button: -1,  // the one a menu is attached to, by keyboard
    close: function() {
      var open = lightingMenus.open, canvas = Module['canvas'];
      if (!open) return;
      var focused = open.contains(document.activeElement);
      open.remove();
      lightingMenus.open = null;
      canvas.setAttribute('aria-expanded', 'false');
      canvas.removeAttribute('aria-controls');
      if (focused) canvas.focus();
      // The window shown again where the menu was, as a desktop's is
      // exposed: drawn anew, with what was chosen, even while paused.
      _glutPostRedisplay();
    },
    choose: function(id, entry) {
      lightingMenus.close();
      lightingCall(function() {
        _lightingMenuChosen(id, entry.value);
      });
    },
    // The menu attached to a button, if any.
    attachedTo: function(button) {
      for (var id in lightingMenus.byId)
        if (lightingMenus.byId[id].button === button) return +id;
      return 0;
    },
    openByKey: function(event) {
      var opens = event.key === 'Enter' || event.key === ' ' || event.key === 'ArrowDown' ||
                  event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
      var id = opens && !lightingMenus.open && lightingMenus.attachedTo(lightingMenus.button);
      if (!id) return false;
      event.preventDefault();
      var corner = Module['canvas'].getBoundingClientRect();
      lightingMenus.show(id, corner.left, corner.top);
      lightingMenus.open.firstChild.focus();
      return true;
    },
    // Keys while the menu has focus.
    onKey: function(event) {
      var menu = lightingMenus.open, items = Array.prototype.slice.call(menu.children);
      var at = items.indexOf(document.activeElement), key = event.key, to = -1;
      if (key === 'ArrowDown') to = (at + 1) % items.length;
      else if (key === 'ArrowUp') to = at < 0 ? items.length - 1 : (at + items.length - 1) % items.length;
      else if (key === 'Home') to = 0;
      else if (key === 'End') to = items.length - 1;
      else if (key === 'Tab') return lightingMenus.close();  // focus moves on
      else if (key === 'Escape') lightingMenus.close();
      else if ((key === 'Enter' || key === ' ') && at >= 0) items[at].click();
      else if (key.length === 1 && key !== ' ') {
        for (var step = 1; step <= items.length && to < 0; ++step) {
          var next = (at + step + items.length) % items.length;
          if (items[next].textContent.charAt(0).toLowerCase() === key.toLowerCase()) to = next;
        }
        if (to < 0) return;
      } else {
        return;
      }
      if (to >= 0) items[to].focus();
      event.preventDefault();
      event.stopPropagation();
    },
    show: function(id, x, y) {
      var canvas = Module['canvas'], menu = document.createElement('div');
      menu.className = 'glut-menu';
      menu.id = 'glut-menu-' + id;
      menu.setAttribute('role', 'menu');
      menu.tabIndex = -1;
      if (canvas.id) menu.setAttribute('aria-labelledby', canvas.id);
      lightingMenus.byId[id].entries.forEach(function(entry) {
        var item = document.createElement('div');
        item.className = 'glut-menu-entry';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.textContent = entry.label;
        item.addEventListener('click', function(event) {
          event.stopPropagation();
          lightingMenus.choose(id, entry);
        });
        // One entry lit: the pointer's, or the keyboard's.
        item.addEventListener('pointermove', function() {
          if (document.activeElement !== item) item.focus();
        });
        menu.appendChild(item);
      });
      menu.addEventListener('keydown', lightingMenus.onKey);
      menu.addEventListener('contextmenu', function(event) {
        event.preventDefault();
      });
      canvas.parentNode.appendChild(menu);  // in the window's landmark
      // Wholly inside the page: moved in from an edge it would cross, as
      // desktop toolkits move their menus in from the screen's.
      var page = document.documentElement, size = menu.getBoundingClientRect();
      menu.style.left = Math.max(0, Math.min(x, page.clientWidth - size.width)) + 'px';
      menu.style.top = Math.max(0, Math.min(y, page.clientHeight - size.height)) + 'px';
      lightingMenus.open = menu;
      canvas.setAttribute('aria-expanded', 'true');
      canvas.setAttribute('aria-controls', menu.id);
      menu.focus();
    }
  },

  // The toolkit's work in the frames the browser shows, in one animation
  // frame callback each: the idle pass, lightingIdle(), once a frame until
  // it returns 0, then the redisplay asked for (by the idle pass too), drawn
  // in the same frame. Emscripten's GLUT would draw it in an animation
  // frame of its own, the next.
  $lightingFrameLoop__deps: ['$lightingCall', '$GLUT'],
  $lightingFrameLoop: {
    idle: false,
    redisplay: false,
    requested: false,
    lost: false,  // the WebGL context, taken away: the animation pauses
    request: function() {
      if (lightingFrameLoop.requested || ABORT) return;
      lightingFrameLoop.requested = true;
      requestAnimationFrame(lightingFrameLoop.run);
    },
    idlePass: function() {
      lightingFrameLoop.idle = !!_lightingIdle();
    },
    run: function() {
      lightingFrameLoop.requested = false;
      if (lightingFrameLoop.lost) return;
      var turning = lightingFrameLoop.idle && !Module['paused'];
      if (turning) lightingCall(lightingFrameLoop.idlePass);
      if (lightingFrameLoop.redisplay && GLUT.displayFunc) {
        lightingFrameLoop.redisplay = false;
        lightingCall(GLUT.displayFunc);
      }
      if (turning || lightingFrameLoop.redisplay) lightingFrameLoop.request();
    }
  },

  // The idle pass once per frame the browser shows, unless the page has
  // paused it (Module.paused, then Module.pauseChanged). While the browser has
  // taken the WebGL context away (a GPU reset), the animation pauses; it
  // goes on from where it was when the context comes back (the GL layer
  // has built what it drew with anew by then). A context that does not
  // come back within lightingContextLoss.patience milliseconds is said to be
  // lost on the page. The GL layer (gles1/es2_web.cpp) hears the same
  // events to rebuild its GL objects: neither layer holds the other's
  // state, so each mends its own.
  $lightingContextLoss: {patience: 5000, heard: false},
  lightingRunEachFrame__deps: ['$lightingFrameLoop', '$lightingNotice', '$lightingContextLoss'],
  lightingRunEachFrame: function() {
    lightingFrameLoop.idle = true;
    lightingFrameLoop.request();
    Module['pauseChanged'] = lightingFrameLoop.request;
    var canvas = Module['canvas'];
    // Heard once, however often the idle pass starts again.
    if (!canvas || lightingContextLoss.heard) return;
    lightingContextLoss.heard = true;
    var giveUp = 0, said = false;
    canvas.addEventListener('webglcontextlost', function(event) {
      event.preventDefault();  // or the browser never gives it back
      lightingFrameLoop.lost = true;
      clearTimeout(giveUp);
      giveUp = setTimeout(function() {
        if (ABORT) return;
        said = true;
        lightingNotice('The picture is lost: the browser took WebGL away from this page ' +
                       '(its graphics were reset) and has not given it back. ' +
                       'Loading the page again may bring it back.', true);
      }, lightingContextLoss.patience);
    });
    canvas.addEventListener('webglcontextrestored', function() {
      lightingFrameLoop.lost = false;
      clearTimeout(giveUp);
      if (said && !ABORT) lightingNotice(null);
      said = false;
      // The picture as it was, then the animation from there.
      lightingFrameLoop.redisplay = true;
      lightingFrameLoop.request();
    });
  },

  glutPostRedisplay__deps: ['$lightingFrameLoop'],
  glutPostRedisplay: function() {
    lightingFrameLoop.redisplay = true;
    lightingFrameLoop.request();
  },

  // The toolkit's loop, with the first frame drawn at once, in the task
  // that starts the program, as a desktop toolkit draws a window when it is
  // first shown. Emscripten's GLUT would draw it in the next animation
  // frame, which the browser then holds back until the GPU has built the
  // first draw's pipeline (how long, and how often:
  // docs/performance.md#the-web-page);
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

  // GLUT's button numbers are the DOM's: left 0, middle 1, right 2. The
  // canvas becomes the menu's button; the keyboard opens the menu of the
  // first button given one.
  lightingMenuAttach__deps: ['$lightingMenus', '$lightingScript'],
  lightingMenuAttach: function(id, button) {
    var canvas = Module['canvas'];
    lightingMenus.byId[id].button = button;
    if (lightingMenus.button < 0) lightingMenus.button = button;
    if (lightingMenus.listening) return;
    lightingMenus.listening = true;
    lightingScript.ending.push(lightingMenus.close);
    canvas.setAttribute('role', 'button');
    canvas.setAttribute('aria-haspopup', 'menu');
    canvas.setAttribute('aria-expanded', 'false');
    document.addEventListener('pointerdown', function(event) {
      var open = lightingMenus.open;
      if (open && open.contains(event.target)) return;
      if (open) {
        lightingMenus.close();
      } else if (!ABORT && event.target === canvas) {
        var menuId = lightingMenus.attachedTo(event.button);
        if (menuId) lightingMenus.show(menuId, event.clientX, event.clientY);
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

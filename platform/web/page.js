// SPDX-License-Identifier: MIT
// The page's side of the web platform layer: what the program reads of the
// page (its address, its size) and the toolkit's pop-up menu, which
// Emscripten's GLUT does not have.
mergeInto(LibraryManager.library, {
  // The address of this script, read while it runs for the first time; and
  // the program's end. exit() keeps Emscripten's runtime alive for the
  // toolkit's callbacks and tells only Module.quit: here it also stops every
  // callback (ABORT, as when the runtime ends) and tells Module.onExit.
  $lightingScript__postset:
      'lightingScript.url = document.currentScript ? document.currentScript.src : location.href;' +
      'lightingScript.quit = quit_;' +
      'quit_ = function(status, toThrow) {' +
      '  if (!ABORT) {' +
      '    ABORT = true;' +
      '    if (Module["onExit"]) Module["onExit"](status);' +
      '  }' +
      '  lightingScript.quit(status, toThrow);' +
      '};',
  $lightingScript: {url: '', quit: null},

  // Runs a call into the program unless it has ended; exit() ends it by
  // throwing, which ends the call.
  $lightingCall: function(call) {
    if (ABORT) return;
    try {
      call();
    } catch (e) {
      if (!(e instanceof ExitStatus) && e !== 'unwind') throw e;
    }
  },

  // Writes a string's UTF-16 units to buffer (when it has room for them
  // all) and returns how many there are.
  $lightingWriteUtf16: function(text, buffer, capacity) {
    if (buffer && capacity >= text.length)
      for (var i = 0; i < text.length; ++i)
        HEAPU16[(buffer >> 1) + i] = text.charCodeAt(i);
    return text.length;
  },

  // A C string of UTF-8 (the page reads the heap itself: the runtime's own
  // string helpers differ between Emscripten releases).
  $lightingString: function(pointer) {
    var end = pointer;
    while (HEAPU8[end]) ++end;
    return new TextDecoder().decode(HEAPU8.subarray(pointer, end));
  },

  // The query string, '+' as a space and %-escapes decoded; as typed
  // when an escape is malformed.
  lightingPageCommandLine__deps: ['$lightingWriteUtf16'],
  lightingPageCommandLine: function(buffer, capacity) {
    var query = location.search.substring(1).replace(/\+/g, ' ');
    var text = query;
    try {
      text = decodeURIComponent(query);
    } catch (malformed) {
    }
    return lightingWriteUtf16(text, buffer, capacity);
  },

  // The path of the WebAssembly module beside this script (name.js loads
  // name.wasm), decoded.
  lightingModulePath__deps: ['$lightingScript', '$lightingWriteUtf16'],
  lightingModulePath: function(buffer, capacity) {
    var path = new URL(lightingScript.url.replace(/\.js$/, '.wasm'), location.href).pathname;
    try {
      path = decodeURIComponent(path);
    } catch (malformed) {
    }
    return lightingWriteUtf16(path, buffer, capacity);
  },

  lightingFocusPage: function() {
    window.focus();
    if (Module['canvas']) Module['canvas'].focus();
  },

  // The window the toolkit opens takes the whole page, and follows it.
  // Every program calls this first: it brings in lightingScript's quit hook.
  lightingFollowPageSize__deps: ['$lightingScript', 'glutInitWindowSize', 'glutReshapeWindow'],
  lightingFollowPageSize: function() {
    _glutInitWindowSize(window.innerWidth, window.innerHeight);
    window.addEventListener('resize', function() {
      if (!ABORT) _glutReshapeWindow(window.innerWidth, window.innerHeight);
    });
  },

  // Menus as the desktop toolkit draws them: a grey box of entries with its
  // corner at the pointer, opened by a press of the attached button on the
  // canvas, closed by a press anywhere else; a click on an entry chooses
  // it. lightingMenuChosen(menu, value) runs the program's callback.
  $lightingMenus__deps: ['$lightingCall'],
  $lightingMenus: {
    byId: {},
    open: null,
    close: function() {
      if (lightingMenus.open) lightingMenus.open.remove();
      lightingMenus.open = null;
    },
    show: function(id, x, y) {
      var menu = document.createElement('div');
      menu.className = 'glut-menu';
      menu.setAttribute('role', 'menu');
      menu.style.left = x + 'px';
      menu.style.top = y + 'px';
      lightingMenus.byId[id].entries.forEach(function(entry) {
        var item = document.createElement('div');
        item.className = 'glut-menu-entry';
        item.setAttribute('role', 'menuitem');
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
      lightingMenus.open = menu;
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
    request: function() {
      if (lightingFrame.requested || ABORT) return;
      lightingFrame.requested = true;
      requestAnimationFrame(lightingFrame.run);
    },
    run: function() {
      lightingFrame.requested = false;
      if (lightingFrame.idle)
        lightingCall(function() {
          lightingFrame.idle = !!_lightingIdle();
        });
      if (lightingFrame.redisplay && GLUT.displayFunc) {
        lightingFrame.redisplay = false;
        lightingCall(function() {
          {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
        });
      }
      if (lightingFrame.idle || lightingFrame.redisplay) lightingFrame.request();
    }
  },

  lightingRunEachFrame__deps: ['$lightingFrame'],
  lightingRunEachFrame: function() {
    lightingFrame.idle = true;
    lightingFrame.request();
  },

  glutPostRedisplay__deps: ['$lightingFrame'],
  glutPostRedisplay__sig: 'v',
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
  glutMainLoop__sig: 'v',
  glutMainLoop: function() {
    _glutReshapeWindow(Module['canvas'].width, Module['canvas'].height);
    if (GLUT.displayFunc) {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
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
  lightingMenuAttach__deps: ['$lightingMenus'],
  lightingMenuAttach: function(id, button) {
    var canvas = Module['canvas'];
    lightingMenus.byId[id].button = button;
    if (lightingMenus.listening) return;
    lightingMenus.listening = true;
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

// SPDX-License-Identifier: MIT
// The page's side of the web platform layer: what the program reads of the
// page (its address, its size) and the toolkit's pop-up menu, which
// Emscripten's GLUT does not have; and the program's pause and words when
// the browser takes WebGL away or has none.
mergeInto(LibraryManager.library, {
  // The address of this script, read while it runs for the first time; and
  // the program's end. exit() keeps Emscripten's runtime alive for the
  // toolkit's callbacks and tells only Module.quit: here it also stops every
  // callback (ABORT, as when the runtime ends), runs what the page does at
  // the end (lightingScript.ending: closing the menu) and tells
  // Module.onExit, unless the runtime has ended itself and told it already
  // (Emscripten 3.1.69 does when nothing keeps the runtime alive).
  $lightingScript__postset:
      'lightingScript.url = document.currentScript ? document.currentScript.src : location.href;' +
      'lightingScript.quit = quit_;' +
      'quit_ = function(status, toThrow) {' +
      '  var told = ABORT;' +
      '  if (!lightingScript.stopped) {' +
      '    lightingScript.stop();' +
      '    if (!told && Module["onExit"]) Module["onExit"](status);' +
      '  }' +
      '  lightingScript.quit(status, toThrow);' +
      '};',
  $lightingScript: {
    url: '',
    quit: null,
    ending: [],
    stopped: false,
    // No more callbacks into the program.
    stop: function() {
      lightingScript.stopped = true;
      ABORT = true;
      lightingScript.ending.forEach(function(end) {
        end();
      });
    },
  },

  // Words for the page to show (Module.onNotice, notices.js), with a way
  // to load it again when that may help; null takes them away.
  $lightingNotice: function(words, reloading) {
    if (Module['onNotice']) Module['onNotice'](words, reloading);
  },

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

  // The window the toolkit opens takes the whole page, and follows it,
  // with a pixel of its own for each of the device's (the page's style
  // keeps the canvas the page's size in CSS pixels). Every program calls
  // this first: it brings in lightingScript's quit hook, and stops the
  // program with words when the browser makes it no WebGL context.
  lightingFollowPageSize__deps: ['$lightingScript', '$lightingNotice', 'glutInitWindowSize',
                                 'glutReshapeWindow'],
  lightingFollowPageSize: function() {
    function devicePixels(cssPixels) {
      return Math.max(1, Math.round(cssPixels * (window.devicePixelRatio || 1)));
    }
    function follow() {
      if (!ABORT) _glutReshapeWindow(devicePixels(window.innerWidth), devicePixels(window.innerHeight));
    }
    _glutInitWindowSize(devicePixels(window.innerWidth), devicePixels(window.innerHeight));
    window.addEventListener('resize', follow);
    // A new ratio alone (a zoom, a window moved to another screen) is not
    // a resize in every browser.
    (function followRatio() {
      if (!window.matchMedia) return;
      var ratio = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      if (!ratio.addEventListener) return;
      ratio.addEventListener('change', function() {
        follow();
        followRatio();
      }, {once: true});
    })();
    var canvas = Module['canvas'];
    if (canvas)
      canvas.addEventListener('webglcontextcreationerror', function() {
        if (ABORT) return;
        lightingScript.stop();
        lightingNotice('This page draws with WebGL, which this browser does not give it ' +
                       '(WebGL is turned off, or not allowed on this computer\'s graphics).');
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
    run: function() {
      lightingFrame.requested = false;
      if (lightingFrame.lost) return;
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

// SPDX-License-Identifier: MIT
// The page's side of the web platform layer: what the program reads of the
// page (its address, its query string, its size), the program's end, and
// the words the page shows when the browser has no WebGL for it. The
// toolkit is glut.js.
mergeInto(LibraryManager.library, {
  // The address of this script, read while it runs for the first time; and
  // the program's end. exit() keeps Emscripten's runtime alive for the
  // toolkit's callbacks and tells only Module.quit: here it also stops every
  // callback (ABORT, as when the runtime ends), runs what the page does at
  // the end (lightingScript.ending: closing the menu) and tells
  // Module.onExit, unless the runtime has ended itself and told it already
  // (Emscripten 3.1.69 does when nothing keeps the runtime alive).
  $lightingScript__postset: 'lightingScript.start();',
  $lightingScript: {
    url: '',
    quit: null,
    ending: [],
    stopped: false,
    // Run by the postset above, as this script first runs.
    start: function() {
      lightingScript.url = document.currentScript ? document.currentScript.src : location.href;
      lightingScript.quit = quit_;
      quit_ = function(status, toThrow) {
        var told = ABORT;
        if (!lightingScript.stopped) {
          lightingScript.stop();
          if (!told && Module['onExit']) Module['onExit'](status);
        }
        lightingScript.quit(status, toThrow);
      };
    },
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

  // The window the toolkit opens takes the room the page leaves it (its
  // parent's content box), and follows it, with a pixel of its own for each
  // of the device's; it is never narrower than the handheld's 3:4 screen,
  // so a phone held upright shows the whole cube, the window centred on
  // the dark page (index.html's style). Every program calls this first: it
  // brings in lightingScript's quit hook, and stops the program with words
  // when the browser makes it no WebGL context.
  lightingFollowPageSize__deps: ['$lightingScript', '$lightingNotice', '$lightingCall', '$GL',
                                 'glutInitWindowSize', 'glutReshapeWindow'],
  lightingFollowPageSize: function() {
    var canvas = Module['canvas'];
    // The window's size in device pixels, its style set to show them 1:1.
    function windowSize() {
      var ratio = window.devicePixelRatio || 1, room = canvas.parentNode;
      var style = getComputedStyle(room);
      var width = room.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      var height = room.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      var size = [Math.max(1, Math.round(width * ratio)), Math.max(1, Math.round(height * ratio))];
      var tallest = Math.floor(size[0] * 4 / 3);
      // Centred on whole pixels, or the browser would blend its edges.
      if (size[1] > tallest) size[1] = tallest - (size[1] - tallest) % 2;
      canvas.style.width = size[0] / ratio + 'px';
      canvas.style.height = size[1] / ratio + 'px';
      return size;
    }
    function follow() {
      lightingCall(function() {
        var size = windowSize();
        _glutReshapeWindow(size[0], size[1]);
      });
    }
    var size = windowSize();
    _glutInitWindowSize(size[0], size[1]);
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
    // Only the program's own context failing stops it: a context another
    // script asks for later (a developer tool, an extension) fails too,
    // with the same event.
    canvas.addEventListener('webglcontextcreationerror', function() {
      if (ABORT || GL.currentContext) return;
      lightingScript.stop();
      lightingNotice('This page draws with WebGL, which this browser does not give it ' +
                     '(WebGL is turned off, or not allowed on this computer\'s graphics).');
    });
  },
});

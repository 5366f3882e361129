// SPDX-License-Identifier: MIT
// The program's end, and calls into the program until then. Emscripten's
// exit() keeps the runtime alive and tells only Module.quit: here it also
// stops every callback (ABORT, as when the runtime ends), runs what the
// page does at the end (lightingEnd.ending: closing the menu) and tells
// Module.onExit, unless the runtime has told it already (Emscripten 3.1.69
// does when nothing keeps it alive). The runtime's names used: docs/web.md.
mergeInto(LibraryManager.library, {
  $lightingEnd: {
    quit: null,
    ending: [],
    stopped: false,
    hook: function() {
      lightingEnd.quit = quit_;
      quit_ = function(status, toThrow) {
        var told = ABORT;
        if (!lightingEnd.stopped) {
          lightingEnd.stop();
          if (!told && Module['onExit']) Module['onExit'](status);
        }
        lightingEnd.quit(status, toThrow);
      };
    },
    // No more callbacks into the program.
    stop: function() {
      lightingEnd.stopped = true;
      ABORT = true;
      lightingEnd.ending.forEach(function(end) {
        end();
      });
    },
  },

  lightingHookProgramEnd__deps: ['$lightingEnd'],
  lightingHookProgramEnd: function() {
    lightingEnd.hook();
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
});

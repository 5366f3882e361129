// SPDX-License-Identifier: MIT
// The window's WebGL context taken away by the browser (a GPU reset) and
// given back: the frame loop pauses meanwhile and goes on from where it
// was, the picture drawn anew first. A context not given back within
// lightingContextLoss.patience milliseconds is said to be lost on the
// page. The GL layer (gles1/es2_web.cpp) hears the same events to rebuild
// its GL objects: each layer mends its own state.
mergeInto(LibraryManager.library, {
  $lightingContextLoss__deps: ['$lightingFrameLoop', '$lightingNotice'],
  $lightingContextLoss: {
    patience: 5000,
    listening: false,
    listen: function(canvas) {
      if (lightingContextLoss.listening) return;
      lightingContextLoss.listening = true;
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
        lightingFrameLoop.redisplay = true;
        lightingFrameLoop.request();
      });
    }
  },
});

// SPDX-License-Identifier: MIT
// The toolkit's work in the frames the browser shows, one animation frame
// callback each: the idle pass, lightingIdle(), once a frame until it
// returns 0 or the page pauses it (Module.paused, then Module.pauseChanged),
// then the redisplay asked for, drawn in the same frame. While the WebGL
// context is lost (glut_context_loss.js) nothing runs.
mergeInto(LibraryManager.library, {
  $lightingFrameLoop__deps: ['$lightingCall', '$GLUT'],
  $lightingFrameLoop: {
    idle: false,
    redisplay: false,
    requested: false,
    lost: false,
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

  lightingRunEachFrame__deps: ['$lightingFrameLoop'],
  lightingRunEachFrame: function() {
    lightingFrameLoop.idle = true;
    lightingFrameLoop.request();
    Module['pauseChanged'] = lightingFrameLoop.request;
  },

  glutPostRedisplay__deps: ['$lightingFrameLoop'],
  glutPostRedisplay: function() {
    lightingFrameLoop.redisplay = true;
    lightingFrameLoop.request();
  },
});

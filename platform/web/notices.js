// SPDX-License-Identifier: MIT
// What the page says when it cannot run the program, or can no longer draw
// it (Module.onNotice), in the box that says the program has ended. Runs
// before the program's script, and keeps it from running in a browser that
// runs no WebAssembly or has no WebGL.
(function() {
  var box = document.getElementById('ended');
  var text = document.getElementById('ended-text');
  var again = document.getElementById('start-again');
  var status = document.getElementById('ended-status');

  // words, and whether loading the page again may help; null hides them.
  // They hide the canvas, which a browser draws as it likes once its
  // context is lost for good (Chromium: white, with an icon).
  Module.onNotice = function(words, reloading) {
    box.style.background = words === null ? '' : '#000';
    if (words === null) {
      box.hidden = true;
      return;
    }
    text.textContent = words;
    status.hidden = true;
    again.hidden = !reloading;
    box.hidden = false;
  };

  var missing = null;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
    missing = 'This page runs its program as WebAssembly, which this browser does not run ' +
              '(WebAssembly is turned off, or the browser is too old for it).';
  else if (typeof WebGLRenderingContext === 'undefined')
    missing = 'This page draws with WebGL, which this browser does not have.';
  if (missing) {
    Module.onNotice(missing, false);
    // The rest of the page, the program's script with it, is not loaded.
    window.stop();
  }
})();

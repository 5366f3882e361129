// SPDX-License-Identifier: MIT
// The window the toolkit opens takes the room the page leaves it (its
// parent's content box), and follows it, with a pixel of its own for each
// of the device's; it is never narrower than the handheld's 3:4 screen,
// so a phone held upright shows the whole cube, the window centred on the
// dark page (index.html's style).
mergeInto(LibraryManager.library, {
  lightingFollowPageSize__deps: ['$lightingCall', 'glutInitWindowSize', 'glutReshapeWindow'],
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
      var ratio = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      if (!ratio.addEventListener) return;
      ratio.addEventListener('change', function() {
        follow();
        followRatio();
      }, {once: true});
    })();
  },
});

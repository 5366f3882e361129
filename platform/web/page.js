// SPDX-License-Identifier: MIT
// What the program reads of the page (its address, its query string) and
// the words the page shows (Module.onNotice, notices.js).
mergeInto(LibraryManager.library, {
  // The address of this script, read while it first runs.
  $lightingScript__postset: 'lightingScript.url = document.currentScript ? ' +
                            'document.currentScript.src : location.href;',
  $lightingScript: {url: ''},

  // Words for the page to show, with a way to load it again when that may
  // help; null takes them away.
  $lightingNotice: function(words, reloading) {
    if (Module['onNotice']) Module['onNotice'](words, reloading);
  },

  // Writes a string's UTF-16 units to buffer (when it has room for them
  // all) and returns how many there are.
  $lightingWriteUtf16: function(text, buffer, capacity) {
    if (buffer && capacity >= text.length)
      for (var i = 0; i < text.length; ++i)
        HEAPU16[(buffer >> 1) + i] = text.charCodeAt(i);
    return text.length;
  },

  // A C string of UTF-8 (read here: the runtime's own string helpers
  // differ between Emscripten releases).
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
});

// SPDX-License-Identifier: MIT
// The toolkit's pop-up menus (glut_menu.cpp keeps them) as a desktop
// toolkit draws them: a grey box of entries with its corner at the
// pointer, opened by a press of the attached button on the canvas, closed
// by a press anywhere else; a click on an entry chooses it. To the
// keyboard and screen readers the canvas is a menu button (WAI-ARIA):
// Enter, Space, Down, the context menu key or Shift+F10 open the menu at
// the canvas's corner on its first entry; Up and Down (wrapping), Home,
// End and an entry's first letter move; Enter or Space chooses; Escape and
// Tab close it, and focus goes back to the canvas.
// lightingMenuChosen(menu, value) runs the program's callback.
mergeInto(LibraryManager.library, {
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
      // Drawn anew where the menu was, as a desktop exposes a window, with
      // what was chosen, even while paused.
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
  lightingMenuAttach__deps: ['$lightingMenus', '$lightingEnd'],
  lightingMenuAttach: function(id, button) {
    var canvas = Module['canvas'];
    lightingMenus.byId[id].button = button;
    if (lightingMenus.button < 0) lightingMenus.button = button;
    if (lightingMenus.listening) return;
    lightingMenus.listening = true;
    lightingEnd.ending.push(lightingMenus.close);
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

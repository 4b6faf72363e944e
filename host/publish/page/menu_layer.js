// The page's layer over every menu on it: the toggle button becomes a disclosure button that
// names what it controls and says whether the wheel is open, and the menu works from the
// keyboard. The menu's own script still opens and closes the wheel by toggling the class
// "open"; this layer follows that class and toggles it the same way.
(function () {
  'use strict';

  function layMenu(wrapper) {
    var menu = wrapper.firstElementChild;
    var wheel = menu && document.getElementById(menu.id + '-menu');
    var toggle = menu && document.getElementById(menu.id + '-button');
    if (!wheel || !toggle)
      return;

    function isOpen() { return menu.classList.contains('open'); }
    function items() { return Array.prototype.slice.call(wheel.querySelectorAll('a.menu-item')); }
    function close() { menu.classList.remove('open'); }
    function announce() { toggle.setAttribute('aria-expanded', isOpen() ? 'true' : 'false'); }

    toggle.setAttribute('role', 'button');
    toggle.setAttribute('aria-controls', wheel.id);
    toggle.setAttribute('aria-label', wrapper.getAttribute('data-menu-label'));
    // The icons are pictures of what the links say: a font icon's text is a private-use
    // character, which would otherwise be the link's name in place of its title.
    Array.prototype.forEach.call(menu.querySelectorAll('a > i, a > svg'), function (icon) {
      icon.setAttribute('aria-hidden', 'true');
    });
    announce();
    // Whoever toggles the class, the button says so, and the wheel is placed or put back.
    new MutationObserver(function () {
      announce();
      if (isOpen())
        opened();
      else
        putBackWhenClosed();
    }).observe(menu, { attributes: true, attributeFilter: ['class'] });

    // The open wheel stays inside the window. The wheel's square (the menu element, which
    // the module centres on the wrapper) is moved inward as far as needed before the first
    // frame of the opening, so the wheel grows where it stays; the button is moved back by as
    // much and stays where it was. The whole wheel is kept in view where the window is wide
    // enough for it, else its items are (with room for their focus ring), else they are
    // centred. Closed, both go back, and the wrapper clips the hidden square again (the page
    // stylesheet), so that the closed menu adds no room to scroll.
    var shift = { x: 0, y: 0 };
    var RING = 4;

    // How far to move a span that fits the window so that it lies inside it.
    function offset(lo, hi, size) {
      return lo < 0 ? -lo : hi > size ? size - hi : 0;
    }

    function axis(centre, half, itemsLo, itemsHi, size) {
      if (2 * half <= size)
        return offset(centre - half, centre + half, size);
      var lo = centre + itemsLo - RING, hi = centre + itemsHi + RING;
      if (hi - lo > size)
        return (size - lo - hi) / 2;
      // A wheel wider than the window: what lies beyond its far edge would widen the page,
      // what lies before its near edge would not, so the far edges meet, as long as every item
      // stays on screen.
      return Math.max(size - centre - half, -lo);
    }

    function move(x, y) {
      shift = { x: x, y: y };
      menu.style.left = x || y ? 'calc(50% + ' + x + 'px)' : '';
      menu.style.top = x || y ? 'calc(50% + ' + y + 'px)' : '';
      // The button's own transition would make it slide: it moves at once.
      toggle.style.transition = 'none';
      // A translation, not a change of its insets, so that its margins stay inside the square.
      toggle.style.translate = x || y ? -x + 'px ' + -y + 'px' : '';
      window.getComputedStyle(toggle).translate; // in effect before the transition is back
      toggle.style.transition = '';
    }

    function keepInView() {
      wrapper.style.overflow = 'visible';
      // The wheel turns and grows about its centre, so its box's centre is where it is laid.
      var box = wheel.getBoundingClientRect();
      var cx = (box.left + box.right) / 2 - shift.x, cy = (box.top + box.bottom) / 2 - shift.y;
      var w = wheel.offsetWidth, h = wheel.offsetHeight;
      var lo = { x: Infinity, y: Infinity }, hi = { x: -Infinity, y: -Infinity };
      items().forEach(function (a) {
        var x = wheel.clientLeft + a.offsetLeft - w / 2, y = wheel.clientTop + a.offsetTop - h / 2;
        lo = { x: Math.min(lo.x, x), y: Math.min(lo.y, y) };
        hi = { x: Math.max(hi.x, x + a.offsetWidth), y: Math.max(hi.y, y + a.offsetHeight) };
      });
      if (lo.x > hi.x)
        lo = hi = { x: 0, y: 0 };
      var view = document.documentElement;
      move(Math.round(axis(cx, w / 2, lo.x, hi.x, view.clientWidth)),
           Math.round(axis(cy, h / 2, lo.y, hi.y, view.clientHeight)));
    }

    // Calls then once the wheel's transitions have run their course (at once under reduced
    // motion, or where the browser cannot tell).
    function afterTransitions(then) {
      var running = wheel.getAnimations ? wheel.getAnimations() : [];
      if (!running.length)
        return then();
      var again = function () { afterTransitions(then); };
      Promise.all(running.map(function (a) { return a.finished; })).then(again, again);
    }

    function opened() {
      keepInView();
      // Firefox goes on counting the room the wheel took while it turned as room to scroll
      // until the wheel is laid out again; a change that leaves its size as it is does that.
      afterTransitions(function () {
        if (!isOpen())
          return;
        wheel.style.minWidth = '0px';
        wheel.getBoundingClientRect();
        wheel.style.minWidth = '';
      });
    }

    function putBackWhenClosed() {
      afterTransitions(function () {
        if (isOpen())
          return;
        move(0, 0);
        wrapper.style.overflow = '';
      });
    }

    window.addEventListener('resize', function () {
      if (isOpen())
        keepInView();
    });

    // The wheel becomes visible with the first frame of its opening; only then can an item
    // take the focus.
    function focusFirstItem() {
      var frames = 0;
      (function attempt() {
        var first = items()[0];
        if (!first || !isOpen())
          return;
        first.focus();
        if (document.activeElement !== first && ++frames < 60)
          window.requestAnimationFrame(attempt);
      })();
    }

    // Bound after the menu's own click handler, so the class has changed when this runs.
    toggle.addEventListener('click', function () {
      if (isOpen())
        focusFirstItem();
    });
    toggle.addEventListener('keydown', function (e) {
      if (e.key === ' ') {
        e.preventDefault(); // no scrolling; Enter activates the link by itself
        if (!e.repeat)
          toggle.click();
      } else if (e.key === 'Escape' && isOpen()) {
        e.preventDefault();
        close();
      } else if (e.key === 'Tab' && !e.shiftKey && isOpen() && items().length) {
        // The items come before the button in the page's order; they are the wheel the
        // button opened, so Tab goes on into them.
        e.preventDefault();
        items()[0].focus();
      }
    });

    // Items in wheel order: clockwise from the top, as the stylesheet places them.
    wheel.addEventListener('keydown', function (e) {
      var list = items();
      var at = list.indexOf(document.activeElement);
      if (at < 0)
        return;
      var to;
      switch (e.key) {
        case 'ArrowRight':
        case 'ArrowDown':
          to = (at + 1) % list.length;
          break;
        case 'ArrowLeft':
        case 'ArrowUp':
          to = (at + list.length - 1) % list.length;
          break;
        case 'Home':
          to = 0;
          break;
        case 'End':
          to = list.length - 1;
          break;
        case 'Escape':
          e.preventDefault();
          close();
          toggle.focus();
          return;
        case 'Tab':
          if (e.shiftKey && at === 0) {
            // Back to the button that opened the wheel, which stays open.
            e.preventDefault();
            toggle.focus();
          } else if (!e.shiftKey && at === list.length - 1) {
            // The focus goes on to the button, next in the page's order, and the wheel
            // closes behind it.
            close();
          }
          return;
        default:
          return;
      }
      e.preventDefault();
      list[to].focus();
    });

    // A click or tap outside the menu, or the focus going to another control, closes it.
    document.addEventListener('click', function (e) {
      if (isOpen() && !menu.contains(e.target))
        close();
    });
    menu.addEventListener('focusout', function (e) {
      if (isOpen() && e.relatedTarget && !menu.contains(e.relatedTarget))
        close();
    });
  }

  // After the menus' own ready scripts, which were registered first.
  $(function () {
    $('[data-menu-label]').each(function () { layMenu(this); });
  });
})();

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
    announce();
    // Whoever toggles the class, the button says so.
    new MutationObserver(announce).observe(menu, { attributes: true, attributeFilter: ['class'] });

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

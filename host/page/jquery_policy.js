// jQuery 1.12 finds out whether the browser fires focusin by setting an inline event handler
// attribute on a test element, which a page under a Content-Security-Policy refuses and reports
// as a violation. It asks only when the window has no onfocusin property; every browser that
// runs this page fires focusin, so the answer is given before jQuery asks.
if (!('onfocusin' in window))
  window.onfocusin = null;

// The wheel on small and crowded screens: the open wheel moved inward so that every item is on
// screen, growing where it stays, and the closed menu adding no room to scroll.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';

import { inEveryBrowser } from './browsers.mjs';
import { defaultSettings, openSite, publishProject, qnhost, tempFolder } from './site_helpers.mjs';

// Waits until the wheel is fully open or fully closed.
function settled(page, open) {
  return page.waitForFunction((open) => {
    const s = getComputedStyle(document.getElementById('Velquor1-menu'));
    return open ? s.opacity === '1' && s.transform === 'matrix(1, 0, 0, 1, 0, 0)'
      : s.opacity === '0' && s.visibility === 'hidden';
  }, open, { timeout: 3000 });
}

const scrollRoom = (page) => page.evaluate(() => {
  const root = document.documentElement;
  return { x: root.scrollWidth - root.clientWidth, y: root.scrollHeight - root.clientHeight };
});

const boxOf = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
});

// Opens the wheel and checks it from its first frame to its last: it grows about the centre
// where it ends, every item ends on screen, and the button does not move.
async function openAndCheck(page, viewport, what) {
  const button = await boxOf(page, '#Velquor1-button');
  const firstCentre = await page.evaluate(() => new Promise((resolve) => {
    document.getElementById('Velquor1-button').click();
    requestAnimationFrame(() => {
      const r = document.getElementById('Velquor1-menu').getBoundingClientRect();
      resolve({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 });
    });
  }));
  await settled(page, true);
  const wheel = await boxOf(page, '#Velquor1-menu');
  assert.ok(Math.abs(firstCentre.x - (wheel.left + wheel.right) / 2) < 1
    && Math.abs(firstCentre.y - (wheel.top + wheel.bottom) / 2) < 1, `${what}: grows from ${JSON.stringify(firstCentre)}`);
  const items = await page.$$eval('#Velquor1-menu a', (l) => l.map((a) => a.getBoundingClientRect().toJSON()));
  for (const b of items) {
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= viewport.width && b.bottom <= viewport.height,
      `${what}: an item at ${JSON.stringify(b)}`);
  }
  assert.deepEqual(await boxOf(page, '#Velquor1-button'), button, `${what}: the button stays`);
  return wheel;
}

inEveryBrowser((browser) => {
  describe('the wheel near the edges of the window', () => {
    for (const [what, viewport, rect, options] of [
      ['a phone, the object at 0,0', { width: 375, height: 667 }, [0, 0, 60, 60], {}],
      ['a phone under reduced motion', { width: 375, height: 667 }, [0, 0, 60, 60], { reducedMotion: 'reduce' }],
      ['a desktop window, the object at x = 950', { width: 1024, height: 768 }, [950, 300, 1010, 360], {}],
    ]) {
      test(`${what}: the open wheel lies inside it, the closed one adds no room to scroll`, async () => {
        const { site } = publishProject(tempFolder('in-view'), defaultSettings(), { rect });
        const { page, close } = await openSite(browser, site, { viewport, ...options });
        try {
          assert.deepEqual(await scrollRoom(page), { x: 0, y: 0 }, 'closed');
          const button = await boxOf(page, '#Velquor1-button');
          const wheel = await openAndCheck(page, viewport, what);
          // The whole wheel fits these windows.
          assert.ok(wheel.left >= 0 && wheel.top >= 0 && wheel.right <= viewport.width && wheel.bottom <= viewport.height,
            JSON.stringify(wheel));
          await page.waitForFunction(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth
            && document.documentElement.scrollHeight <= document.documentElement.clientHeight, null, { timeout: 1000 })
            .catch(async () => assert.fail(`open: ${JSON.stringify(await scrollRoom(page))} px to scroll`));

          await page.click('#Velquor1-button');
          await settled(page, false);
          await page.waitForFunction(() => document.getElementById('Velquor1').style.left === '', null, { timeout: 3000 });
          assert.deepEqual(await scrollRoom(page), { x: 0, y: 0 }, 'closed again');
          assert.deepEqual(await boxOf(page, '#Velquor1-button'), button);
          // Opened again, it is placed the same way.
          assert.deepEqual(await openAndCheck(page, viewport, `${what}, again`), wheel);
        } finally {
          await close();
        }
      });
    }
  });

  test('the closed menu\'s clip keeps a breakpoint\'s button larger than the object whole', async () => {
    // A 60 x 40 object whose button is 90 px below 768 px.
    const { site } = publishProject(tempFolder('clip'), { ...defaultSettings(), breakpoints: { '-1': '24|356|32', 0: '24|300|32' } },
      { rect: [100, 100, 160, 140], breakpoints: [{ id: 0, maxWidth: 768, buttonSize: 90 }] });
    const { page, close } = await openSite(browser, site, { viewport: { width: 600, height: 600 } });
    try {
      const b = await boxOf(page, '#Velquor1-button');
      assert.deepEqual([b.right - b.left, b.bottom - b.top], [90, 90]);
      const cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
      const hits = await page.evaluate((points) => points.map(([x, y]) => document.elementFromPoint(x, y)?.id),
        [[b.left + 2, cy], [b.right - 2, cy], [cx, b.top + 2], [cx, b.bottom - 2]]);
      assert.deepEqual(hits, Array(4).fill('Velquor1-button'));
    } finally {
      await close();
    }
  });

  test('a new project\'s page reflows to 320 px: no sideways scrolling, every item on screen', async () => {
    const folder = tempFolder('reflow');
    const project = path.join(folder, 'new.qnp');
    qnhost(['new', project]);
    qnhost(['publish', project, '--out', path.join(folder, 'site')]);
    const viewport = { width: 320, height: 568 };
    const { page, close } = await openSite(browser, path.join(folder, 'site'), { viewport });
    try {
      assert.equal((await scrollRoom(page)).x, 0);
      // The wheel (356 px) is wider than the window: its disc reaches past the left edge, where
      // it adds no room to scroll, rather than past the right one.
      await openAndCheck(page, viewport, '320 px');
      await page.waitForFunction(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth,
        null, { timeout: 1000 }).catch(async () => assert.fail(`open: ${JSON.stringify(await scrollRoom(page))}`));
      await page.keyboard.press('Escape');
      await settled(page, false);
      await page.waitForFunction(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth,
        null, { timeout: 3000 });
    } finally {
      await close();
    }
  });
});

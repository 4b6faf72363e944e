// The menu's icons as every visitor meets them: links named by their items in the browser's
// accessibility tree, sizes that follow the breakpoints, inline SVG centred in its link, and
// ink in every icon when the system's colours replace the page's.
import assert from 'node:assert/strict';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { inEveryBrowser } from './browsers.mjs';
import { defaultSettings, inkIn, openSite, publishProject, qnhost, tempFolder } from './site_helpers.mjs';

const FONTS = path.resolve('assets/icon-fonts');

// A menu of each kind of icon, published once for the whole file.
const KINDS = {
  'Font Awesome': () => ({ settings: defaultSettings() }),
  'Material Icons': () => ({
    settings: {
      ...defaultSettings(), iconFontName: 'Material Icons', buttonIcon: 'menu',
      items: [{ text: 'Alarm', icon: 'alarm' }, { text: 'Home', icon: 'home' }, { text: 'Mail', icon: 'mail' }],
    },
  }),
  'inline SVG': () => ({ settings: { ...defaultSettings(), inlineSvgIcons: 1 } }),
  'a library added by qnhost font add': (folder) => {
    const library = path.join(folder, 'library');
    qnhost(['font', 'add', path.join(FONTS, 'bootstrap-icons/fonts/bootstrap-icons.woff2'),
      '--map', path.join(FONTS, 'bootstrap-icons/bootstrap-icons.json'), '--font-library', library]);
    return {
      settings: {
        ...defaultSettings(), iconFontName: 'bootstrap-icons', buttonIcon: 'list',
        items: [{ text: 'Alarm', icon: 'alarm' }, { text: 'House', icon: 'house' }, { text: 'Star', icon: 'star' }],
      },
      args: ['--font-library', library],
    };
  },
};

// Below 768 px wide: items 16, wheel 220, button icon 20, the button 40.
const BREAKPOINT = { '-1': '24|356|32', 0: '16|220|20' };

const sites = {};
before(() => {
  for (const [kind, make] of Object.entries(KINDS)) {
    const folder = tempFolder('icons');
    const { settings, args = [] } = make(folder);
    sites[kind] = publishProject(folder, { ...settings, breakpoints: BREAKPOINT }, {
      breakpoints: [{ id: 0, maxWidth: 768, buttonSize: 40 }], args,
    }).site;
  }
});

// Opens the wheel and waits until it has finished turning in.
async function openWheel(page) {
  await page.click('#Velquor1-button');
  await page.waitForFunction(() => {
    const s = getComputedStyle(document.getElementById('Velquor1-menu'));
    return s.opacity === '1' && s.transform === 'matrix(1, 0, 0, 1, 0, 0)';
  }, null, { timeout: 3000 });
}

// Every icon with its link: the items in order, then the button.
const icons = (page) => page.$$eval('#Velquor1 a', (links) => links.map((a) => {
  const icon = a.querySelector('i, svg');
  const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
  return {
    title: a.getAttribute('title'), link: box(a), icon: box(icon), fontSize: getComputedStyle(icon).fontSize,
    svg: icon.localName === 'svg',
  };
}));

inEveryBrowser((browser) => {
  describe('accessible names', () => {
    for (const kind of Object.keys(KINDS)) {
      test(`${kind}: each link is named by its item, the toggle by its label`, async () => {
        const site = openSite(browser, sites[kind]);
        const { page, named, close } = await site;
        try {
          await openWheel(page);
          const titles = await page.$$eval('#Velquor1-menu a', (l) => l.map((a) => a.title));
          assert.ok(titles.length >= 3);
          for (const title of titles) assert.deepEqual(await named('link', title), [title], title);
          assert.deepEqual(await named('button', 'Menu'), ['Velquor1-button']);
        } finally {
          await close();
        }
      });
    }
  });

  describe('icon sizes', () => {
    for (const kind of Object.keys(KINDS)) {
      test(`${kind}: the icons take the sizes of the breakpoint below it and the menu's own above it`, async () => {
        for (const [width, item, button] of [[1024, 24, 32], [600, 16, 20]]) {
          const { page, close } = await openSite(browser, sites[kind], { viewport: { width, height: 700 } });
          try {
            await openWheel(page);
            const all = await icons(page);
            all.forEach((i, k) => {
              const size = k < all.length - 1 ? item : button;
              const where = `${width} px, icon ${k}: ${JSON.stringify(i)}`;
              if (i.svg) {
                assert.ok(Math.abs(i.icon.width - size) < 0.01 && Math.abs(i.icon.height - size) < 0.01, where);
              } else {
                // A font icon is as wide as its glyph; the button's is given the size.
                assert.equal(i.fontSize, `${size}px`, where);
                if (k === all.length - 1) assert.ok(Math.abs(i.icon.width - size) < 0.5, where);
              }
            });
          } finally {
            await close();
          }
        }
      });
    }
  });

  test('inline SVG icons sit centred in their links, within half a pixel, at every size', async () => {
    for (const width of [1024, 600]) {
      const { page, close } = await openSite(browser, sites['inline SVG'], { viewport: { width, height: 700 } });
      try {
        await openWheel(page);
        for (const i of await icons(page)) {
          const dx = i.icon.x + i.icon.width / 2 - (i.link.x + i.link.width / 2);
          const dy = i.icon.y + i.icon.height / 2 - (i.link.y + i.link.height / 2);
          assert.ok(Math.abs(dx) <= 0.5 && Math.abs(dy) <= 0.5, `${width} px, ${i.title ?? 'button'}: ${dx}, ${dy}`);
        }
      } finally {
        await close();
      }
    }
  });

  describe('forced colours', () => {
    for (const kind of Object.keys(KINDS)) {
      test(`${kind}: every icon keeps its ink`, async () => {
        const { page, close } = await openSite(browser, sites[kind], { forcedColors: 'active' });
        try {
          assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches));
          await openWheel(page);
          await page.mouse.move(1000, 700);
          for (const i of await icons(page)) {
            const ink = await inkIn(page, i.icon);
            assert.ok(ink >= 20, `${i.title ?? 'button'}: ${ink} pixels of ink`);
          }
        } finally {
          await close();
        }
      });
    }
  });
});

// Icon fonts as they ship, added with qnhost font add, on a published page in every browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { inEveryBrowser } from './browsers.mjs';
import {
  defaultSettings, inkInFamily, openSite, publishProject, qnhost, tempFolder,
} from './site_helpers.mjs';

const FONTS = path.resolve('assets/icon-fonts');

inEveryBrowser((browser) => {
  // Each library as its package ships it, with icons whose code points the page must draw.
  const LIBRARIES = [
    {
      name: 'Material Design Icons', font: 'mdi/fonts/materialdesignicons-webfont.woff2',
      names: ['--css', 'mdi/css/materialdesignicons.css'], fontFile: 'materialdesignicons-webfont.woff2',
      icons: { home: 0xF02DC, account: 0xF0004, star: 0xF04CE }, button: ['menu', 0xF035C],
    },
    {
      name: 'bootstrap-icons', font: 'bootstrap-icons/fonts/bootstrap-icons.woff2',
      names: ['--map', 'bootstrap-icons/bootstrap-icons.json'], fontFile: 'bootstrap-icons.woff2',
      icons: { alarm: 0xF102, house: 0xF425, star: 0xF588 }, button: ['list', 0xF479],
    },
    {
      // CFF outlines, copied as they ship, under a name of its own: the module's Font Awesome
      // goes by its family name
      name: 'FA', font: 'font-awesome/fonts/FontAwesome.otf',
      names: ['--css', 'font-awesome/css/font-awesome.css', '--name', 'FA'], fontFile: 'FontAwesome.woff2',
      icons: { home: 0xF015, envelope: 0xF0E0, star: 0xF005 }, button: ['bars', 0xF0C9],
    },
  ];

  describe('a library made by qnhost font add', () => {
    for (const lib of LIBRARIES) {
      test(`${lib.name}: the published page draws its icons in its font`, async () => {
        const folder = tempFolder('font-add');
        const library = path.join(folder, 'library');
        qnhost(['font', 'add', path.join(FONTS, lib.font), lib.names[0], path.join(FONTS, lib.names[1]),
          ...lib.names.slice(2), '--font-library', library]);
        const s = defaultSettings();
        s.iconFontName = lib.name;
        s.items = Object.keys(lib.icons).map((icon) => ({ text: icon, icon }));
        s.buttonIcon = lib.button[0];
        const { site } = publishProject(folder, s, { args: ['--font-library', library] });
        assert.ok(fs.existsSync(path.join(site, lib.fontFile)));

        const { page, close } = await openSite(browser, site);
        try {
          await page.click('#Velquor1-button');
          const fonts = await page.evaluate(() => [...document.fonts].map((f) => ({ family: f.family, status: f.status })));
          assert.ok(fonts.some((f) => f.family.replace(/["']/g, '') === lib.name && f.status === 'loaded'),
            JSON.stringify(fonts));
          const contents = await page.$$eval('#Velquor1 i', (list) => list.map((i) => getComputedStyle(i, '::before').content));
          const codes = [...Object.values(lib.icons), lib.button[1]];
          assert.deepEqual(contents, codes.map((c) => JSON.stringify(String.fromCodePoint(c))));
          for (const code of codes) {
            const drawn = await inkInFamily(page, lib.name, String.fromCodePoint(code));
            assert.ok(drawn.ink > 50 && drawn.differs, `U+${code.toString(16)}: ${JSON.stringify(drawn)}`);
          }
        } finally {
          await close();
        }
      });
    }

    test('with inline SVG the icons beyond U+FFFF are shapes too', async () => {
      const folder = tempFolder('font-add-svg');
      const library = path.join(folder, 'library');
      const [lib] = LIBRARIES;
      qnhost(['font', 'add', path.join(FONTS, lib.font), lib.names[0], path.join(FONTS, lib.names[1]),
        '--font-library', library]);
      const s = defaultSettings();
      s.iconFontName = lib.name;
      s.inlineSvgIcons = 1;
      s.items = Object.keys(lib.icons).map((icon) => ({ text: icon, icon }));
      s.buttonIcon = lib.button[0];
      const { site } = publishProject(folder, s, { args: ['--font-library', library] });
      const { page, close } = await openSite(browser, site);
      try {
        await page.click('#Velquor1-button');
        const boxes = await page.$$eval('#Velquor1 a svg path', (paths) => paths.map((p) => {
          const b = p.getBBox();
          return { width: b.width, height: b.height, d: p.getAttribute('d') };
        }));
        assert.equal(boxes.length, 4);
        for (const b of boxes) assert.ok(b.width > 100 && b.height > 100, JSON.stringify(b).slice(0, 200));
        assert.equal(new Set(boxes.map((b) => b.d)).size, 4);
      } finally {
        await close();
      }
    });
  });
});

// Pages that qnhost publishes, and how they work in every browser.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { inEveryBrowser } from './browsers.mjs';
import {
  defaultSettings, inkInFamily, openSite as openSiteIn, pageStylesheet, publishProject, qnhost, qnhostResult,
  tempFolder,
} from './site_helpers.mjs';

const wheelState = (page) => page.$eval('#Velquor1-menu', (el) => {
  const s = getComputedStyle(el);
  return { opacity: s.opacity, transform: s.transform };
});

// Clicks the toggle button and waits until the wheel has finished its transition.
async function toggle(page, opening) {
  await page.click('#Velquor1-button');
  await page.waitForFunction((open) => {
    const s = getComputedStyle(document.getElementById('Velquor1-menu'));
    return open ? s.opacity === '1' && s.transform === 'matrix(1, 0, 0, 1, 0, 0)' : s.opacity === '0';
  }, opening, { timeout: 3000 });
}

// Where item k of n sits, in per cent of the wheel box.
function itemPosition(k, n) {
  const theta = -Math.PI / 2 - (k * (1 / n)) * 2 * Math.PI;
  return { left: 50 - 35 * Math.cos(theta), top: 35 * Math.sin(theta) + 50 };
}

async function linkCentres(page) {
  return page.$$eval('#Velquor1-menu a.menu-item', (links) => links.map((a) => {
    const r = a.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, width: r.width };
  }));
}

describe('the published files', () => {
  test('publishes the page and the files it needs, the page holding no script and one stylesheet that its policy names', () => {
    const site = publishProject(tempFolder('default'), defaultSettings()).site;
    assert.deepEqual(fs.readdirSync(site).sort(), ['fontawesome-webfont.woff2', 'index.html', 'index.js',
      'jquery-3.7.1.min.js', 'jquery.LICENSE.txt']);
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const css = pageStylesheet(site);
    const js = fs.readFileSync(path.join(site, 'index.js'), 'utf8');
    for (const text of [html, js]) assert.ok(!text.includes('$ID$') && !text.includes('$HEIGHT$'));
    // The stylesheet is allowed by its hash, as the browser hashes it (line ends made LF).
    const hash = crypto.createHash('sha256').update(css.replace(/\r\n/g, '\n')).digest('base64');
    assert.ok(html.startsWith('<!DOCTYPE html>\r\n<html lang="en">\r\n<head>\r\n<meta charset="utf-8">\r\n' +
      `<meta http-equiv="Content-Security-Policy" content="default-src 'self'; style-src 'self' 'sha256-${hash}'">\r\n` +
      '<meta name="viewport" content="width=device-width, initial-scale=1">\r\n<title>site</title>\r\n<style>\r\n'), html);
    assert.doesNotMatch(html.replace(css, ''), /style=|<script>|<script(?![^>]*\bsrc=)|\son\w+=|<link/i);
    // jQuery, then the page's own script, both deferred so that neither holds up the first paint.
    assert.deepEqual([...html.matchAll(/<script src="([^"]+)" defer><\/script>/g)].map((m) => m[1]),
      ['jquery-3.7.1.min.js', 'index.js']);
    assert.deepEqual([...html.matchAll(/<script/g)].length, 2);
    // Font Awesome's face and the rules of the nine icons the menu shows, and no other.
    assert.ok(css.startsWith('\r\n@font-face\r\n{\r\n   font-family: "FontAwesome";\r\n' +
      '   src: url("fontawesome-webfont.woff2") format("woff2");\r\n}\r\n.fa{display:inline-block;'), css);
    assert.deepEqual([...css.matchAll(/^\.fa-([a-z-]+):before\{content:"\\f[0-9a-f]{3}"\}\r$/gm)].map((m) => m[1]).sort(),
      ['envelope', 'facebook', 'instagram', 'linkedin', 'th', 'twitter', 'vimeo', 'whatsapp', 'youtube']);
    assert.equal([...css.matchAll(/\.fa[-{.]/g)].length, 10);
    assert.ok(css.includes('#qn_Velquor1\r\n{\r\n   position: absolute;\r\n   left: 100px;\r\n   top: 100px;\r\n' +
      '   width: 60px;\r\n   height: 60px;\r\n}\r\n'));
    assert.match(css, /width: 60px;/);
    assert.ok(js.startsWith("$(document).ready(function()\r\n{\r\n   $('#Velquor1-button').on('click'"));
  });

  test('a jQuery of one\'s own is published under its own name', () => {
    const folder = tempFolder('own-jquery');
    const own = path.join(folder, 'jquery.custom.js');
    fs.copyFileSync(path.resolve('node_modules/jquery/dist/jquery.js'), own);
    const { site } = publishProject(folder, defaultSettings(), { args: ['--jquery', own] });
    assert.ok(fs.readFileSync(path.join(site, 'jquery.custom.js')).equals(fs.readFileSync(own)));
    assert.ok(!fs.existsSync(path.join(site, 'jquery-3.7.1.min.js')) && !fs.existsSync(path.join(site, 'jquery.LICENSE.txt')));
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    assert.deepEqual([...html.matchAll(/<script src="([^"]+)" defer>/g)].map((m) => m[1]), ['jquery.custom.js', 'index.js']);
    const r = qnhostResult(['publish', path.join(folder, 'site.qnp'), '--out', path.join(folder, 'x'), '--jquery',
      path.join(folder, 'index.js')]);
    assert.equal(r.status, 1);
    assert.match(r.stderr, /jQuery cannot be published under the name "index.js"/);
  });

  test('twice into the same folder gives the same files', () => {
    const folder = tempFolder('twice');
    const s = defaultSettings();
    const { project, site } = publishProject(folder, s);
    const snapshot = () => Object.fromEntries(fs.readdirSync(site, { recursive: true }).sort()
      .filter((f) => fs.statSync(path.join(site, f)).isFile())
      .map((f) => [f, fs.readFileSync(path.join(site, f)).toString('base64')]));
    const first = snapshot();
    qnhost(['publish', project, '--out', site]);
    assert.deepEqual(snapshot(), first);
  });

  test('errors are one clear line and a non-zero exit', () => {
    const folder = tempFolder('errors');
    const { project } = publishProject(folder, defaultSettings());
    const blocked = path.join(folder, 'blocked');
    fs.writeFileSync(blocked, 'a file where the folder should be');
    for (const [args, pattern] of [
      [['--out', path.join(blocked, 'site')], /cannot create the folder/],
      [['--out', path.join(folder, 'other'), '--jquery', path.join(folder, 'none.js')], /jQuery is missing/],
    ]) {
      const r = qnhostResult(['publish', project, ...args]);
      assert.notEqual(r.status, 0);
      const lines = r.stderr.split('\n').filter((l) => l.startsWith('qnhost:'));
      assert.equal(lines.length, 1, r.stderr);
      assert.match(lines[0], pattern);
    }
  });

  test('names from the project never lead out of the output folder', () => {
    const folder = tempFolder('escape');
    const source = path.join(folder, 'r.pdf');
    fs.writeFileSync(source, 'report');
    const s = defaultSettings();
    s.items = [{ text: 'Report', icon: 'file', url: `file://${source}` }];
    s.iconFontName = '../../etc';
    const { site } = publishProject(folder, s, { publishFolders: ['pdf|../outside'] });
    assert.ok(!fs.existsSync(path.join(folder, 'outside')));
    assert.equal(fs.readFileSync(path.join(site, 'r.pdf'), 'utf8'), 'report');
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    assert.match(html, /href="\.\/r\.pdf"/);

    const bad = qnhostResult(['publish', writeProjectNamed(folder, 'x"><script>'), '--out', path.join(folder, 's2')]);
    assert.notEqual(bad.status, 0);
    assert.match(bad.stderr, /cannot be an element id/);
  });
});

inEveryBrowser((browser) => {
  const openSite = (site, viewport) => openSiteIn(browser, site, viewport && { viewport });

  describe('default menu', () => {
    let site;
    // Far enough from the window's edges for the open wheel to stay where the module puts it.
    before(() => { site = publishProject(tempFolder('default'), defaultSettings(), { rect: [200, 200, 260, 260] }).site; });

    test('a click opens the wheel with the links on their circle, a second click closes it', async () => {
      const { page, close } = await openSite(site);
      try {
        assert.equal((await wheelState(page)).opacity, '0');
        assert.equal(await page.$eval('#Velquor1', (el) => el.classList.contains('open')), false);

        await toggle(page, true);
        assert.equal(await page.$eval('#Velquor1', (el) => el.classList.contains('open')), true);
        const wheel = await page.$eval('#Velquor1-menu', (el) => {
          const r = el.getBoundingClientRect();
          return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
        assert.equal(wheel.width, 356);
        // The wheel is centred on the object's rectangle.
        assert.ok(Math.abs(wheel.left + 178 - 230) < 1 && Math.abs(wheel.top + 178 - 230) < 1, JSON.stringify(wheel));
        const centres = await linkCentres(page);
        assert.equal(centres.length, 8);
        centres.forEach((c, k) => {
          const p = itemPosition(k, 8);
          assert.ok(Math.abs(c.x - (wheel.left + (p.left / 100) * 356)) <= 1, `link ${k} x ${c.x}`);
          assert.ok(Math.abs(c.y - (wheel.top + (p.top / 100) * 356)) <= 1, `link ${k} y ${c.y}`);
          assert.equal(c.width, 24);
        });

        await toggle(page, false);
        assert.equal(await page.$eval('#Velquor1', (el) => el.classList.contains('open')), false);
      } finally {
        await close();
      }
    });

    test('the Font Awesome glyphs are drawn in the loaded font', async () => {
      const { page, close } = await openSite(site);
      try {
        const fonts = await page.evaluate(() => [...document.fonts].map((f) => ({ family: f.family, status: f.status })));
        assert.ok(fonts.some((f) => f.family.replace(/["']/g, '') === 'FontAwesome' && f.status === 'loaded'),
          JSON.stringify(fonts));
        const glyph = await page.$eval('#Velquor1-menu i.fa-envelope', (i) => ({
          family: getComputedStyle(i).fontFamily, content: getComputedStyle(i, '::before').content,
          fontOk: document.fonts.check('24px FontAwesome', '\uf0e0'),
        }));
        assert.match(glyph.family, /FontAwesome/);
        assert.equal(glyph.content, '"\uf0e0"');
        assert.ok(glyph.fontOk);
        // Every glyph of the menu is in the published font (that the others are gone is checked
        // on the font itself: browsers draw a missing glyph each their own way).
        for (const code of ['\uf0e0', '\uf09a', '\uf16d', '\uf099', '\uf167', '\uf27d', '\uf0e1', '\uf232', '\uf00a']) {
          const drawn = await inkInFamily(page, 'FontAwesome', code);
          assert.ok(drawn.ink > 50 && drawn.differs, `${escape(code)}: ${JSON.stringify(drawn)}`);
        }
      } finally {
        await close();
      }
    });

    test('the page asks for four files, under 110 KB in all, and runs jQuery 3.7.1', async () => {
      const { page, close } = await openSite(site);
      try {
        await page.waitForFunction(() => document.readyState === 'complete');
        const names = await page.evaluate(() => [location.pathname, ...performance.getEntriesByType('resource')
          .map((e) => new URL(e.name).pathname)].map((p) => p.slice(1) || 'index.html')
          .filter((n) => n !== 'favicon.ico'));
        assert.deepEqual([...names].sort(), ['fontawesome-webfont.woff2', 'index.html', 'index.js',
          'jquery-3.7.1.min.js']);
        const bytes = names.reduce((sum, n) => sum + fs.statSync(path.join(site, n)).size, 0);
        assert.ok(bytes < 110 * 1024, `${bytes} bytes`);
        assert.ok(fs.statSync(path.join(site, 'fontawesome-webfont.woff2')).size < 10 * 1024);
        assert.equal(await page.evaluate(() => window.jQuery.fn.jquery), '3.7.1');
      } finally {
        await close();
      }
    });

    test('with --full-fonts the fonts and Font Awesome\'s stylesheet are whole, for icons added by hand', async () => {
      const full = publishProject(tempFolder('full-fonts'), defaultSettings(), { args: ['--full-fonts'] }).site;
      assert.deepEqual(fs.readdirSync(full).sort(), ['font-awesome.min.css', 'fontawesome-webfont.ttf', 'index.html',
        'index.js', 'jquery-3.7.1.min.js', 'jquery.LICENSE.txt']);
      assert.ok(fs.readFileSync(path.join(full, 'index.html'), 'utf8')
        .includes('<link rel="stylesheet" href="font-awesome.min.css">\r\n<style>'));
      assert.equal(fs.statSync(path.join(full, 'fontawesome-webfont.ttf')).size, 152796);
      const { page, close } = await openSite(full);
      try {
        // A glyph of the menu and one it does not use (the home icon).
        for (const code of ['\uf0e0', '\uf015']) {
          const drawn = await inkInFamily(page, 'FontAwesome', code);
          assert.ok(drawn.ink > 50 && drawn.differs, `${escape(code)}: ${JSON.stringify(drawn)}`);
        }
        assert.equal(await page.$eval('#Velquor1-menu i.fa-envelope', (i) => getComputedStyle(i, '::before').content),
          '"\uf0e0"');
      } finally {
        await close();
      }
    });
  });

  describe('menus of other settings', () => {
    test('a Material Icons menu draws its glyphs through the published font face', async () => {
      const s = defaultSettings();
      s.iconFontName = 'Material Icons';
      s.items = [{ text: 'Alarm', icon: 'alarm' }, { text: 'Home', icon: 'home' }, { text: 'Mail', icon: 'mail' }];
      s.buttonIcon = 'menu';
      const { site } = publishProject(tempFolder('material'), s);
      // The font cut down to the four glyphs, as WOFF2.
      assert.deepEqual(fs.readdirSync(site).filter((f) => /\.(ttf|woff2?)$/.test(f)), ['MaterialIcons-Regular.woff2']);
      assert.ok(fs.statSync(path.join(site, 'MaterialIcons-Regular.woff2')).size < 4000);
      const { page, close } = await openSite(site);
      try {
        await toggle(page, true);
        const fonts = await page.evaluate(() => [...document.fonts].map((f) => ({ family: f.family, status: f.status })));
        assert.ok(fonts.some((f) => f.family.replace(/["']/g, '') === 'Material Icons' && f.status === 'loaded'),
          JSON.stringify(fonts));
        const icons = await page.$$eval('#Velquor1 i', (list) => list.map((i) => ({
          family: getComputedStyle(i).fontFamily, content: getComputedStyle(i, '::before').content,
          width: i.getBoundingClientRect().width,
        })));
        assert.deepEqual(icons.map((i) => i.content), ['"\ue855"', '"\ue88a"', '"\ue158"', '"\ue5d2"']);
        for (const i of icons) assert.match(i.family, /Material Icons/);
        for (const code of ['\ue855', '\ue88a', '\ue158', '\ue5d2']) {
          const drawn = await inkInFamily(page, 'Material Icons', code);
          assert.ok(drawn.ink > 100 && drawn.differs, `${escape(code)}: ${JSON.stringify(drawn)}`);
        }
        // Every Material Icons glyph is one em wide: the items at 24 px, the button at 32 px.
        assert.deepEqual(icons.map((i) => Math.round(i.width)), [24, 24, 24, 32]);
        const centres = await linkCentres(page);
        const wheel = await page.$eval('#Velquor1-menu', (el) => el.getBoundingClientRect().toJSON());
        centres.forEach((c, k) => {
          const p = itemPosition(k, 3);
          assert.ok(Math.abs(c.x - (wheel.left + (p.left / 100) * 356)) <= 1, `link ${k}`);
          assert.ok(Math.abs(c.y - (wheel.top + (p.top / 100) * 356)) <= 1, `link ${k}`);
        });
      } finally {
        await close();
      }
    });

    test('with inline SVG every link holds an SVG whose path lies centred in its box', async () => {
      const s = defaultSettings();
      s.inlineSvgIcons = 1;
      const { site } = publishProject(tempFolder('svg'), s);
      assert.ok(!fs.existsSync(path.join(site, 'fontawesome-webfont.ttf')));
      const { page, close } = await openSite(site);
      try {
        await toggle(page, true);
        const shapes = await page.$$eval('#Velquor1 a', (links) => links.map((a) => {
          const svg = a.querySelector('svg');
          const p = svg?.querySelector('path');
          const b = p?.getBBox();
          return svg && { cls: svg.getAttribute('class'), viewBox: svg.getAttribute('viewBox'),
            box: { x: b.x, y: b.y, width: b.width, height: b.height } };
        }));
        assert.equal(shapes.length, 9);
        shapes.forEach((s, k) => {
          assert.ok(s, `link ${k} has an svg`);
          assert.equal(s.cls, k < 8 ? 'Velquor1-icon' : 'Velquor1-button-icon');
          assert.equal(s.viewBox, '0 0 240 240');
          assert.ok(s.box.width > 10 && s.box.height > 10, `link ${k} draws a shape`);
          const cx = s.box.x + s.box.width / 2;
          if (s.box.width < 239) {
            assert.ok(Math.abs(cx - 120) <= 2, `link ${k} centred across: ${JSON.stringify(s.box)}`);
            assert.ok(Math.abs(s.box.y + s.box.height / 2 - 120) <= 2, `link ${k} centred down: ${JSON.stringify(s.box)}`);
          } else {
            assert.ok(Math.abs(s.box.x) <= 1, `link ${k} starts at the box's edge`);
          }
        });
        // The icons take the item colour through currentColor.
        const fill = await page.$eval('#Velquor1-menu svg', (svg) => getComputedStyle(svg).fill);
        assert.equal(fill, 'rgb(255, 255, 255)');
      } finally {
        await close();
      }
    });

    test('a viewport narrower than a breakpoint takes its sizes, a wider one keeps the menu\'s own', async () => {
      const s = defaultSettings();
      s.breakpoints = { '-1': '24|356|32', 0: '30|400|40' };
      const { site } = publishProject(tempFolder('breakpoint'), s, {
        breakpoints: [{ id: 0, maxWidth: 768, buttonSize: 50 }],
      });
      const sizes = async (viewport) => {
        const { page, close } = await openSite(site, viewport);
        try {
          return await page.evaluate(() => ({
            // Layout sizes: the closed wheel is scaled down.
            wheel: document.getElementById('Velquor1-menu').offsetWidth,
            item: document.querySelector('#Velquor1 .menu-item').offsetWidth,
            button: document.getElementById('Velquor1-button').offsetWidth,
            buttonFont: getComputedStyle(document.getElementById('Velquor1-button')).fontSize,
          }));
        } finally {
          await close();
        }
      };
      const wide = await sizes({ width: 1024, height: 768 });
      assert.equal(wide.wheel, 356);
      assert.equal(wide.item, 24);
      assert.equal(wide.button, 60);
      assert.equal(wide.buttonFont, '24px');
      const narrow = await sizes({ width: 600, height: 800 });
      assert.equal(narrow.wheel, 400);
      assert.equal(narrow.item, 30);
      assert.equal(narrow.button, 50);
      assert.equal(narrow.buttonFont, '40px');
    });

    test('a file link opens the copied file', async () => {
      const folder = tempFolder('file');
      const source = path.join(folder, 'in', 'notes v1.txt');
      fs.mkdirSync(path.dirname(source));
      fs.writeFileSync(source, 'the linked notes\n');
      const s = defaultSettings();
      s.items = [{ text: 'Notes', icon: 'file', url: `file://${source}` },
        { text: 'Windows', icon: 'file', url: 'file://C:\\docs\\report.pdf' }];
      // The Windows file is not on this machine: the site is published without it.
      const { site } = publishProject(folder, s, { publishFolders: ['pdf|files', 'TXT|Docs'], args: ['--keep-going'] });
      assert.equal(fs.readFileSync(path.join(site, 'docs', 'notes v1.txt'), 'utf8'), 'the linked notes\n');
      const { page, close } = await openSite(site);
      try {
        assert.deepEqual(await page.$$eval('#Velquor1-menu a', (l) => l.map((a) => a.getAttribute('href'))),
          ['./docs/notes v1.txt', './files/report.pdf']);
        await toggle(page, true);
        await Promise.all([page.waitForURL(/notes/), page.click('a[title="Notes"]')]);
        assert.equal((await page.textContent('body')).trim(), 'the linked notes');
      } finally {
        await close();
      }
    });
  });

  describe('a page of several objects', () => {
    test('every object of the project has its own menu on the page', async () => {
      const second = { ...defaultSettings(), id: 2, inlineSvgIcons: 1, items: defaultSettings().items.slice(0, 3) };
      const { site } = publishProject(tempFolder('two'), defaultSettings(), {
        more: [{ name: 'Menu2', settings: second, rect: [500, 300, 580, 380] }],
      });
      const { page, close } = await openSite(site);
      try {
        const isOpen = (id) => page.$eval(`#${id}`, (el) => el.classList.contains('open'));
        await page.click('#Menu2-button');
        assert.deepEqual([await isOpen('Velquor1'), await isOpen('Menu2')], [false, true]);
        const button = await page.$eval('#Menu2-button', (el) => el.getBoundingClientRect().toJSON());
        // $HEIGHT$ is the object's own height, and the button sits at the centre of its rectangle.
        assert.equal(button.width, 80);
        assert.ok(Math.abs(button.left + 40 - 540) < 1 && Math.abs(button.top + 40 - 340) < 1, JSON.stringify(button));
        assert.equal(await page.$$eval('#Menu2-menu a', (l) => l.length), 3);
        assert.equal(await page.$$eval('#Menu2 svg', (l) => l.length), 4);
        assert.equal(await page.$$eval('#Velquor1 svg', (l) => l.length), 0);
      } finally {
        await close();
      }
    });

  });
});

function writeProjectNamed(folder, name) {
  const file = path.join(folder, 'named.qnp');
  const text = JSON.parse(fs.readFileSync(path.join(folder, 'site.qnp'), 'utf8'));
  text.objects[0].name = name;
  fs.writeFileSync(file, JSON.stringify(text));
  return file;
}

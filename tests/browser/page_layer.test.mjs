// The published page as every visitor meets it: with the mouse, the keyboard and a screen
// reader, with reduced motion, and with hostile texts in the project.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { inEveryBrowser } from './browsers.mjs';
import {
  addToPage, defaultSettings, openSite, pageStylesheet, publishProject, qnhost, tempFolder,
} from './site_helpers.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

inEveryBrowser((browser) => {
  // A link of the page 100 px right of the centre of the closed button (the object sits at
  // 100,100 and is 60 px square), well inside the closed wheel's square.
  const BESIDE = {
    html: '<a id="beside" href="#beside">Next</a>',
    css: '#beside { position: absolute; left: 215px; top: 120px; width: 30px; height: 20px; }',
  };

  const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.title || '');
  const expanded = (page, id = 'Velquor1') =>
    page.$eval(`#${id}-button`, (b) => b.getAttribute('aria-expanded'));

  // Waits until the wheel is fully open or fully closed, and its class says so.
  function settled(page, open, id = 'Velquor1') {
    return page.waitForFunction(([id, open]) => {
      const s = getComputedStyle(document.getElementById(`${id}-menu`));
      const isOpen = document.getElementById(id).classList.contains('open');
      return open ? isOpen && s.opacity === '1' && s.visibility === 'visible'
        : !isOpen && s.opacity === '0' && s.visibility === 'hidden';
    }, [id, open], { timeout: 3000 });
  }

  async function seriousViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => {
      const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
      return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
  }

  describe('the closed menu', () => {
    for (const [kind, args] of [['the page', []], ['the plain page', ['--plain']]]) {
      test(`leaves the page beneath it alone on ${kind}: clicks and Tab stops go to the page`, async () => {
        const { site } = publishProject(tempFolder('closed'), defaultSettings(), { args });
        addToPage(site, BESIDE);
        const { page, close } = await openSite(browser, site);
        try {
          // From the top of the page: the toggle, then the page's next control, no hidden item.
          await page.keyboard.press('Tab');
          assert.equal(await focused(page), 'Velquor1-button');
          await page.keyboard.press('Tab');
          assert.equal(await focused(page), 'beside');

          const box = await page.$eval('#beside', (a) => a.getBoundingClientRect().toJSON());
          await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
          assert.equal(await page.evaluate(() => location.hash), '#beside');
          assert.equal(await page.$eval('#Velquor1', (m) => m.classList.contains('open')), false);

          // Open, the items take the clicks where they sit.
          await page.click('#Velquor1-button');
          await settled(page, true);
          const hit = await page.$eval('#Velquor1-menu a', (a) => {
            const r = a.getBoundingClientRect();
            return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.closest('a')?.title;
          });
          assert.equal(hit, 'Email');
          await page.click('#Velquor1-button');
          await settled(page, false);

          const layered = await page.$eval('#Velquor1-button', (b) => b.hasAttribute('aria-expanded'));
          assert.equal(layered, args.length === 0);
          if (args.length) {
            assert.doesNotMatch(pageStylesheet(site), /focus-visible|reduced-motion/);
            assert.doesNotMatch(fs.readFileSync(path.join(site, 'index.html'), 'utf8'), /data-menu-label/);
          }
        } finally {
          await close();
        }
      });
    }
  });

  describe('the menu as a disclosure widget', () => {
    let site;
    before(() => {
      site = publishProject(tempFolder('widget'), defaultSettings(), { label: 'Social links' }).site;
      addToPage(site, BESIDE);
    });

    test('names its button and its wheel and says whether it is open', async () => {
      const { page, close } = await openSite(browser, site);
      try {
        const button = await page.$eval('#Velquor1-button', (b) => ({
          role: b.getAttribute('role'), controls: b.getAttribute('aria-controls'), label: b.getAttribute('aria-label'),
        }));
        assert.deepEqual(button, { role: 'button', controls: 'Velquor1-menu', label: 'Social links' });
        assert.equal(await expanded(page), 'false');
        await page.click('#Velquor1-button');
        assert.equal(await expanded(page), 'true');
        // Whoever toggles the class, the button follows.
        await page.evaluate(() => document.getElementById('Velquor1').classList.remove('open'));
        await page.waitForFunction(() => document.getElementById('Velquor1-button').getAttribute('aria-expanded') === 'false');
      } finally {
        await close();
      }
    });

    test('works from the keyboard, in wheel order, with the focus shown', async () => {
      const { page, close } = await openSite(browser, site);
      const key = async (k, expectFocus) => {
        await page.keyboard.press(k);
        await page.waitForFunction((want) => (document.activeElement?.id || document.activeElement?.title) === want,
          expectFocus, { timeout: 3000 }).catch(async () => assert.fail(`${k}: focus on ${await focused(page)}`));
      };
      try {
        await key('Tab', 'Velquor1-button');
        assert.equal(await page.$eval('#Velquor1-button', (b) => getComputedStyle(b).outlineStyle), 'solid');
        await key('Enter', 'Email');
        assert.equal(await expanded(page), 'true');
        assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'solid');
        // Clockwise and back, wrapping at both ends.
        await key('ArrowRight', 'Facebook');
        await key('ArrowDown', 'Instagram');
        await key('ArrowUp', 'Facebook');
        await key('ArrowLeft', 'Email');
        await key('ArrowLeft', 'Whatsapp');
        await key('ArrowRight', 'Email');
        await key('End', 'Whatsapp');
        await key('Home', 'Email');
        await key('Escape', 'Velquor1-button');
        assert.equal(await expanded(page), 'false');
        await settled(page, false);

        // Space opens too (and does not scroll); Tab past the last item closes the wheel and
        // goes on to the toggle, then to the page.
        await key(' ', 'Email');
        assert.equal(await page.evaluate(() => window.scrollY), 0);
        await key('End', 'Whatsapp');
        await key('Tab', 'Velquor1-button');
        assert.equal(await expanded(page), 'false');
        await settled(page, false);
        await key('Tab', 'beside');
        // Shift+Tab from the first item goes back to the toggle with the wheel open, Tab goes
        // in again, and Escape on the toggle closes.
        await key('Shift+Tab', 'Velquor1-button');
        await key('Enter', 'Email');
        await key('Shift+Tab', 'Velquor1-button');
        assert.equal(await expanded(page), 'true');
        await key('Tab', 'Email');
        await key('Shift+Tab', 'Velquor1-button');
        await page.keyboard.press('Escape');
        assert.equal(await expanded(page), 'false');
      } finally {
        await close();
      }
    });

    test('the mouse sees no focus ring, and a click or tap outside closes the wheel', async () => {
      const { page, close } = await openSite(browser, site, { hasTouch: true });
      try {
        await page.click('#Velquor1-button');
        await settled(page, true);
        assert.equal(await focused(page), 'Email');
        assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'none');
        // A click inside the open wheel, between its items, keeps it open.
        await page.mouse.click(130, 130 - 60);
        assert.equal(await expanded(page), 'true');
        await page.mouse.click(900, 700);
        assert.equal(await expanded(page), 'false');
        await settled(page, false);

        await page.tap('#Velquor1-button');
        await settled(page, true);
        await page.touchscreen.tap(900, 700);
        assert.equal(await expanded(page), 'false');
      } finally {
        await close();
      }
    });

    test('under reduced motion the wheel simply appears', async () => {
      const duration = async (options) => {
        const { page, close } = await openSite(browser, site, options);
        try {
          const d = await page.$eval('#Velquor1-menu', (w) => getComputedStyle(w).transitionDuration);
          // Open at once: the very style after the click is the open one.
          const opened = await page.evaluate(() => {
            document.getElementById('Velquor1-button').click();
            const s = getComputedStyle(document.getElementById('Velquor1-menu'));
            return s.opacity === '1' && s.transform === 'matrix(1, 0, 0, 1, 0, 0)' && s.visibility === 'visible';
          });
          return { d, opened };
        } finally {
          await close();
        }
      };
      assert.deepEqual(await duration({ reducedMotion: 'reduce' }), { d: '0s', opened: true });
      assert.deepEqual(await duration({ reducedMotion: 'no-preference' }), { d: '0.5s', opened: false });
    });
  });

  describe('accessibility checks', () => {
    const material = () => ({
      ...defaultSettings(), iconFontName: 'Material Icons', buttonIcon: 'menu',
      items: [{ text: 'Alarm', icon: 'alarm' }, { text: 'Home', icon: 'home' }, { text: 'Mail', icon: 'mail' }],
    });
    for (const [kind, settings] of [
      ['the default menu', defaultSettings()],
      ['a Material Icons menu', material()],
      ['an inline SVG menu', { ...defaultSettings(), inlineSvgIcons: 1 }],
    ]) {
      test(`axe finds nothing serious on ${kind}, closed or open`, async () => {
        const { site } = publishProject(tempFolder('axe'), settings);
        const { page, close } = await openSite(browser, site);
        try {
          assert.deepEqual(await seriousViolations(page), [], 'closed');
          await page.keyboard.press('Tab');
          await page.keyboard.press('Enter');
          await settled(page, true);
          assert.deepEqual(await seriousViolations(page), [], 'open');
        } finally {
          await close();
        }
      });
    }
  });

  describe('the page around the menus', () => {
    test('takes its language and title from the project, and each menu has its own widget', async () => {
      const second = { ...defaultSettings(), id: 2, inlineSvgIcons: 1, items: defaultSettings().items.slice(0, 3) };
      const { site } = publishProject(tempFolder('page'), defaultSettings(), {
        fields: { language: 'de-CH', title: 'Über <uns> & "mehr"' },
        more: [{ name: 'Menu2', settings: second, rect: [500, 300, 580, 380], label: 'Teilen' }],
      });
      const { page, close } = await openSite(browser, site);
      try {
        assert.equal(await page.title(), 'Über <uns> & "mehr"');
        assert.equal(await page.$eval('html', (h) => h.lang), 'de-CH');
        const buttons = await page.$$eval('[role="button"]', (l) => l.map((b) =>
          [b.id, b.getAttribute('aria-controls'), b.getAttribute('aria-label')]));
        assert.deepEqual(buttons, [['Velquor1-button', 'Velquor1-menu', 'Menu'], ['Menu2-button', 'Menu2-menu', 'Teilen']]);

        // A click on the other menu's button is a click outside the first menu.
        await page.click('#Velquor1-button');
        await settled(page, true);
        await page.click('#Menu2-button');
        assert.deepEqual([await expanded(page), await expanded(page, 'Menu2')], ['false', 'true']);
        await page.click('#Menu2-button');
        // From the keyboard; the focus going to another control closes the menu it leaves.
        await page.click('#Velquor1-button');
        await settled(page, true);
        await page.focus('#Menu2-button');
        assert.equal(await expanded(page), 'false');
        await page.keyboard.press('Enter');
        await settled(page, true, 'Menu2');
        assert.deepEqual([await expanded(page), await expanded(page, 'Menu2')], ['false', 'true']);
        await page.waitForFunction(() => document.activeElement.title === 'Email'
          && document.activeElement.closest('#Menu2-menu'));
        await page.keyboard.press('ArrowLeft');
        assert.equal(await page.evaluate(() => document.activeElement.closest('#Menu2-menu') && document.activeElement.title),
          'Instagram');
      } finally {
        await close();
      }
    });

    test('qnhost new places the menu so that its open wheel lies wholly inside the page', async () => {
      const folder = tempFolder('new');
      const project = path.join(folder, 'new.qnp');
      qnhost(['new', project]);
      qnhost(['publish', project, '--out', path.join(folder, 'site')]);
      const { page, close } = await openSite(browser, path.join(folder, 'site'), { viewport: { width: 400, height: 400 } });
      try {
        await page.click('#Velquor1-button');
        await settled(page, true);
        const boxes = await page.$$eval('#Velquor1-menu, #Velquor1-menu a', (l) => l.map((e) => e.getBoundingClientRect().toJSON()));
        for (const b of boxes) assert.ok(b.left >= 0 && b.top >= 0 && b.right <= 400 && b.bottom <= 400, JSON.stringify(b));
      } finally {
        await close();
      }
    });
  });

  describe('hostile texts in the project', () => {
    // Each payload, if it ever became markup or script, sets window.hostile.
    const payloads = [
      '</style><script>window.hostile=1</script><style>',
      '"><script>window.hostile=1</script><img src=x onerror="window.hostile=1">',
    ];
    const hostileSettings = (text, inlineSvgIcons) => ({
      ...defaultSettings(), inlineSvgIcons,
      items: [{ text, url: text, target: text, icon: text, extraText: text, children: [{ text, url: text, icon: text }] },
        { text: 'Plain', icon: 'home' }],
      buttonIcon: text, zIndex: text, iconFontName: text, breakpoints: { '-1': text, [text]: '30|400|40' },
    });
    for (const [p, text] of payloads.entries()) {
      for (const inlineSvgIcons of [0, 1]) {
        test(`payload ${p + 1}${inlineSvgIcons ? ', inline SVG' : ''}: no script runs on load or on click`, async () => {
          const { site } = publishProject(tempFolder('hostile'), hostileSettings(text, inlineSvgIcons), {
            fields: { title: text }, label: text,
          });
          // Even a browser that ignored the page's policy runs nothing the project holds.
          for (const bypassCSP of browser.canBypassPolicy ? [false, true] : [false]) {
            const { page, close } = await openSite(browser, site, { bypassCSP });
            try {
              await page.click('#Velquor1-button');
              await page.keyboard.press('ArrowRight');
              assert.equal(await page.evaluate(() => window.hostile), undefined);
              const scripts = await page.$$eval('script', (l) => l.map((s) => s.getAttribute('src')));
              assert.deepEqual(scripts, ['jquery-3.7.1.min.js', 'index.js']);
              assert.equal(await page.title(), text);
              assert.equal(await page.$eval('#Velquor1-button', (b) => b.getAttribute('aria-label')), text);
            } finally {
              await close();
            }
          }
        });
      }
    }
  });
});

// The install test's two browser steps, around runs of the installed qnhost:
//   node tests/install/site_check.mjs material-project FILE   writes a project whose menu takes
//                                                             its icons from Material Icons
//   node tests/install/site_check.mjs two-library-project FILE  writes a project of two menus:
//       Velquor1 in Material Icons (packaged), Velquor2 in Material Design Icons (a user's font)
//   node tests/install/site_check.mjs check SITE FAMILY [OBJECT]  opens SITE/index.html in
//       Chromium: every file loads, jQuery runs, the icons of OBJECT (by default Velquor1) draw
//       in FAMILY, and a click opens its wheel
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { openBrowser } from '../browser/browsers.mjs';
import { defaultSettings, encodeRecord, inkInFamily, serve } from '../browser/site_helpers.mjs';

function materialProject(file) {
  const s = defaultSettings();
  s.iconFontName = 'Material Icons';
  s.items = [{ text: 'Alarm', icon: 'alarm' }, { text: 'Home', icon: 'home' }, { text: 'Mail', icon: 'mail' }];
  s.buttonIcon = 'menu';
  const objects = [{ name: 'Velquor1', id: 1, rect: [100, 100, 160, 160], record: encodeRecord(s).toString('base64') }];
  fs.writeFileSync(file, JSON.stringify({ qnhostProject: 1, breakpoints: [], publishFolders: [], objects }));
}

function twoLibraryProject(file) {
  const material = defaultSettings();
  material.iconFontName = 'Material Icons';
  material.items = [{ text: 'Home', icon: 'home' }, { text: 'Mail', icon: 'mail' }];
  material.buttonIcon = 'menu';
  const mdi = defaultSettings();
  mdi.iconFontName = 'Material Design Icons';
  mdi.items = [{ text: 'Home', icon: 'home' }, { text: 'Account', icon: 'account' }];
  mdi.buttonIcon = 'menu';
  const objects = [
    { name: 'Velquor1', id: 1, rect: [180, 180, 240, 240], record: encodeRecord(material).toString('base64') },
    { name: 'Velquor2', id: 2, rect: [580, 180, 640, 240], record: encodeRecord(mdi).toString('base64') },
  ];
  fs.writeFileSync(file, JSON.stringify({ qnhostProject: 1, breakpoints: [], publishFolders: [], objects }));
}

async function check(site, family, object = 'Velquor1') {
  const browser = await openBrowser('chromium');
  const server = await serve(site);
  try {
    const { page } = await browser.newPage({ viewport: { width: 900, height: 600 } });
    const failed = [];
    page.on('response', (r) => { if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`); });
    page.on('requestfailed', (r) => failed.push(`failed ${r.url()}`));
    page.on('pageerror', (e) => failed.push(`script error ${e.message}`));
    await page.goto(server.url);
    await page.evaluate(() => document.fonts.ready);

    assert.equal(await page.evaluate(() => window.jQuery && window.jQuery.fn.jquery), '3.7.1');
    const fonts = await page.evaluate(() => [...document.fonts].map((f) => ({ family: f.family, status: f.status })));
    assert.ok(fonts.some((f) => f.family.replace(/["']/g, '') === family && f.status === 'loaded'),
      `${family} is not loaded: ${JSON.stringify(fonts)}`);
    // The button's icon drawn in the family differs from the same text in the fallback font.
    const icon = await page.$eval(`#${object}-button i`,
      (i) => getComputedStyle(i, '::before').content.replace(/^"|"$/g, ''));
    const drawn = await inkInFamily(page, family, icon);
    assert.ok(drawn.ink > 100 && drawn.differs, `the icon is not drawn in ${family}: ${JSON.stringify(drawn)}`);

    await page.click(`#${object}-button`);
    await page.waitForFunction((id) => getComputedStyle(document.getElementById(`${id}-menu`)).opacity === '1',
      object, { timeout: 3000 });
    assert.deepEqual(failed, []);
  } finally {
    // Chromium now and then never finishes shutting down. The page has been checked by then, so
    // wait a while and go on: playwright kills the browser it launched when node exits.
    await Promise.race([browser.close(), new Promise((done) => setTimeout(done, 10000))]);
    await server.close();
  }
}

const [mode, ...args] = process.argv.slice(2);
if (mode === 'material-project' && args.length === 1) {
  materialProject(args[0]);
} else if (mode === 'two-library-project' && args.length === 1) {
  twoLibraryProject(args[0]);
} else if (mode === 'check' && (args.length === 2 || args.length === 3)) {
  await check(...args);
  console.log(`site_check: ${args[0]} works in Chromium with ${args[1]} and jQuery`);
  process.exit(0);
} else {
  console.error('usage: site_check.mjs material-project FILE | two-library-project FILE | check SITE FAMILY [OBJECT]');
  process.exit(2);
}

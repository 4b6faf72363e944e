// Pictures the README's published menu: a new project published by qnhost, opened in Chromium
// with a click on its button as a visitor would, once the wheel has finished turning in.
//   node tools/picture_published_menu.mjs [QNHOST] [OUT.png]
// (defaults: build/qnhost and docs/images/published-menu.png)
import path from 'node:path';

import { openBrowser } from '../tests/browser/browsers.mjs';
import { openSite, qnhost, tempFolder } from '../tests/browser/site_helpers.mjs';

process.env.QNHOST = path.resolve(process.argv[2] ?? 'build/qnhost');
const out = path.resolve(process.argv[3] ?? 'docs/images/published-menu.png');

const folder = tempFolder('picture');
const project = path.join(folder, 'demo.qnp');
qnhost(['new', project]);
qnhost(['publish', project, '--out', path.join(folder, 'site')]);

const browser = await openBrowser('chromium');
try {
  // A new menu's open wheel lies inside a page of this size with the same margin all round.
  const { page, close } = await openSite(browser, path.join(folder, 'site'), { viewport: { width: 400, height: 400 } });
  try {
    await page.click('#Velquor1-button');
    await page.waitForFunction(() => {
      const s = getComputedStyle(document.getElementById('Velquor1-menu'));
      return s.opacity === '1' && s.transform === 'matrix(1, 0, 0, 1, 0, 0)';
    });
    // Away from the button, so that it shows its resting colours.
    await page.mouse.move(399, 399);
    await page.waitForTimeout(500);
    await page.screenshot({ path: out });
  } finally {
    await close();
  }
} finally {
  await browser.close();
}
console.log(out);

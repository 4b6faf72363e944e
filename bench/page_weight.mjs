// What a visitor downloads and waits for: the default page that qnhost publishes beside a
// hand-written page of the same menu (bench/page_handwritten.html: one file, its styles, inline
// SVG icons and a few lines of script in it), and the same site with --full-fonts. Each page is
// loaded in Chromium with its cache off over an emulated slow link (DevTools network emulation:
// 150 ms latency, 1.6 Mbit/s each way); rows run nine times in random interleaved order and the
// first paint is reported as its median with its spread, beside the time the icons are drawn
// (the icon font in). A figure, not a test.
//
//     node bench/page_weight.mjs [BUILD_DIR]      (default: build)
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

import { chromium } from 'playwright-core';

import { serve, tempFolder } from '../tests/browser/site_helpers.mjs';

const REPETITIONS = 9;
const LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
const GOALS = { pageBytes: 110 * 1024, requests: 6, fontBytes: 10 * 1024, paintRatio: 1.5 };

const build = path.resolve(process.argv[2] ?? 'build');
const qnhost = path.join(build, 'qnhost');
const run = (args) => execFileSync(qnhost, args, { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });

const folder = tempFolder('page-weight');
const project = path.join(folder, 'site.qnp');
run(['new', project]);
const sites = {
  'default page': path.join(folder, 'default'),
  '--full-fonts': path.join(folder, 'full-fonts'),
  'hand-written': path.join(folder, 'hand-written'),
};
run(['publish', project, '--out', sites['default page']]);
run(['publish', project, '--out', sites['--full-fonts'], '--full-fonts']);
fs.mkdirSync(sites['hand-written']);
fs.copyFileSync(new URL('page_handwritten.html', import.meta.url), path.join(sites['hand-written'], 'index.html'));

// One load: the page's requests (the browser's own ask for a site icon left out) with the
// bytes of each file, and the first paint.
async function load(browser, site) {
  const server = await serve(site);
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', LINK);
  const requests = [];
  page.on('request', (r) => {
    const name = decodeURIComponent(new URL(r.url()).pathname).slice(1) || 'index.html';
    if (name !== 'favicon.ico') requests.push(name);
  });
  try {
    await page.goto(server.url, { waitUntil: 'networkidle' });
    await page.evaluate(() => document.fonts.ready);
    const [paint, fonts] = await page.evaluate(() => [performance.getEntriesByName('first-paint')[0]?.startTime,
      Math.max(0, ...performance.getEntriesByType('resource').filter((e) => /\.(ttf|otf|woff2?)$/.test(e.name))
        .map((e) => e.responseEnd))]);
    const files = requests.map((name) => ({ name, bytes: fs.statSync(path.join(site, name)).size }));
    // An icon font's glyphs show once it is in; inline SVG icons with the first paint.
    return { paint: paint / 1000, icons: Math.max(paint, fonts) / 1000, files };
  } finally {
    await context.close();
    await server.close();
  }
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const spread = (v) => {
  const mean = v.reduce((a, b) => a + b, 0) / v.length;
  return Math.sqrt(v.reduce((a, b) => a + (b - mean) ** 2, 0) / (v.length - 1)) / mean;
};
const isFont = (name) => /\.(ttf|otf|woff2?)$/.test(name);

// Debian's Chromium, driven by playwright-core for its DevTools sessions.
const executablePath = (process.env.PATH ?? '').split(path.delimiter).flatMap((d) =>
  ['chromium', 'chromium-browser'].map((n) => path.join(d, n))).find((p) => fs.existsSync(p));
const browser = await chromium.launch({
  executablePath, args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const results = Object.fromEntries(Object.keys(sites).map((k) => [k, { paints: [], icons: [], files: null }]));
try {
  for (let r = 0; r < REPETITIONS; ++r) {
    const order = Object.keys(sites).sort(() => Math.random() - 0.5);
    for (const row of order) {
      const { paint, icons, files } = await load(browser, sites[row]);
      results[row].paints.push(paint);
      results[row].icons.push(icons);
      results[row].files ??= files;
    }
  }
} finally {
  await browser.close();
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
console.log(`Chromium, cache off, ${LINK.latency} ms latency, ${LINK.downloadThroughput * 8 / 1e6} Mbit/s; ` +
  `${REPETITIONS} loads of each page in random interleaved order\n`);
console.log('| Page | Bytes | Requests | Icon-font bytes | First paint (median, spread) | Icons drawn |');
console.log('|---|---|---|---|---|---|');
const figures = {};
for (const [row, { paints, icons, files }] of Object.entries(results)) {
  const bytes = files.reduce((a, f) => a + f.bytes, 0);
  const fontBytes = files.filter((f) => isFont(f.name)).reduce((a, f) => a + f.bytes, 0);
  figures[row] = { bytes, requests: files.length, fontBytes, paint: median(paints) };
  console.log(`| ${row} | ${bytes} (${kb(bytes)}) | ${files.length} | ${fontBytes} | ` +
    `${median(paints).toFixed(3)} s (${(spread(paints) * 100).toFixed(0)} %) | ${median(icons).toFixed(3)} s |`);
}
console.log();
for (const [row, { files }] of Object.entries(results))
  console.log(`${row}: ${files.map((f) => `${f.name} ${f.bytes}`).join(', ')}`);

const ours = figures['default page'], hand = figures['hand-written'];
const goals = [
  ['default page bytes', kb(ours.bytes), `≤ ${kb(GOALS.pageBytes)}`, ours.bytes <= GOALS.pageBytes],
  ['default page requests', ours.requests, `≤ ${GOALS.requests}`, ours.requests <= GOALS.requests],
  ['icon-font bytes for 9 glyphs', ours.fontBytes, `≤ ${GOALS.fontBytes}`, ours.fontBytes <= GOALS.fontBytes],
  ['first paint over the hand-written page\'s', `${(ours.paint / hand.paint).toFixed(2)}×`,
    `≤ ${GOALS.paintRatio}×`, ours.paint / hand.paint <= GOALS.paintRatio],
];
console.log('\n| Goal | Now | Limit | Met |\n|---|---|---|---|');
for (const [what, now, limit, met] of goals) console.log(`| ${what} | ${now} | ${limit} | ${met ? 'yes' : 'no'} |`);

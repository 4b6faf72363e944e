// Helpers of the browser tests: projects written from settings, sites published by qnhost,
// served from a local folder, and opened in a browser of browsers.mjs.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const DEFAULT_ITEMS = [
  ['Email', 'envelope'], ['Facebook', 'facebook'], ['Instagram', 'instagram'], ['Twitter', 'twitter'],
  ['YouTube', 'youtube'], ['Vimeo', 'vimeo'], ['Linkedin', 'linkedin'], ['Whatsapp', 'whatsapp'],
].map(([text, icon]) => ({ text, icon }));

// The settings of a new object; a test overrides what it needs.
export function defaultSettings() {
  return {
    id: 1, items: DEFAULT_ITEMS, buttonIcon: 'th',
    itemIconColor: 0xFFFFFF, itemIconHoverColor: 0x000000, itemBackgroundColor: 0x424242,
    itemBackgroundColor2: 0xA9A9A9, itemBorderColor: 0x424242, itemBorderColor2: 0xA9A9A9,
    itemBorderWidth: 0, itemIconSize: 24, wheelSize: 356, reserved1: 1, animationDuration: 500,
    easingIndex: 3, reserved2: 1, buttonIconSize: 32, buttonBorderWidth: 2,
    buttonIconColor: 0xFFFFFF, buttonBorderColor: 0x424242, buttonBackgroundColor: 0x424242,
    buttonIconHoverColor: 0xFFFFFF, buttonBorderHoverColor: 0x424242, buttonBackgroundHoverColor: 0x424242,
    reserved3: 0, zIndex: '999', breakpoints: { '-1': '24|356|32' }, iconFontName: 'Font Awesome',
    inlineSvgIcons: 0,
  };
}

// The object's record in the host's persisted format (version 100).
export function encodeRecord(s) {
  const out = [];
  const u16 = (v) => out.push(v & 0xFF, (v >> 8) & 0xFF);
  const u32 = (v) => { u16(v & 0xFFFF); u16((v >>> 16) & 0xFFFF); };
  const count = (n) => { if (n < 0xFFFF) u16(n); else { u16(0xFFFF); u32(n); } };
  const str = (text) => {
    out.push(0xFF); u16(0xFFFE);
    const n = text.length;
    if (n < 0xFF) out.push(n);
    else if (n < 0xFFFE) { out.push(0xFF); u16(n); }
    else { out.push(0xFF); u16(0xFFFF); u32(n); }
    for (let i = 0; i < n; ++i) u16(text.charCodeAt(i));
  };
  const items = (list) => {
    count(list.length);
    for (const it of list) {
      str(it.text ?? ''); str(it.url ?? ''); str(it.target ?? ''); str(it.icon ?? ''); str(it.extraText ?? '');
      u32(it.itemColor ?? 0xFF000000); u32(it.itemHoverColor ?? 0xFF000000);
      items(it.children ?? []);
    }
  };
  u32(100); u32(s.id);
  items(s.items);
  str(s.buttonIcon);
  for (const k of ['itemIconColor', 'itemIconHoverColor', 'itemBackgroundColor', 'itemBackgroundColor2',
    'itemBorderColor', 'itemBorderColor2', 'itemBorderWidth', 'itemIconSize', 'wheelSize', 'reserved1',
    'animationDuration', 'easingIndex', 'reserved2', 'buttonIconSize', 'buttonBorderWidth',
    'buttonIconColor', 'buttonBorderColor', 'buttonBackgroundColor', 'buttonIconHoverColor',
    'buttonBorderHoverColor', 'buttonBackgroundHoverColor', 'reserved3']) u32(s[k]);
  str(s.zIndex);
  const entries = Object.entries(s.breakpoints);
  count(entries.length);
  for (const [key, value] of entries) { str(key); str(value); }
  str(s.iconFontName);
  u32(s.inlineSvgIcons);
  return Buffer.from(out);
}

// Folders made by a test file go when its process ends.
const madeFolders = [];
process.on('exit', () => {
  for (const dir of madeFolders) fs.rmSync(dir, { recursive: true, force: true });
});

export function tempFolder(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `velquor-${prefix}-`));
  madeFolders.push(dir);
  return dir;
}

// Writes a project with one object (and the objects of more) and publishes it; returns the
// project file and the site folder. fields are further keys of the project; label is the
// object's own field; args go to qnhost publish.
export function publishProject(folder, settings, {
  rect = [100, 100, 160, 160], breakpoints = [{ id: 0, maxWidth: 768, buttonSize: 40 }],
  publishFolders = ['pdf|files'], name = 'Velquor1', label, more = [], fields = {}, args = [],
} = {}) {
  const project = path.join(folder, 'site.qnp');
  const objects = [{ name, settings, rect, label }, ...more].map((o) => ({
    name: o.name, id: o.settings.id, rect: o.rect, record: encodeRecord(o.settings).toString('base64'),
    ...(o.label === undefined ? {} : { label: o.label }),
  }));
  fs.writeFileSync(project, JSON.stringify({ qnhostProject: 1, breakpoints, publishFolders, objects, ...fields }));
  const site = path.join(folder, 'site');
  const stdout = qnhost(['publish', project, '--out', site, ...args]);
  if (stdout.trim() !== path.join(site, 'index.html'))
    throw new Error(`qnhost publish printed ${JSON.stringify(stdout)}`);
  return { project, site };
}

export function qnhost(args) {
  const exe = process.env.QNHOST ?? path.resolve('build-output/qnhost');
  return execFileSync(exe, args, { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
}

export function qnhostResult(args) {
  const exe = process.env.QNHOST ?? path.resolve('build-output/qnhost');
  return spawnSync(exe, args, { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8', '.pdf': 'application/pdf',
};

// Serves a folder on 127.0.0.1; resolves to { url, close }.
export function serve(root) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// The page's stylesheet: the text of the one <style> element of its index.html.
export function pageStylesheet(site) {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const styles = [...html.matchAll(/<style>([^]*?)<\/style>/g)];
  if (styles.length !== 1) throw new Error(`${styles.length} style elements in ${site}/index.html`);
  return styles[0][1];
}

// Adds content of a test's own to a published page: markup at the end of the body and a
// stylesheet file linked from the head (the page's policy allows no inline style).
export function addToPage(site, { html = '', css = '' }) {
  const file = path.join(site, 'index.html');
  fs.writeFileSync(path.join(site, 'added.css'), css);
  const page = fs.readFileSync(file, 'utf8')
    .replace('</head>', '<link rel="stylesheet" href="added.css">\r\n</head>')
    .replace('</body>', `${html}\r\n</body>`);
  fs.writeFileSync(file, page);
}

// Opens a published site in a fresh page of a browser of browsers.mjs (options as its newPage
// takes them, such as viewport or reducedMotion), once its fonts are ready. named(role, name)
// lists the elements the browser's accessibility tree gives that role and name. close() fails
// the test when the page logged an error: a script error, a refusal by the page's policy or
// a missing file.
export async function openSite(browser, site, options = {}) {
  const server = await serve(site);
  const { page, close } = await browser.newPage(options);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    // Browsers ask for a site icon that no published site has.
    if (m.type() === 'error' && !(m.location().url ?? '').endsWith('/favicon.ico')) errors.push(m.text());
  });
  await page.goto(server.url);
  await page.evaluate(() => document.fonts.ready);
  return {
    page, server, errors,
    named: (role, name) => browser.named(page, role, name),
    close: async () => {
      await close();
      await server.close();
      if (errors.length) throw new Error(`the page logged errors: ${errors.join('; ')}`);
    },
  };
}

// Ink of a character drawn on a canvas in the given family, and whether it differs from the
// same character in a family that does not exist (the fallback).
export const inkInFamily = (page, family, character) => page.evaluate(([f, c]) => {
  const draw = (font) => {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 48;
    const g = canvas.getContext('2d');
    g.font = font;
    g.textBaseline = 'top';
    g.fillText(c, 4, 4);
    return Array.from(g.getImageData(0, 0, 48, 48).data.filter((_, i) => i % 4 === 3));
  };
  const own = draw(`32px "${f}"`);
  const fallback = draw('32px "no such family"');
  return { ink: own.filter((a) => a > 0).length, differs: own.some((a, i) => a !== fallback[i]) };
}, [family, character]);

// The pixels of a PNG as the browsers write screenshots (8 bits a sample, RGB or RGBA, not
// interlaced): { width, height, rgba }.
export function decodePng(bytes) {
  const png = Buffer.from(bytes);
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`a PNG of a form not read here: ${body.toString('hex')}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xFF;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 0xFF);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + 3);
  return { width, height, rgba };
}

// How many pixels of a part of the page (CSS pixels, the page unscrolled) differ clearly from
// the colour most of them have: the ink drawn on its background.
export async function inkIn(page, box) {
  const clip = { x: Math.floor(box.x), y: Math.floor(box.y), width: Math.ceil(box.width), height: Math.ceil(box.height) };
  const { width, height, rgba } = decodePng(await page.screenshot({ clip }));
  const counts = new Map();
  for (let i = 0; i < width * height * 4; i += 4) {
    const key = rgba.readUInt32BE(i);
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const background = [...counts].sort((a, b) => b[1] - a[1])[0][0];
  const bg = [background >>> 24, (background >>> 16) & 0xFF, (background >>> 8) & 0xFF];
  let ink = 0;
  for (let i = 0; i < width * height * 4; i += 4)
    if (Math.abs(rgba[i] - bg[0]) + Math.abs(rgba[i + 1] - bg[1]) + Math.abs(rgba[i + 2] - bg[2]) > 96) ++ink;
  return ink;
}

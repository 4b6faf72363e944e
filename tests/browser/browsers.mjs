// The browsers the page tests run in, behind one small driver interface: Debian's Chromium
// through playwright-core, and Debian's Firefox ESR through puppeteer-core over WebDriver BiDi.
// A test file calls inEveryBrowser(body) and body runs once per browser with its Browser;
// pages come from browser.newPage(options) with the page API of playwright that the tests use.
//
// VELQUOR_BROWSERS (a comma-separated list of names) limits the run to some of them.
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe } from 'node:test';

import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

function onPath(names) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter))
    for (const name of names) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  throw new Error(`none of ${names.join(', ')} is on PATH`);
}

const DEFAULT_VIEWPORT = { width: 1024, height: 768 };

class ChromiumBrowser {
  name = 'chromium';
  canBypassPolicy = true;

  async start() {
    this.browser = await chromium.launch({
      executablePath: onPath(['chromium', 'chromium-browser']),
      args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
  }

  async close() { await this.browser?.close(); }

  // options: viewport, hasTouch, reducedMotion, forcedColors, bypassCSP (as playwright takes them).
  async newPage(options = {}) {
    const context = await this.browser.newContext({ viewport: DEFAULT_VIEWPORT, ...options });
    const page = await context.newPage();
    return { page, close: () => context.close() };
  }

  // The elements of a role whose accessible name, in the browser's own accessibility tree, is
  // name; each given by its title attribute (or id).
  async named(page, role, name) {
    const cdp = await page.context().newCDPSession(page);
    try {
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      const found = [];
      for (const n of nodes) {
        if (n.ignored || n.role?.value !== role || n.name?.value !== name || !n.backendDOMNodeId) continue;
        const { node } = await cdp.send('DOM.describeNode', { backendNodeId: n.backendDOMNodeId });
        const attributes = Object.fromEntries((node.attributes ?? []).flatMap((v, i, l) => (i % 2 ? [] : [[v, l[i + 1]]])));
        found.push(attributes.title ?? attributes.id ?? '');
      }
      return found;
    } finally {
      await cdp.detach();
    }
  }
}

// Firefox takes reduced motion and forced colours from its preferences, which are set at
// launch: one instance per set of them, started when first asked for.
const FIREFOX_PREFERENCES = {
  reducedMotion: { reduce: { 'ui.prefersReducedMotion': 1 }, 'no-preference': { 'ui.prefersReducedMotion': 0 } },
  // "Never" use the page's colours: the forced-colours mode of Firefox.
  forcedColors: { active: { 'browser.display.document_color_use': 2 }, none: {} },
};

class FirefoxBrowser {
  name = 'firefox';
  canBypassPolicy = false; // WebDriver BiDi has no such command
  instances = new Map();

  async start() { await this.instance({}); }

  async close() {
    for (const b of this.instances.values()) await (await b).close();
    this.instances.clear();
  }

  instance(preferences) {
    const key = JSON.stringify(preferences);
    if (!this.instances.has(key)) {
      this.instances.set(key, puppeteer.launch({
        browser: 'firefox', executablePath: process.env.FIREFOX ?? onPath(['firefox-esr', 'firefox']),
        headless: true, extraPrefsFirefox: preferences,
      }));
    }
    return this.instances.get(key);
  }

  async newPage({ viewport = DEFAULT_VIEWPORT, hasTouch = false, bypassCSP, ...rest } = {}) {
    if (bypassCSP) throw new Error('Firefox cannot be told to bypass a page\'s policy');
    let preferences = {};
    for (const [option, value] of Object.entries(rest)) {
      const table = FIREFOX_PREFERENCES[option];
      if (!table || !(value in table)) throw new Error(`no Firefox preference for ${option}: ${value}`);
      preferences = { ...preferences, ...table[value] };
    }
    const browser = await this.instance(preferences);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ ...viewport, hasTouch });
    return { page: playwrightShaped(page), close: () => context.close() };
  }

  async named(page, role, name) {
    const escaped = name.replace(/["\\]/g, '\\$&');
    const handles = await page.puppeteer.$$(`::-p-aria([name="${escaped}"][role="${role}"])`);
    return Promise.all(handles.map((h) => h.evaluate((e) => e.getAttribute('title') ?? e.id)));
  }
}

// A puppeteer page with the calls of playwright's page that differ (argument order, key
// chords, a few helpers); everything else is puppeteer's own.
function playwrightShaped(page) {
  const keyboard = {
    async press(chord) {
      const keys = chord.length > 1 ? chord.split('+') : [chord];
      for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
      await page.keyboard.press(keys.at(-1));
      for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
    },
  };
  const overrides = {
    puppeteer: page,
    keyboard,
    waitForFunction: (fn, arg, { timeout = 30000 } = {}) => page.waitForFunction(fn, { timeout, polling: 'raf' }, arg),
    textContent: (selector) => page.$eval(selector, (e) => e.textContent),
    waitForURL: (pattern) => page.waitForFunction((source) => new RegExp(source).test(location.href),
      { timeout: 10000 }, pattern.source),
  };
  return new Proxy(page, {
    get(target, key) {
      if (key in overrides) return overrides[key];
      const value = Reflect.get(target, key);
      return typeof value === 'function' ? value.bind(target) : value;
    },
  });
}

export const BROWSERS = (process.env.VELQUOR_BROWSERS ?? 'chromium,firefox').split(',').filter(Boolean);
const MAKERS = { chromium: () => new ChromiumBrowser(), firefox: () => new FirefoxBrowser() };

// A started browser of the given name, for scripts outside the test suites.
export async function openBrowser(name) {
  if (!MAKERS[name]) throw new Error(`unknown browser ${name}`);
  const browser = MAKERS[name]();
  await browser.start();
  return browser;
}

// Runs body(browser) inside a suite per browser; the browser is started before the suite's
// tests and closed after them.
export function inEveryBrowser(body) {
  for (const name of BROWSERS) {
    if (!MAKERS[name]) throw new Error(`unknown browser ${name} in VELQUOR_BROWSERS`);
    describe(name, () => {
      const browser = MAKERS[name]();
      before(() => browser.start());
      after(() => browser.close());
      body(browser);
    });
  }
}

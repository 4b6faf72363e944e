// qnhost serve in every browser: the page from the printed URL follows the project as it changes.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { test } from 'node:test';

import { inEveryBrowser } from './browsers.mjs';
import { defaultSettings, encodeRecord, qnhost, tempFolder } from './site_helpers.mjs';

function projectText(settings) {
  return JSON.stringify({
    qnhostProject: 1, breakpoints: [], publishFolders: ['pdf|files'],
    objects: [{ name: 'Velquor1', id: 1, rect: [100, 100, 160, 160], record: encodeRecord(settings).toString('base64') }],
  });
}

// Saved as editors and qnhost save: a new file renamed over the project.
function save(project, text) {
  fs.writeFileSync(`${project}.tmp`, text);
  fs.renameSync(`${project}.tmp`, project);
}

// Starts qnhost serve with its own temporary folder; resolves once it prints its URL.
function startServe(project, ...options) {
  const tmp = tempFolder('serve-tmp');
  const exe = process.env.QNHOST ?? path.resolve('build-output/qnhost');
  const child = spawn(exe, ['serve', project, '--port', '0', ...options], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', TMPDIR: tmp },
  });
  const run = { child, tmp, stdout: '', stderr: '' };
  run.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  child.stderr.on('data', (d) => { run.stderr += d; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      run.stdout += d;
      const url = run.stdout.match(/ at (http:\/\/127\.0\.0\.1:\d+\/) /);
      if (url && !run.url) resolve(Object.assign(run, { url: url[1] }));
    });
    run.exited.then(() => reject(new Error(`qnhost serve ended: ${run.stderr}`)));
  });
}

// The status line of a request sent byte for byte, unlike a client that would tidy the path.
function rawStatus(url, target) {
  const { port } = new URL(url);
  return new Promise((resolve, reject) => {
    let got = '';
    const socket = net.connect(Number(port), '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
    });
    socket.on('data', (d) => {
      got += d;
      if (got.includes('\r\n')) {
        resolve(got.split('\r\n')[0]);
        socket.destroy();
      }
    });
    socket.on('error', reject);
  });
}

// Waits for what a child prints; the page may hear of a change before this process does.
async function until(done, what) {
  for (let i = 0; i < 100 && !done(); ++i) await new Promise((resolve) => setTimeout(resolve, 20));
  assert.ok(done(), what());
}

// The folders qnhost serve made in a temporary folder (Qt may keep a runtime folder there too).
const servedFolders = (tmp) => fs.readdirSync(tmp).filter((name) => name.startsWith('qnhost-serve-'));

// Waits until the button has the colour; the page may be reloading meanwhile.
const showsColour = (page, colour) => page.waitForFunction((c) => {
  const button = document.getElementById('Velquor1-button');
  return button !== null && getComputedStyle(button).backgroundColor === c;
}, colour, { timeout: 2000 });

const buttonColour = (page) => page.$eval('#Velquor1-button', (el) => getComputedStyle(el).backgroundColor);

inEveryBrowser((browser) => {
  test('the served page follows the project, keeps the last good site, and the server ends cleanly', async () => {
    const folder = tempFolder('serve');
    const project = path.join(folder, 'site.qnp');
    const settings = defaultSettings();
    fs.writeFileSync(project, projectText(settings));
    // Beside the project and so outside the served folder.
    fs.writeFileSync(path.join(folder, 'x'), 'not to be served');

    const run = await startServe(project);
    try {
    const [base] = servedFolders(run.tmp);
    assert.ok(base);
    assert.equal(fs.statSync(path.join(run.tmp, base)).mode & 0o777, 0o700);

    const { page, close } = await browser.newPage();
    const listening = page.waitForResponse((r) => r.url().includes('/__qnhost/events'));
    const response = await page.goto(run.url);
    assert.equal(response.headers()['content-type'], 'text/html; charset=utf-8');
    assert.equal(await buttonColour(page), 'rgb(66, 66, 66)');
    assert.equal((await listening).headers()['content-type'], 'text/event-stream');

    // An import shows without a reload by hand.
    const json = path.join(folder, 'colour.json');
    fs.writeFileSync(json, '{"buttonBackgroundColor": "#FF0000"}');
    qnhost(['import', project, json]);
    await showsColour(page, 'rgb(255, 0, 0)');

    // A project that cannot be read: the site stays, the page and the console say why.
    save(project, '{"qnhostProject": 1, "objects": ');
    const problem = await page.waitForSelector('#qnhost-serve-problem', { timeout: 2000 });
    assert.match(await problem.evaluate((e) => e.textContent), /site\.qnp: not valid JSON/);
    assert.equal(await buttonColour(page), 'rgb(255, 0, 0)');
    await until(() => /qnhost: serve: .*site\.qnp: not valid JSON.*last good site/.test(run.stderr), () => run.stderr);
    // A page opened meanwhile shows the last good site and the problem.
    const { page: second, close: closeSecond } = await browser.newPage();
    await second.goto(run.url);
    assert.equal(await buttonColour(second), 'rgb(255, 0, 0)');
    await second.waitForSelector('#qnhost-serve-problem', { timeout: 2000 });

    // Colours are stored as 0x00BBGGRR.
    save(project, projectText({ ...settings, buttonBackgroundColor: 0x00FF00 }));
    await showsColour(page, 'rgb(0, 255, 0)');
    assert.equal(await page.$('#qnhost-serve-problem'), null);

    // Nothing outside the published folder.
    for (const target of ['/../x', '/%2e%2e/x', '/..%2fx'])
      assert.equal(await rawStatus(run.url, target), 'HTTP/1.1 403 Forbidden', target);
    assert.equal(await rawStatus(run.url, '/x'), 'HTTP/1.1 404 Not Found');
    await closeSecond();
    await close();

    run.child.kill('SIGTERM');
    assert.deepEqual(await run.exited, { code: 0, signal: null });
    assert.deepEqual(servedFolders(run.tmp), []);
    } finally {
      run.child.kill('SIGKILL');
    }
  });
});

test('serve refuses a project it cannot publish and a bad port', async () => {
  const folder = tempFolder('serve-bad');
  const exe = process.env.QNHOST ?? path.resolve('build-output/qnhost');
  const cases = [
    [['serve', path.join(folder, 'missing.qnp'), '--port', '0'], 1, /missing\.qnp: no such file/],
    [['serve', path.join(folder, 'missing.qnp'), '--port', '70000'], 2, /--port needs a port number/],
    [['serve'], 2, /usage: qnhost serve PROJECT/],
  ];
  for (const [args, status, message] of cases) {
    const tmp = tempFolder('serve-bad-tmp');
    const child = spawn(exe, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', TMPDIR: tmp } });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const code = await new Promise((resolve) => child.on('exit', resolve));
    assert.equal(code, status, args.join(' '));
    assert.match(stderr, message);
    assert.deepEqual(servedFolders(tmp), [], args.join(' '));
  }
});

test('a library added to the font library publishes again; Ctrl+C ends the server cleanly', async () => {
  const folder = tempFolder('serve-fonts');
  const project = path.join(folder, 'site.qnp');
  const library = path.join(folder, 'library');
  fs.mkdirSync(library);
  fs.writeFileSync(project, projectText(defaultSettings()));
  const run = await startServe(project, '--font-library', library);
  try {
    fs.mkdirSync(path.join(library, 'Ion'));
    fs.copyFileSync('assets/font-library/Material Icons/MaterialIcons-Regular.ijmap', path.join(library, 'Ion', 'Ion.ijmap'));
    await until(() => /published again/.test(run.stdout), () => run.stdout);
    run.child.kill('SIGINT');
    assert.deepEqual(await run.exited, { code: 0, signal: null });
    assert.deepEqual(servedFolders(run.tmp), []);
  } finally {
    run.child.kill('SIGKILL');
  }
});

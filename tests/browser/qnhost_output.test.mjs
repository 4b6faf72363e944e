// qnhost output prints the module's page output byte for byte.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { defaultSettings, encodeRecord, qnhost, qnhostResult, tempFolder } from './site_helpers.mjs';

function writeProject(settings, extra = {}) {
  const file = path.join(tempFolder('output'), 'p.qnp');
  fs.writeFileSync(file, JSON.stringify({
    qnhostProject: 1, breakpoints: [], publishFolders: ['pdf|files'],
    objects: [{ name: 'Velquor1', id: 1, rect: [0, 0, 60, 60], record: encodeRecord(settings).toString('base64') }],
    ...extra,
  }));
  return file;
}

const output = (project, ...args) => qnhost(['output', project, ...args]);

test('each kind of output, placeholders and CR LF kept', () => {
  const project = writeProject(defaultSettings());
  assert.equal(output(project, '--what', 'css'), fs.readFileSync('tests/fixtures/output/default.css', 'utf8'));
  const html = output(project, '--what', 'html');
  assert.ok(html.startsWith('<div id="$ID$">\r\n<div id="$ID$-menu">\r\n<a href="" class="menu-item" title="Email">'));
  assert.ok(html.endsWith('<a href="#" id="$ID$-button"><i class="fa fa-th"></i></a>\r\n</div>\r\n'));
  assert.equal(output(project, '--what', 'script').split('\r\n').length, 6);
  assert.equal(output(project, '--what', 'resources'), 'jquery-1.12.4.min.js\nfontawesome-webfont.ttf\n');
  assert.equal(output(project, '--what', 'library'), 'Font Awesome');
});

test('breakpoint output and loading a breakpoint first', () => {
  const s = defaultSettings();
  s.breakpoints = { '-1': '24|356|32', 3: '|400|50' };
  const project = writeProject(s);
  assert.equal(output(project, '--what', 'breakpoint-css', '--breakpoint', '3', '--height', '44'),
    '#$ID$,\r\n#$ID$-menu\r\n{\r\n   height: 400px;\r\n   width: 400px;\r\n}\r\n'
    + '#$ID$-button\r\n{\r\n   height: 44px;\r\n   left: 0;\r\n   line-height: 44px;\r\n   width: 44px;\r\n}\r\n'
    + '#$ID$ a#$ID$-button\r\n{\r\n   font-size: 50px;\r\n}\r\n'
    + '#$ID$ a#$ID$-button i\r\n{\r\n   font-size: 50px;\r\n   width: 50px;\r\n}\r\n');
  assert.equal(output(project, '--what', 'breakpoint-css', '--breakpoint', '9', '--height', '44'), '');
  const css = output(project, '--what', 'css', '--load-breakpoint', '3');
  assert.match(css, /#\$ID\$,\r\n#\$ID\$-menu\r\n\{\r\n {3}height: 400px;/);
  assert.match(css, /font-size: 50px;\r\n {3}width: 50px;/);
});

test('font folders and publish folders reach the object', () => {
  const s = defaultSettings();
  s.iconFontName = 'Material Icons';
  s.items = [{ text: 'Doc', icon: 'alarm', url: 'file:///home/u/a.PDF' }];
  const project = writeProject(s, { publishFolders: ['pdf|docs'] });
  assert.match(output(project, '--what', 'html'), /<a href="\.\/docs\/a\.PDF" class="menu-item" title="Doc"><i class="alarm"><\/i><\/a>/);
  assert.match(output(project, '--what', 'css'), /#\$ID\$ \.alarm:before\r\n\{\r\n {3}content: "\\e855";/);
  // A library of the font library is found in the folder that --font-library names.
  const library = tempFolder('lib');
  fs.mkdirSync(path.join(library, 'Ion'));
  fs.copyFileSync('assets/font-library/Material Icons/MaterialIcons-Regular.ijmap', path.join(library, 'Ion', 'Ion.ijmap'));
  const ion = writeProject({ ...s, iconFontName: 'Ion', items: [{ text: 'R', icon: '3d Rotation' }] });
  assert.match(output(ion, '--what', 'css', '--font-library', library), /#\$ID\$ \.3d-Rotation:before\r\n\{\r\n {3}content: "\\e84d";/);
  assert.match(output(ion, '--what', 'css'), /#\$ID\$ \.3d-Rotation:before\r\n\{\r\n {3}content: "\\";/);
});

test('bad arguments give one line and exit 2', () => {
  const project = writeProject(defaultSettings());
  for (const args of [['--what', 'pdf'], ['--what', 'breakpoint-css', '--breakpoint', '0'], [],
    ['--what', 'css', '--load-breakpoint', 'x']]) {
    const r = qnhostResult(['output', project, ...args]);
    assert.equal(r.status, 2, args.join(' '));
    assert.equal(r.stdout, '');
    assert.equal(r.stderr.split('\n').filter((l) => l.startsWith('qnhost:')).length, 1, r.stderr);
  }
});

// The page in headless Chromium, over a table of cases: the archive and the
// palette chosen as a user would, the options typed, then the report table,
// the pictures and the downloads compared with what the native zukpal gives
// for the same command line, byte for byte and pixel for pixel.
//
//   node tests/web/browser_test.mjs SITE NATIVE_BUILD OUT_DIR
//
// SITE is the page with its module (build/web/site), NATIVE_BUILD the folder
// of the native build (zukpal, make_bench_archive, tests/compare_pictures),
// OUT_DIR where the fixtures, the downloads and the screenshot go. Prints
// one line per case and "N passed, N failed"; exits 1 on any failure.
import { spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, native, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !native || !outDir) {
  console.log('usage: node browser_test.mjs SITE NATIVE_BUILD OUT_DIR');
  process.exit(2);
}
const chromium = process.env.ZUK_CHROMIUM || '/usr/bin/chromium';
const repository = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const fixtures = path.join(outDir, 'fixtures');
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(path.join(fixtures, 'downloads'), { recursive: true });

// ---- fixtures, made here or by the project's own programs -----------------

function fixture(name, bytes) {
  fs.writeFileSync(path.join(fixtures, name), bytes);
  return name;
}

fs.copyFileSync(path.join(repository, 'examples/example.zuk'), path.join(fixtures, 'example.zuk'));
fs.copyFileSync(path.join(repository, 'examples/sunset.mas'), path.join(fixtures, 'sunset.mas'));
const example = fs.readFileSync(path.join(fixtures, 'example.zuk'));
// Sixteen colours of a GIMP palette: the rest is padded with black.
fixture('sixteen.gpl', 'GIMP Palette\nName: sixteen\nColumns: 4\n#\n' +
  Array.from({ length: 16 }, (_, i) => `${i * 16} ${255 - i * 16} ${(i * 97) % 256}\tcolour ${i}\n`).join(''));
// 256 colours of raw RGB.
fixture('ramp.act', Buffer.from(Array.from({ length: 768 }, (_, i) => (i % 3 === 1 ? 255 - (i / 3 | 0) : i / 3 | 0))));
fixture('notes.txt', 'these are not colours\n');
// The example cut short halfway through: a lump cut short.
fixture('damaged.zuk', example.subarray(0, Math.floor(example.length / 2) + 3));
// 64 MiB for the speed, written by the benchmark's generator.
const made = spawnSync(path.join(native, 'make_bench_archive'), [path.join(fixtures, 'big.zuk'), path.join(fixtures, 'big.mas'), '65536']);
if (made.status !== 0) throw new Error('make_bench_archive failed: ' + made.stdout + made.stderr);

// ---- the native tool on the same command lines ---------------------------

function runNative(argv) {
  const started = process.hrtime.bigint();
  const run = spawnSync(path.join(native, 'zukpal'), argv, { cwd: fixtures, maxBuffer: 1 << 26 });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  return { status: run.status, console: run.stdout.toString('utf8'), seconds };
}

// A native run that writes `output` (relative to the fixtures, perhaps in
// downloads/ so as not to meet the input's own name).
function nativeFile(argv, output) {
  const file = path.join(fixtures, output);
  fs.rmSync(file, { force: true });
  const run = runNative([...argv, output]);
  return { ...run, bytes: fs.existsSync(file) ? fs.readFileSync(file) : null, file };
}

function nativePicture(argv, output) {
  const file = path.join(fixtures, output);
  fs.rmSync(file, { force: true });
  const run = runNative([...argv, '--png', output]);
  return { ...run, bytes: fs.existsSync(file) ? fs.readFileSync(file) : null, file };
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// ---- the page ------------------------------------------------------------

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ pid: server.pid, url: `http://127.0.0.1:${port[1]}/` });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code + said)));
  });
}

const root = typeof process.getuid === 'function' && process.getuid() === 0;
const profile = fs.mkdtempSync(path.join(outDir, 'chromium-'));
const server = await serve();
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', ...(root ? ['--no-sandbox'] : [])],
});

const results = { passed: 0, failed: 0 };
let page;
let outside = [];  // requests the page made to anywhere but its server

// A fresh page, served or opened from the disk; `zoom` 2 shows it as at
// 200% in a window 1280 pixels wide.
async function openPage({ zoom = 1, height = 900, fromDisk = false }) {
  if (page) await page.close();
  page = await browser.newPage();
  await page.setViewport({ width: 1280 / zoom, height: height / zoom, deviceScaleFactor: zoom });
  page.on('pageerror', (error) => console.log('  page error: ' + error.message));
  // Nothing may come from elsewhere, or go anywhere: only the page's own files.
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(server.url) && !/^(file|blob|data):/.test(url)) outside.push(url);
  });
  await page.goto(fromDisk ? 'file://' + path.join(site, 'index.html') : server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.state !== 'loading');
}

// Waits for the page to settle after the refresh that its last change started.
async function settled() {
  await page.waitForFunction(
    () => document.body.dataset.state !== 'busy' && document.body.dataset.finished === document.body.dataset.generation,
    { timeout: 120000 });
}

async function pageText(id) {
  return page.$eval('#' + id, (element) => element.textContent);
}

// The bytes behind a picture or a download link, from the page itself.
async function pageBytes(selector, attribute) {
  const base64 = await page.$eval(selector, async (element, attribute) => {
    const blob = await (await fetch(element[attribute])).blob();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, attribute);
  return Buffer.from(base64, 'base64');
}

async function pageDigest(selector) {
  return page.$eval(selector, async (element) => {
    const data = await (await fetch(element.href)).arrayBuffer();
    return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', data)), (b) => b.toString(16).padStart(2, '0')).join('');
  });
}

// Chooses the files with the file inputs, or drops them on their boxes.
async function choose(archive, palette, drop) {
  for (const [kind, name] of [['archive', archive], ['palette', palette]]) {
    if (!drop) {
      await (await page.$('#' + kind)).uploadFile(path.join(fixtures, name));
      continue;
    }
    const base64 = fs.readFileSync(path.join(fixtures, name)).toString('base64');
    await page.$eval('#' + kind + '-drop', (zone, name, base64) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
      zone.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      zone.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, name, base64);
  }
  await settled();
}

// Types the options with the keyboard, each field reached with Tab from the
// one before, then waits for the refresh that the typing starts.
async function typeOptions(options) {
  const before = Number(await page.evaluate(() => document.body.dataset.generation || 0));
  await page.focus('#keep');
  for (const [i, id] of ['keep', 'targets', 'lump', 'width'].entries()) {
    if (i > 0) await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement.id);
    if (focused !== id) throw new Error(`Tab reached #${focused}, not #${id}`);
    if (options[id] === undefined) continue;
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(options[id]);
  }
  await page.waitForFunction((before) => Number(document.body.dataset.generation || 0) > before, {}, before);
  await settled();
}

function optionWords(options, which) {
  const words = [];
  for (const id of which) if (options[id]) words.push('--' + id, options[id]);
  return words;
}

const stem = (name) => name.replace(/\.[^.]*$/, '');

// Checks of one case: each a name and a failure text, or null when it holds.
function check(failures, what, good, detail) {
  if (!good) failures.push(what + (detail ? ': ' + detail : ''));
}

function comparePictures(failures, what, got, expected) {
  check(failures, what + ' exists', got && expected.bytes);
  if (!got || !expected.bytes) return;
  const file = path.join(outDir, 'page-' + path.basename(expected.file));
  fs.writeFileSync(file, got);
  const compared = spawnSync(path.join(native, 'tests/compare_pictures'), [file, expected.file]);
  check(failures, what + ' has the native pixels', compared.status === 0, String(compared.stdout).trim());
  check(failures, what + ' has the native bytes', got.equals(expected.bytes));
}

// One case: choose the files (and type the options), then compare all that
// shows; with `remap`, remap and compare the download too.
async function runCase(c) {
  const failures = [];
  await openPage(c);
  if (c.options) await typeOptions(c.options);
  await choose(c.archive, c.palette, c.drop);
  const options = c.options || {};
  const remapWords = optionWords(options, ['keep', 'targets']);
  const state = await page.evaluate(() => document.body.dataset.state);
  const shown = await pageText('console');
  if (c.fails) {
    const expected = c.fails();
    check(failures, 'the page failed', state === 'failed', state);
    check(failures, 'the console is the native one', shown + '\n' === expected.console, JSON.stringify(shown));
    check(failures, 'the native run failed too', expected.status === 255);
  } else {
    check(failures, 'the page is ready', state === 'ready', state + ' ' + shown);
    const report = nativePicture(['report', c.archive, c.palette, ...remapWords], 'report.png');
    const table = await pageText('report-table');
    check(failures, 'the report table is the native one', table + '\n' === report.console.replace(/wrote report.png\n$/, ''));
    comparePictures(failures, 'the report picture', await pageBytes('#report-picture', 'src'), report);
    const preview = nativePicture(['preview', c.archive, c.palette, ...remapWords, ...optionWords(options, ['lump', 'width'])], 'preview.png');
    comparePictures(failures, 'the preview', await pageBytes('#preview-picture', 'src'), preview);
    const mas = nativeFile(['import', c.palette], 'downloads/' + stem(c.palette) + '.mas');
    check(failures, 'the MAS download is the native one', (await pageBytes('#download-mas', 'href')).equals(mas.bytes));
    const gpl = nativeFile(['export', 'downloads/' + stem(c.palette) + '.mas'], 'downloads/' + stem(c.palette) + '.gpl');
    check(failures, 'the GPL download is the native one', (await pageBytes('#download-gpl', 'href')).equals(gpl.bytes));
    if (c.then) await c.then(failures);
  }
  if (c.remap) {
    const output = stem(c.archive) + '-' + stem(c.palette) + '.zuk';
    const started = Date.now();
    await page.focus('#remap');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => ['remapped', 'failed'].includes(document.body.dataset.state), { timeout: 300000 });
    const pageSeconds = (Date.now() - started) / 1000;
    const expected = nativeFile(['remap', c.archive, c.palette, ...remapWords], 'downloads/' + output);
    fs.rmSync(expected.file);
    const gotDigest = await pageDigest('#download-archive');
    check(failures, 'the remapped archive is the native one', gotDigest === sha256(expected.bytes));
    check(failures, 'the remap console is the native one', (await pageText('console')) + '\n' === expected.console);
    if (c.timed) {
      const bigNative = spawnSync('bash', ['-c', 'TIMEFORMAT=%R; time ' + path.join(native, 'zukremap') + ' big.zuk big.mas big-native.zuk > /dev/null'],
        { cwd: fixtures });
      console.log(`  ${c.archive} (${(fs.statSync(path.join(fixtures, c.archive)).size / 1048576).toFixed(0)} MiB): ` +
        `remap in Chromium ${pageSeconds.toFixed(2)} s from the key press to the download ` +
        `(zukpal's own run in the worker ${(Number(await page.evaluate(() => document.body.dataset.runMilliseconds)) / 1000).toFixed(2)} s), ` +
        `native zukpal remap ${expected.seconds.toFixed(2)} s, native zukremap ${String(bigNative.stderr).trim()} s`);
      fs.rmSync(path.join(fixtures, 'big-native.zuk'), { force: true });
    }
  }
  check(failures, 'the page fetched nothing from elsewhere', outside.length === 0, outside.join(' '));
  outside = [];
  if (c.zoom) {
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    check(failures, 'nothing runs off the side at 200%', overflow <= 0, overflow + ' pixels too wide');
  }
  if (c.screenshot) await page.screenshot({ path: path.join(outDir, c.screenshot) });
  return failures;
}

const cases = [
  { what: 'the example onto its MAS palette, remapped', archive: 'example.zuk', palette: 'sunset.mas', remap: true,
    height: 1500, screenshot: 'page.png' },
  { what: 'the page opened from the disk', archive: 'example.zuk', palette: 'sunset.mas', remap: true, fromDisk: true },
  { what: 'the files dropped on their boxes', archive: 'example.zuk', palette: 'sixteen.gpl', drop: true },
  { what: 'a GIMP palette of sixteen colours, kept indices and targets', archive: 'example.zuk', palette: 'sixteen.gpl',
    options: { keep: '0,255', targets: '0-15' }, remap: true },
  { what: 'an ACT palette, one lump at a width of its own', archive: 'example.zuk', palette: 'ramp.act',
    options: { lump: 'FLOOR.TIL', width: '16' } },
  { what: 'an option changed on the page redraws the report', archive: 'example.zuk', palette: 'sunset.mas',
    then: async (failures) => {
      const before = await pageText('report-table');
      await typeOptions({ targets: '0-127' });
      const report = nativePicture(['report', 'example.zuk', 'sunset.mas', '--targets', '0-127'], 'report.png');
      const table = await pageText('report-table');
      check(failures, 'the table changed', table !== before);
      check(failures, 'the new table is the native one', table + '\n' === report.console.replace(/wrote report.png\n$/, ''));
      comparePictures(failures, 'the new report picture', await pageBytes('#report-picture', 'src'), report);
    } },
  { what: 'at 200%, a palette padded with black', archive: 'example.zuk', palette: 'sixteen.gpl', zoom: 2,
    remap: true },
  { what: 'a damaged archive', archive: 'damaged.zuk', palette: 'sunset.mas',
    fails: () => runNative(['report', 'damaged.zuk', 'sunset.mas']) },
  { what: 'a file that is no palette', archive: 'example.zuk', palette: 'notes.txt',
    fails: () => runNative(['import', 'notes.txt', 'notes.mas']) },
  { what: 'a bad --keep list', archive: 'example.zuk', palette: 'sunset.mas', options: { keep: '300' },
    fails: () => runNative(['report', 'example.zuk', 'sunset.mas', '--keep', '300']) },
  { what: 'a bad --width', archive: 'example.zuk', palette: 'sunset.mas', options: { width: 'wide' },
    fails: () => runNative(['preview', 'example.zuk', 'sunset.mas', '--width', 'wide', '--png', 'preview.png']) },
  { what: 'a 64 MiB archive, with its progress', archive: 'big.zuk', palette: 'big.mas', remap: true, timed: true,
    then: async (failures) => {
      await page.evaluate(() => {
        window.progressSeen = false;
        new MutationObserver(() => { if (!document.getElementById('progress-box').hidden) window.progressSeen = true; })
          .observe(document.getElementById('progress-box'), { attributes: true });
      });
    } },
];

for (const c of cases) {
  let failures;
  try {
    failures = await runCase(c);
    if (c.timed) check(failures, 'the progress bar showed', await page.evaluate(() => window.progressSeen));
  } catch (error) {
    failures = [String(error.stack || error)];
  }
  if (failures.length === 0) {
    results.passed++;
    console.log('ok   ' + c.what);
  } else {
    results.failed++;
    console.log('FAIL ' + c.what);
    for (const failure of failures) console.log('     ' + failure);
  }
}

await browser.close();
process.kill(server.pid);
fs.rmSync(profile, { recursive: true, force: true });
for (const big of ['big.zuk', 'big.mas']) fs.rmSync(path.join(fixtures, big), { force: true });
console.log(`${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);

// The page in headless Chromium, case by case: the files chosen, dropped or
// pasted as a user would, the options typed or clicked, then everything the
// page shows (the report's table and summary, its lumps and their shapes,
// the preview's pixels) and everything it offers for download compared
// with what the native zukpal gives for the same command line, byte for
// byte and pixel for pixel; its faults and its features each a case; and
// the targets measured in one run with the native tools.
//
//   node tests/web/browser_test.mjs SITE NATIVE_BUILD OUT_DIR [CASE...]
//
// SITE is the page with its module (build/web/site), NATIVE_BUILD the folder
// of the native build (zukpal, zukremap, make_bench_archive), OUT_DIR where
// the fixtures, the downloads and the screenshots go. CASE words run only
// the cases whose names hold one of them. Prints one line per case, each
// target's figure with its verdict, and "N passed, N failed"; exits 1 on
// any failure. The targets' verdicts are figures of this machine, not
// failures: a case fails only on what the page does.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, native, outDir] = process.argv.slice(2, 5).map((p) => path.resolve(p));
const only = process.argv.slice(5);
if (!site || !native || !outDir) {
  console.log('usage: node browser_test.mjs SITE NATIVE_BUILD OUT_DIR [CASE...]');
  process.exit(2);
}
const chromium = process.env.ZUK_CHROMIUM || '/usr/bin/chromium';
const repository = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const fixtures = path.join(outDir, 'fixtures');
const downloads = path.join(outDir, 'downloads');
fs.rmSync(outDir, { recursive: true, force: true });
for (const folder of [fixtures, downloads, path.join(fixtures, 'native')]) fs.mkdirSync(folder, { recursive: true });
const axeSource = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules/axe-core/axe.min.js'), 'utf8');

// ---- fixtures, made here or by the project's own programs -----------------

function fixture(name, bytes) {
  fs.writeFileSync(path.join(fixtures, name), bytes);
  return name;
}
const fixtureBytes = (name) => fs.readFileSync(path.join(fixtures, name));

for (const name of ['example.zuk', 'sunset.mas', 'art.zuk', 'lantern.gpl']) fs.copyFileSync(path.join(repository, 'examples', name), path.join(fixtures, name));
const example = fixtureBytes('example.zuk');
// Sixteen colours of a GIMP palette: the rest is padded with black.
fixture('sixteen.gpl', 'GIMP Palette\nName: sixteen\nColumns: 4\n#\n' +
  Array.from({ length: 16 }, (_, i) => `${i * 16} ${255 - i * 16} ${(i * 97) % 256}\tcolour ${i}\n`).join(''));
// 256 colours of raw RGB.
fixture('ramp.act', Buffer.from(Array.from({ length: 768 }, (_, i) => (i % 3 === 1 ? 255 - (i / 3 | 0) : i / 3 | 0))));
// A JASC-PAL palette of 24 colours.
fixture('warm.pal', 'JASC-PAL\r\n0100\r\n24\r\n' + Array.from({ length: 24 }, (_, i) => `${255 - i * 8} ${i * 6} ${i * 3}\r\n`).join(''));
fixture('notes.txt', 'these are not colours\n');
// The example cut short halfway through: a lump cut short.
fixture('damaged.zuk', example.subarray(0, Math.floor(example.length / 2) + 3));

// Lumps spelled out: a name, its NUL, the size field (the high half first,
// each half low byte first), the data.
function lump(name, data) {
  const size = Buffer.alloc(4);
  size.writeUInt16LE((data.length >>> 16) & 0xffff, 0);
  size.writeUInt16LE(data.length & 0xffff, 2);
  return Buffer.concat([Buffer.from(name + '\0', 'latin1'), size, data]);
}
// An archive read back: each lump's upper-cased name, size and data, by
// the layout above.
function archiveLumps(bytes) {
  const found = [];
  for (let at = 0; at < bytes.length;) {
    const end = bytes.indexOf(0, at);
    const name = bytes.subarray(at, end).toString('latin1').toUpperCase();
    const size = bytes.readUInt16LE(end + 1) * 65536 + bytes.readUInt16LE(end + 3);
    found.push({ name, size, data: bytes.subarray(end + 5, end + 5 + size) });
    at = end + 5 + size;
  }
  return found;
}

const sunset = fixtureBytes('sunset.mas');
// An archive of palettes alone: zukpal remap takes it; no lump to preview.
fixture('palettes.zuk', Buffer.concat([lump('first.mas', sunset), lump('second.mas', sunset)]));
// Two hundred other lumps before the palette, and a lump cut short at the end:
// the fault comes after a console longer than its box.
const skipped = Array.from({ length: 200 }, (_, i) => lump('note' + i + '.txt', Buffer.from('n')));
fixture('long-damaged.zuk', Buffer.concat([...skipped, lump('palette.mas', sunset), lump('hero.mxs', Buffer.alloc(64, 3)).subarray(0, 40)]));

// Names that would be markup: they must show as the text they are.
fixture('markup.zuk', Buffer.concat([lump('palette.mas', sunset), lump('<b>bold</b>.mxs', Buffer.alloc(64, 5)),
  lump('<img src=x onerror=alert(1)>.til', Buffer.alloc(16, 9))]));
fixture('<i>slanted.gpl', fs.readFileSync(path.join(fixtures, 'sixteen.gpl')));

function made(program, args) {
  const run = spawnSync(path.join(native, program), args, { cwd: fixtures });
  if (run.status !== 0) throw new Error(program + ' ' + args.join(' ') + ' failed: ' + run.stdout + run.stderr);
}
// The benchmark's archives: 64 MiB of 64 KiB lumps, 256 MiB and 16 MiB of
// them, and 64 MiB of 6.1 million lumps of one byte.
made('make_bench_archive', ['big.zuk', 'big.mas', '65536']);
made('make_bench_archive', ['huge.zuk', 'huge.mas', '262144']);
made('make_bench_archive', ['middle.zuk', 'middle.mas', '16384']);
made('make_bench_archive', ['tiny.zuk', 'tiny.mas', '65536', '1']);
// New art for insert: a lump of the example extracted, as a PNG image with
// its palette (which import reads too).
made('zukpal', ['extract', 'example.zuk', 'HERO.MXS', 'hero.png']);
made('zukpal', ['extract', 'art.zuk', 'IMP.MXS', 'imp.png']);

// ---- the native tool on the same command lines ---------------------------

function runNative(argv, tool = 'zukpal') {
  const started = process.hrtime.bigint();
  // Standard output and standard error as one console, in the order written, as the page shows it.
  const run = spawnSync('sh', ['-c', 'exec "$0" "$@" 2>&1', path.join(native, tool), ...argv], { cwd: fixtures, maxBuffer: 1 << 30 });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  return { status: run.status, console: run.stdout.toString('utf8'), seconds };
}

// A native run that writes `output` in fixtures/native/.
function nativeFile(argv, output) {
  const file = path.join(fixtures, 'native', output);
  fs.rmSync(file, { force: true });
  const run = runNative(argv.map((word) => (word === '@' ? 'native/' + output : word)));
  return { ...run, bytes: fs.existsSync(file) ? fs.readFileSync(file) : null, file: 'native/' + output };
}

// The median of three native runs, in seconds.
function nativeSeconds(argv, tool) {
  const times = [0, 1, 2].map(() => runNative(argv, tool).seconds).sort((a, b) => a - b);
  return times[1];
}

const lines = (text) => text.split('\n').filter((line, i, all) => i < all.length - 1 || line !== '');

// zukpal report's console: the lines before its table, its 256 rows, the summary after.
function reportParts(console) {
  const all = lines(console);
  const header = all.findIndex((line) => line.startsWith('old   R  G  B'));
  return { before: all.slice(0, header), rows: all.slice(header + 1, header + 257), summary: all.slice(header + 257) };
}

const squeezed = (text) => text.replace(/\s+/g, ' ').trim();

// ---- the page ------------------------------------------------------------

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    // Its log of every request, read and let go: a pipe left full would hold the server up.
    server.stderr.resume();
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
  protocolTimeout: 600000,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--disable-extensions', '--no-default-browser-check', '--js-flags=--expose-gc',
    ...(root ? ['--no-sandbox'] : [])],
});
const cdp = await browser.target().createCDPSession();
const finishedDownloads = new Map();  // guid -> resolve
cdp.on('Browser.downloadProgress', (event) => {
  if (event.state !== 'completed' && event.state !== 'canceled') return;
  const waiting = finishedDownloads.get(event.guid);
  if (waiting) waiting(event.state);
});
let startedDownload = null;
cdp.on('Browser.downloadWillBegin', (event) => { if (startedDownload) startedDownload(event); });

// A page of its own origin without the page's policy, for decoding PNG files
// and for asking whether a download's address still holds its bytes.
const helper = await browser.newPage();
await helper.goto(server.url + 'no-such-page', { waitUntil: 'load' });

const results = { passed: 0, failed: 0 };
const targets = [];
let context = null;
let page = null;
let outside = [];  // requests the page made to anywhere but its server

// A fresh page in a context of its own (storage included), served or opened
// from the disk; `zoom` 2 shows it as at 200% in a window 1280 pixels wide.
async function openPage({ width = 1280, zoom = 1, height = 900, fromDisk = false, keep = false } = {}) {
  if (!keep) {
    if (context) await context.close();
    context = await browser.createBrowserContext();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', browserContextId: context.id, downloadPath: downloads, eventsEnabled: true });
  } else if (page) {
    await page.close();
  }
  page = await context.newPage();
  await page.setViewport({ width: Math.round(width / zoom), height: Math.round(height / zoom), deviceScaleFactor: zoom });
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(server.url) && !/^(file|blob|data):/.test(url)) outside.push(url);
  });
  // What the page says to a screen reader, and what its policy refused.
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    window.announced = [];
    document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective + ' ' + event.blockedURI));
    document.addEventListener('DOMContentLoaded', () => {
      const live = document.querySelectorAll('[aria-live], [role="status"], [role="alert"]');
      const observer = new MutationObserver((changes) => {
        for (const change of changes) {
          const region = change.target.nodeType === 1 ? change.target : change.target.parentElement;
          const text = region.closest('[aria-live], [role="status"], [role="alert"]').textContent;
          if (text !== '') window.announced.push(text);
        }
      });
      live.forEach((region) => observer.observe(region, { childList: true, characterData: true, subtree: true }));
    });
  });
  await page.goto(fromDisk ? 'file://' + path.join(site, 'index.html') : server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.state !== 'loading');
}
let pageErrors = [];

// Waits for the page to settle after the change it was given last.
async function settled(timeout = 240000) {
  await page.waitForFunction(
    () => document.body.dataset.state !== 'busy' && document.body.dataset.finished === document.body.dataset.generation,
    { timeout });
}

async function changes(action) {
  const before = Number(await page.evaluate(() => document.body.dataset.generation || 0));
  await action();
  await page.waitForFunction((before) => Number(document.body.dataset.generation || 0) > before, { timeout: 10000 }, before);
  await settled();
}

const text = (selector) => page.$eval(selector, (element) => element.textContent);
const state = () => page.evaluate(() => document.body.dataset.state);

// Chooses a file with its file input, or drops it on its box.
async function choose(kind, name, drop = false) {
  await changes(async () => {
    if (!drop) {
      await (await page.$('#' + kind)).uploadFile(path.join(fixtures, name));
      return;
    }
    await dropFile('#' + kind + '-drop', name);
  });
}

async function dropFile(selector, name) {
  const base64 = fixtureBytes(name).toString('base64');
  await page.$eval(selector, (zone, name, base64) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    zone.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    zone.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, name, base64);
}

// Types into a field with the keyboard, in place of what it held.
async function replaceText(selector, value) {
  await page.focus(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(value);
}

async function typeInto(id, value) {
  await changes(async () => {
    await replaceText('#' + id, value);
  });
}

// The bytes a download link gives, downloaded as a user would.
async function download(selector) {
  const begun = new Promise((resolve) => { startedDownload = resolve; });
  await page.$eval(selector, (link) => link.click());
  const { guid } = await begun;
  startedDownload = null;
  const outcome = await new Promise((resolve) => finishedDownloads.set(guid, resolve));
  finishedDownloads.delete(guid);
  if (outcome !== 'completed') throw new Error('the download of ' + selector + ' did not complete');
  const file = path.join(downloads, guid);
  const bytes = fs.readFileSync(file);
  fs.rmSync(file);
  return bytes;
}

const linkName = (selector) => page.$eval(selector, (link) => link.download);

// The RGBA pixels of a canvas of the page.
async function canvasPixels(id) {
  const base64 = await page.$eval('#' + id, (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return [canvas.width, canvas.height, btoa(text)];
  });
  return { width: base64[0], height: base64[1], pixels: Buffer.from(base64[2], 'base64') };
}

// A PNG file's pixels as RGBA, decoded by Chromium, colours as they are stored.
async function decodedPng(bytes) {
  const [width, height, base64] = await helper.evaluate(async (base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([data], { type: 'image/png' }), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return [bitmap.width, bitmap.height, btoa(text)];
  }, bytes.toString('base64'));
  return { width, height, pixels: Buffer.from(base64, 'base64') };
}

// Whether the object address still gives its bytes, asked by a page of the
// same origin and the same storage.
async function addressHolds(url) {
  const asker = await context.newPage();
  await asker.goto(server.url + 'no-such-page', { waitUntil: 'load' });
  const holds = await asker.evaluate(async (url) => {
    try {
      await (await fetch(url)).arrayBuffer();
      return true;
    } catch (error) {
      return false;
    }
  }, url);
  await asker.close();
  return holds;
}

// axe-core over the page as it stands: the rules that fail, with where.
let axeRuns = 0;
let axeViolations = 0;
async function accessible(failures, when) {
  await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => v.id + ' (' + v.nodes.length + ': ' + v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ') + ')');
  });
  axeRuns++;
  axeViolations += found.length;
  check(failures, 'axe-core finds no violation ' + when, found.length === 0, found.join('; '));
}

// Checks of one case: each a name and a failure text, or nothing when it holds.
function check(failures, what, good, detail) {
  if (!good) failures.push(what + (detail ? ': ' + detail : ''));
}

function target(what, figure, limit, met) {
  targets.push({ what, figure, limit, met });
}

// ---- what the page shows against the native zukpal ------------------------

// The report's table and summary on the page against zukpal report's.
async function compareReport(failures, archive, palette, options = []) {
  const expected = reportParts(runNative(['report', archive, palette, ...options]).console);
  const rows = await page.evaluate(() => [...document.querySelectorAll('#report-rows tr')]
    .map((tr) => [Number(tr.dataset.index), [...tr.children].map((cell) => cell.textContent).join(' ')]));
  const bad = rows.filter(([index, row]) => squeezed(row) !== squeezed(expected.rows[index] || ''));
  check(failures, 'the table has zukpal report\'s 256 rows', rows.length === 256 && bad.length === 0,
    bad.length ? 'row ' + bad[0][0] + ': ' + JSON.stringify(bad[0][1]) + ' against ' + JSON.stringify(expected.rows[bad[0][0]]) : rows.length + ' rows');
  // The command that the summary suggests names the files as each run was
  // given them: the page its own names, the native run the fixtures' paths.
  const unnamed = (text) => text.replace(/(: zukpal remap )\S+ \S+( OUT\.zuk)/g, '$1ARCHIVE PALETTE$2');
  const summary = await text('#summary');
  check(failures, 'the summary is zukpal report\'s', unnamed(summary) === unnamed(expected.summary.join('\n') + '\n'), JSON.stringify(summary));
  return expected;
}

// The palette's downloads against zukpal import and export of the same file
// (with `fill`, import's options that fill it for an archive).
async function comparePaletteDownloads(failures, palette, fill = []) {
  const name = await linkName('#download-mas');
  const mas = nativeFile(['import', palette, '@', ...fill], name);
  check(failures, 'the MAS download is zukpal import\'s', (await download('#download-mas')).equals(mas.bytes));
  const gpl = nativeFile(['export', mas.file, '@'], await linkName('#download-gpl'));
  check(failures, 'the GPL download is zukpal export\'s', (await download('#download-gpl')).equals(gpl.bytes));
  return mas.file;
}

// The page's lump list against zukpal list, with the shapes preview gives them.
async function compareLumps(failures, archive, options = [], from = 1) {
  const listed = lines(runNative(['list', archive]).console).slice(1, -1)
    .map((row) => /^\s*\d+\s+(-?\d+)\s+(\S+(?: \S+)?)\s\s+(.*)$/.exec(row))
    .filter((row) => row && (row[2] === 'colour-index' || row[2] === 'palette-index'));
  // The preview draws as many lumps as fit: the page's first ones are those.
  const shapes = lines(runNative(['preview', archive, 'sunset.mas', '--png', 'native/sheet.png', '--from', String(from), ...options]).console)
    .map((line) => /^(.*): (\d+) x (\d+), width (guessed|given)(; .*)?$/.exec(line)).filter(Boolean);
  const expected = shapes.map((shape, i) => {
    const row = listed[from - 1 + i];
    return row[3].toUpperCase() + ' ' + row[2] + ', ' + Number(row[1]).toLocaleString('en') + ' bytes, ' +
      shape[2] + ' × ' + shape[3] + ', width ' + shape[4];
  });
  const shown = await page.evaluate(() => [...document.querySelectorAll('#lump-list button')].map((button) =>
    button.querySelector('.name').textContent + ' ' + button.querySelector('.facts').textContent));
  const onThePage = Math.min(64, listed.length - from + 1);
  check(failures, 'the lumps are zukpal list\'s, with preview\'s shapes', shown.length === onThePage && expected.length > 0 &&
    JSON.stringify(shown.slice(0, expected.length)) === JSON.stringify(expected),
    shown.length + ' of ' + onThePage + ': ' + JSON.stringify(shown.slice(0, 3)) + ' against ' + JSON.stringify(expected.slice(0, 3)));
  const thumbnails = await page.evaluate(() => [...document.querySelectorAll('#lump-list canvas')].filter((c) => c.width > 0).length);
  check(failures, 'every lump has its thumbnail', thumbnails === onThePage, thumbnails + ' of ' + onThePage);
}

// The preview's pixels against the lump extracted by zukpal, from the
// archive and from zukpal remap's output.
async function comparePreview(failures, archive, palette, lumpName, { remapOptions = [], widths = [], after = true } = {}) {
  const widthWords = widths.flatMap((w) => ['--width', w]);
  const pictures = [['before', archive]];
  if (after) {
    const remapped = nativeFile(['remap', archive, palette, '@', ...remapOptions], 'preview-remapped.zuk');
    pictures.push(['after', remapped.file]);
  }
  let width = null;
  for (const [id, from] of pictures) {
    // The remapped lump at the width the lump had before: a dither's texture is no art to guess a width from.
    const widthOf = width === null ? widthWords : [...widthWords, '--width', lumpName + '=' + width];
    const extracted = nativeFile(['extract', from, lumpName, '@', ...widthOf], id + '.png');
    const expected = await decodedPng(extracted.bytes);
    width = expected.width;
    const got = await canvasPixels(id);
    const rows = Math.min(expected.height, got.height);
    const size = 4 * expected.width * rows;
    check(failures, `the preview ${id} the remap is zukpal's ${lumpName}`, got.width === expected.width && rows > 0 &&
      got.pixels.subarray(0, size).equals(expected.pixels.subarray(0, size)),
      got.width + ' x ' + got.height + ' against ' + expected.width + ' x ' + expected.height);
  }
}

async function pickLump(name) {
  const button = await page.evaluateHandle((name) => [...document.querySelectorAll('#lump-list button')]
    .find((button) => button.querySelector('.name').textContent === name), name);
  await changes(() => button.click());
}

// Remaps with the keyboard: the seconds from the key's press to the download
// offered, as the page's own clock has them.
async function remapOnPage() {
  await page.focus('#remap');
  await page.evaluate(() => {
    window.pressed = 0;
    window.offered = 0;
    document.getElementById('remap').addEventListener('keydown', () => { window.pressed = performance.now(); }, { once: true });
    new MutationObserver((changes, observer) => { window.offered = performance.now(); observer.disconnect(); })
      .observe(document.getElementById('download-archive'), { attributes: true, attributeFilter: ['href'] });
  });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => ['remapped', 'failed'].includes(document.body.dataset.state), { timeout: 300000 });
  return page.evaluate(() => (window.offered - window.pressed) / 1000);
}

// Remaps on the page and compares the download and the console with zukpal remap's.
async function compareRemap(failures, archive, palette, options = []) {
  const seconds = await remapOnPage();
  const expected = nativeFile(['remap', archive, palette, '@', ...options], await linkName('#download-archive'));
  check(failures, 'the remap is offered and done', (await state()) === 'remapped', await text('#console'));
  check(failures, 'the remapped archive is zukpal remap\'s', (await download('#download-archive')).equals(expected.bytes));
  // The page shows no line for the file it offers, as zukpal remap with an option says it.
  const said = lines(expected.console.replace(/^wrote native\/.*\n/m, ''));
  const shown = await text('#console');
  check(failures, 'the remap console is zukpal remap\'s last 500 lines', shown === said.slice(-500).join('\n'),
    JSON.stringify(shown.slice(-300)) + ' against ' + JSON.stringify(said.slice(-500).join('\n').slice(-300)));
  check(failures, 'with the count of those left out', said.length <= 500 ? await page.$eval('#console-omitted', (p) => p.hidden)
    : (await text('#console-omitted')).startsWith((said.length - 500).toLocaleString('en') + ' earlier lines left out'), await text('#console-omitted'));
  check(failures, 'focus stays on the remap button', (await page.evaluate(() => document.activeElement.id)) === 'remap');
  return seconds;
}

const remapOffered = () => page.$eval('#remap', (button) => button.getAttribute('aria-disabled') === 'false');

// ---- the cases -------------------------------------------------------------

// Each case opens its page and checks what it shows; they run in order.
const cases = [];
const test = (what, body) => cases.push({ what, body });

// Files of every kind against the command line, with options typed.
for (const c of [
  { what: 'the example onto its MAS palette', archive: 'example.zuk', palette: 'sunset.mas', remap: true, lump: 'GHOST.MXS' },
  { what: 'the page opened from the disk', archive: 'example.zuk', palette: 'sunset.mas', remap: true, fromDisk: true },
  { what: 'the files dropped on their boxes, a GIMP palette', archive: 'example.zuk', palette: 'sixteen.gpl', drop: true },
  { what: 'kept indices and targets typed', archive: 'example.zuk', palette: 'sixteen.gpl', remap: true,
    options: { keep: '0,255', targets: '0-15' } },
  { what: 'an ACT palette, one lump at a width of its own', archive: 'example.zuk', palette: 'ramp.act', lump: 'FLOOR.TIL',
    options: { width: 'FLOOR.TIL=16' } },
  { what: 'the OKLab distance, a width for every lump, a transparent index', archive: 'example.zuk', palette: 'sixteen.gpl',
    options: { width: '16', transparent: '0' }, distance: 'oklab', remap: true, lump: 'FLOOR.TIL' },
  { what: 'a JASC-PAL palette', archive: 'art.zuk', palette: 'warm.pal', lump: 'MOSS.TIL' },
  { what: 'the palette of a PNG image', archive: 'art.zuk', palette: 'imp.png', remap: true },
  { what: 'at 200%, a palette padded with black', archive: 'example.zuk', palette: 'sixteen.gpl', zoom: 2, remap: true },
  { what: 'on a phone, 390 pixels wide', archive: 'art.zuk', palette: 'lantern.gpl', width: 390, height: 844 },
  { what: 'the fill, the dither at 60% and ciede2000', archive: 'art.zuk', palette: 'lantern.gpl', distance: 'ciede2000',
    checks: ['fill', 'dither'], options: { 'dither-percent': '60', keep: '255' }, lump: 'SPLASH.MXS', remap: true },
  { what: 'the search dither', archive: 'art.zuk', palette: 'lantern.gpl', checks: ['dither'], method: 'search', lump: 'SPLASH.MXS', remap: true },
  { what: 'the ordered dither, a tile', archive: 'art.zuk', palette: 'lantern.gpl', checks: ['dither'], method: 'ordered', lump: 'MOSS.TIL',
    remap: true },
]) {
  test(c.what, async (failures) => {
    await openPage(c);
    const options = c.options || {};
    for (const [id, value] of Object.entries(options)) await typeInto(id, value);
    if (c.distance) await changes(() => page.select('#distance', c.distance));
    for (const id of c.checks || []) await changes(() => page.click('#' + id));
    if (c.method) {
      await changes(() => page.select('#dither-method', c.method));
      check(failures, 'a method of its own takes no strength', await page.$eval('#dither-percent', (f) => f.disabled));
    }
    await choose('archive', c.archive, c.drop);
    await choose('palette', c.palette, c.drop);
    const remapWords = [...(options.keep ? ['--keep', options.keep] : []), ...(options.targets ? ['--targets', options.targets] : []),
      ...(options.transparent ? ['--transparent', options.transparent] : []), ...(c.distance ? ['--distance', c.distance] : []),
      ...((c.checks || []).includes('fill') ? ['--fill'] : []),
      ...((c.checks || []).includes('dither') ? (c.method ? ['--dither-method', c.method] : ['--dither=' + (options['dither-percent'] || '75')]) : [])];
    // The dither changes the art, not the table: the report's own figures of it are zukpal report's alone.
    const reportWords = remapWords.filter((word, i) => !word.startsWith('--dither') && remapWords[i - 1] !== '--dither-method');
    const widths = options.width ? [options.width] : [];
    check(failures, 'the page is ready', (await state()) === 'ready', (await state()) + ' ' + (await text('#console')));
    // Chromium loads no module from the disk: there the modules run joined into one script.
    check(failures, c.fromDisk ? 'from the disk the modules run joined' : 'served, the modules run as modules',
      (await page.evaluate(() => document.querySelector('script[src="page-joined.js"]') !== null)) === Boolean(c.fromDisk));
    await compareReport(failures, c.archive, c.palette, reportWords);
    const fills = remapWords.includes('--fill') ? ['--fill-for', c.archive, ...reportWords.filter((word) => word !== '--fill')] : [];
    await comparePaletteDownloads(failures, c.palette, fills);
    if (fills.length > 0) check(failures, 'the filled palette is named so', (await linkName('#download-mas')).endsWith('-filled.mas'));
    await compareLumps(failures, c.archive, widths.flatMap((w) => ['--width', w]));
    if (c.lump) await pickLump(c.lump);
    const shown = (await text('#lump-label')).split(',')[0];
    if (!options.transparent) await comparePreview(failures, c.archive, c.palette, shown, { remapOptions: remapWords, widths });
    await accessible(failures, 'once the report and the preview show');
    if (c.remap) await compareRemap(failures, c.archive, c.palette, remapWords);
    if (c.zoom || c.width) {
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      check(failures, 'nothing runs off the side', overflow <= 0, overflow + ' pixels too wide');
    }
  });
}

test('the files chosen in either order, and one changed after the other', async (failures) => {
  await openPage();
  await choose('palette', 'sixteen.gpl');
  check(failures, 'with the palette alone the page asks for the archive',
    (await text('#console')) === runNative(['import', 'sixteen.gpl', 'native/s.mas']).console.replace(/wrote .*\n$/, '') + 'Now choose the archive.',
    await text('#console'));
  check(failures, 'the palette alone is offered as MAS and GPL', !(await page.$eval('#download-mas', (a) => a.hidden)));
  check(failures, 'no report yet, and no remap', (await page.$eval('#report-box', (b) => b.hidden)) && !(await remapOffered()));
  await accessible(failures, 'with the palette alone');
  await choose('archive', 'example.zuk');
  await compareReport(failures, 'example.zuk', 'sixteen.gpl');
  await choose('archive', 'art.zuk');
  await compareReport(failures, 'art.zuk', 'sixteen.gpl');
  await compareLumps(failures, 'art.zuk');
  await choose('palette', 'sunset.mas');
  await compareReport(failures, 'art.zuk', 'sunset.mas');
  await comparePaletteDownloads(failures, 'sunset.mas');
  await compareRemap(failures, 'art.zuk', 'sunset.mas');
});

test('remap is offered whenever zukpal remap would run', async (failures) => {
  await openPage();
  // An archive of palettes alone: no lump to preview, and zukpal remap takes it.
  await choose('archive', 'palettes.zuk');
  await choose('palette', 'sixteen.gpl');
  check(failures, 'there is nothing to preview', await page.$eval('#preview-box', (b) => b.hidden));
  check(failures, 'zukpal remap takes it', runNative(['remap', 'palettes.zuk', 'sixteen.gpl', 'native/p.zuk']).status === 0);
  check(failures, 'so the page offers it', await remapOffered());
  await compareRemap(failures, 'palettes.zuk', 'sixteen.gpl');
  // A damaged archive, which zukpal remap refuses.
  await choose('archive', 'damaged.zuk');
  check(failures, 'zukpal remap refuses it', runNative(['remap', 'damaged.zuk', 'sixteen.gpl', 'native/d.zuk']).status === 1);
  check(failures, 'and the page does not offer it', !(await remapOffered()));
  check(failures, 'the page failed', (await state()) === 'failed');
  const expected = runNative(['report', 'damaged.zuk', 'sixteen.gpl']).console;
  check(failures, 'its console is zukpal report\'s', (await text('#console')) + '\n' === expected, await text('#console'));
  await accessible(failures, 'after a failure');
});

test('an ERROR: is always shown, in view, and said', async (failures) => {
  await openPage({ height: 700 });
  await choose('palette', 'sunset.mas');
  await choose('archive', 'long-damaged.zuk');
  const expected = runNative(['report', 'long-damaged.zuk', 'sunset.mas']).console;
  check(failures, 'the console is zukpal report\'s', (await text('#console')) + '\n' === expected, await text('#console'));
  const inView = (selector) => page.evaluate((selector) => {
    const error = [...document.querySelectorAll(selector)].pop();
    const box = document.getElementById('console').getBoundingClientRect();
    const line = error.getBoundingClientRect();
    const inBox = selector !== '#console .error' || (line.top >= box.top - 1 && line.bottom <= box.bottom + 1);
    return { inBox, inWindow: line.top >= 0 && line.bottom <= window.innerHeight, text: error.textContent };
  }, selector);
  const seen = await inView('#console .error');
  check(failures, 'its ERROR: line shows in the window', seen.inBox && seen.inWindow, JSON.stringify(seen));
  const said = await page.evaluate(() => window.announced);
  check(failures, 'the error is said', said.includes(seen.text), JSON.stringify(said));
  // A console longer than its box, the error far up in it, and one that
  // fell out of the last lines kept: each still shows, in view.
  await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  await page.evaluate(async () => (await import('./page/console_view.js')).showConsole({ console: { lines: [...Array.from({ length: 40 }, (_, i) => 'line ' + i),
    'ERROR: the last error', ...Array.from({ length: 5 }, (_, i) => 'after ' + i)], omitted: 0, errors: ['ERROR: the last error'] } }, true));
  check(failures, 'an error above the last lines is scrolled into its box and the window',
    JSON.stringify(await inView('#console .error')) === JSON.stringify({ inBox: true, inWindow: true, text: 'ERROR: the last error' }),
    JSON.stringify(await inView('#console .error')));
  await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  await page.evaluate(async () => (await import('./page/console_view.js')).showConsole({ console: { lines: Array.from({ length: 500 }, (_, i) => 'line ' + i), omitted: 1200,
    errors: ['ERROR: an error 700 lines up'] } }, true));
  const out = await inView('#console-errors');
  check(failures, 'an error the kept lines no longer hold is shown under them, in view',
    out.inWindow && out.text === 'ERROR: an error 700 lines up' && (await text('#console-omitted')).startsWith('1,200 earlier lines left out'),
    JSON.stringify(out));
});

test('a file that is no palette, bad options', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'notes.txt');
  check(failures, 'the page failed on the palette', (await state()) === 'failed' && !(await remapOffered()));
  const shown = await text('#console');
  const imported = runNative(['import', 'notes.txt', 'native/n.mas']).console;
  const reported = runNative(['report', 'example.zuk', 'notes.txt']).console;
  // Import and report refuse it alike: the fault is shown once.
  check(failures, 'with zukpal import\'s message, which is zukpal report\'s', shown + '\n' === imported && imported === reported,
    shown + ' / ' + reported);
  await choose('palette', 'sunset.mas');
  for (const [id, value, argv] of [
    ['keep', '300', ['report', 'example.zuk', 'sunset.mas', '--keep', '300']],
    ['width', 'wide', ['preview', 'example.zuk', 'sunset.mas', '--width', 'wide', '--png', 'native/x.png']],
    ['transparent', 'x', ['preview', 'example.zuk', 'sunset.mas', '--transparent', 'x', '--png', 'native/x.png']],
  ]) {
    await typeInto(id, value);
    const expected = lines(runNative(argv).console).pop();
    check(failures, `a bad --${id} fails with zukpal's message`, (await state()) === 'failed' && (await text('#console')).endsWith(expected),
      await text('#console'));
    await typeInto(id, '');
  }
  check(failures, 'and the page is ready again', (await state()) === 'ready');
});

test('text from a file stays text', async (failures) => {
  await openPage();
  await choose('archive', 'markup.zuk');
  await choose('palette', '<i>slanted.gpl');
  const names = await page.evaluate(() => [...document.querySelectorAll('#lump-list .name')].map((n) => n.textContent));
  check(failures, 'the lumps\' names show as they are', JSON.stringify(names) === JSON.stringify(['<B>BOLD</B>.MXS', '<IMG SRC=X ONERROR=ALERT(1)>.TIL']),
    JSON.stringify(names));
  check(failures, 'and so do the files\' and zukpal\'s lines', (await text('#palette-chosen')).startsWith('<i>slanted.gpl') &&
    (await text('#console')).includes('from <i>slanted.gpl') && (await text('#lump-label')).startsWith('<B>BOLD</B>.MXS'),
    await text('#console'));
  const markup = await page.evaluate(() => document.querySelectorAll('main b, main i, main img').length);
  check(failures, 'no element was made of them', markup === 0, markup + ' elements');
  await compareRemap(failures, 'markup.zuk', '<i>slanted.gpl');
});

test('the report answers a pointer', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sunset.mas');
  const expected = reportParts(runNative(['report', 'example.zuk', 'sunset.mas']).console);
  // Hovering or focusing a cell gives that old colour's figures.
  for (const [grid, index] of [['old', 143], ['new', 15], ['de', 0]]) {
    await page.hover(`#${grid}-grid [data-index="${index}"]`);
    const details = await text('#cell-details');
    // old R G B -> new R G B distance rms uses share old-hex new-hex dE00
    const row = expected.rows[index].split(/\s+/).filter(Boolean);
    const wanted = [`old ${index} `, row[13], `→ new ${row[5]} `, row[14], `distance ${row[9]} `, `(rms ${row[10]} of 255)`,
      `ΔE00 ${row[15]}`, `${row[11]} uses (${row[12]} of the art)`];
    const missing = wanted.filter((part) => !details.includes(part));
    check(failures, `hovering ${grid} colour ${index} gives its figures`, missing.length === 0, details + ' lacks ' + JSON.stringify(missing));
  }
  await page.focus('#old-grid [data-index="0"]');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  check(failures, 'the arrow keys move between colours, and the figures follow',
    (await page.evaluate(() => document.activeElement.dataset.index)) === '17' && (await text('#cell-details')).startsWith('old 17 '));
  // Keep by clicking an old colour, and again to let it go; the field shows the list.
  await changes(() => page.click('#old-grid [data-index="143"]'));
  check(failures, 'clicking an old colour keeps it', (await page.$eval('#keep', (f) => f.value)) === '143');
  await compareReport(failures, 'example.zuk', 'sunset.mas', ['--keep', '143']);
  check(failures, 'the kept colour is marked', await page.$eval('#old-grid [data-index="143"]', (c) => c.classList.contains('kept')));
  await changes(async () => {
    await page.focus('#old-grid [data-index="17"]');
    await page.keyboard.press('Enter');
  });
  check(failures, 'Enter keeps the focused colour, the focus stays', (await page.$eval('#keep', (f) => f.value)) === '17,143' &&
    (await page.evaluate(() => document.activeElement.dataset.index)) === '17');
  await changes(() => page.click('#old-grid [data-index="143"]'));
  check(failures, 'clicking again lets it go', (await page.$eval('#keep', (f) => f.value)) === '17');
  // Typing the list marks the cells.
  await typeInto('keep', '3-4');
  const marked = await page.evaluate(() => [...document.querySelectorAll('#old-grid .kept')].map((c) => Number(c.dataset.index)));
  check(failures, 'typing the list marks its colours', JSON.stringify(marked) === '[3,4]', JSON.stringify(marked));
  // A shift-click on a new colour takes it out of the targets.
  const newIndex = parseInt(await text('#new-grid [data-index="143"]'), 16);
  await changes(async () => {
    await page.keyboard.down('Shift');
    await page.click('#new-grid [data-index="143"]');
    await page.keyboard.up('Shift');
  });
  const targets = await page.$eval('#targets', (f) => f.value);
  const wantedTargets = newIndex === 0 ? '1-255' : newIndex === 255 ? '0-254' : `0-${newIndex - 1},${newIndex + 1}-255`;
  check(failures, 'a shift-click on a new colour takes it out of --targets', targets === wantedTargets, targets + ' for ' + newIndex);
  await compareReport(failures, 'example.zuk', 'sunset.mas', ['--keep', '3-4', '--targets', wantedTargets]);
  // The table is a table, sorted by any column.
  const headers = await page.evaluate(() => [...document.querySelectorAll('#report-table thead th')].map((th) => th.getAttribute('scope')));
  check(failures, 'the table has a header for each column', headers.length === 10 && headers.every((s) => s === 'col'));
  await page.evaluate(() => [...document.querySelectorAll('#report-heads button')].find((b) => b.textContent.trim() === 'distance').focus());
  await page.keyboard.press('Enter');
  const order = await page.evaluate(() => [...document.querySelectorAll('#report-rows tr')].map((tr) => Number(tr.dataset.index)));
  const now = reportParts(runNative(['report', 'example.zuk', 'sunset.mas', '--keep', '3-4', '--targets', wantedTargets]).console);
  const distances = now.rows.map((row, i) => [i, Number(row.split(/\s+/).filter(Boolean)[9])]);
  const byDistance = distances.sort((a, b) => b[1] - a[1] || a[0] - b[0]).map(([i]) => i);
  check(failures, 'sorting by distance puts the farthest first', JSON.stringify(order) === JSON.stringify(byDistance));
  check(failures, 'the sorted column says so, and keeps the focus', (await page.$eval('#report-heads th:nth-child(3)', (th) => th.getAttribute('aria-sort'))) === 'descending' &&
    (await page.evaluate(() => document.activeElement.textContent.trim())) === 'distance');
  await page.keyboard.press('Enter');
  const reversed = await page.evaluate(() => [...document.querySelectorAll('#report-rows tr')].map((tr) => Number(tr.dataset.index)));
  check(failures, 'again, the nearest first', reversed[0] === byDistance[255] || distances.find(([i]) => i === reversed[0])[1] === distances.find(([i]) => i === byDistance[255])[1]);
  await accessible(failures, 'with kept colours, targets and a sorted table');
});

const zoomShown = () => text('#zoom-shown');
const viewportScroll = () => page.$eval('#viewport', (v) => [v.scrollLeft, v.scrollTop]);

test('the canvas: zoom about the pointer to 64 x with a grid, pan, slider, side by side, blink, heat', async (failures) => {
  await openPage();
  await choose('archive', 'art.zuk');
  await choose('palette', 'lantern.gpl');
  await pickLump('SPLASH.MXS');
  const rendering = await page.$eval('#before', (c) => getComputedStyle(c).imageRendering);
  check(failures, 'the pixels stay square', rendering === 'pixelated' || rendering === 'crisp-edges', rendering);
  await page.$eval('#scale', (s) => { s.value = '4'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  const size = await page.$eval('#before', (c) => [c.width, c.style.width]);
  check(failures, '--scale 4 draws each index as 4 x 4', size[1] === 4 * size[0] + 'px', JSON.stringify(size));
  await page.focus('#viewport');
  await page.keyboard.press('+');
  check(failures, 'plus zooms in', (await zoomShown()) === '5×' && (await page.$eval('#before', (c) => c.style.width)) === 5 * 320 + 'px',
    await zoomShown());
  // Ctrl and the wheel zoom about the pointer: the picture's point under it stays under it.
  await page.$eval('#viewport', (v) => { v.scrollLeft = 300; v.scrollTop = 100; });
  const box = await (await page.$('#viewport')).boundingBox();
  const under = async () => {
    const [left, top] = await viewportScroll();
    const z = parseInt(await zoomShown(), 10);
    return [(left + 150) / z, (top + 120) / z];
  };
  const pointed = await under();
  await page.mouse.move(box.x + 150, box.y + 120);
  await page.keyboard.down('Control');
  await page.mouse.wheel({ deltaY: -100 });
  await page.keyboard.up('Control');
  await page.waitForFunction(() => document.getElementById('zoom-shown').textContent !== '5×');
  const still = await under();
  check(failures, 'the wheel zooms about the pointer', (await zoomShown()) === '6×' && Math.abs(still[0] - pointed[0]) < 0.5 &&
    Math.abs(still[1] - pointed[1]) < 0.5, JSON.stringify([pointed, still, await zoomShown()]));
  check(failures, 'no grid below 8 x', await page.$eval('#pixel-grid', (g) => g.hidden));
  await page.focus('#viewport');
  for (let i = 0; i < 20; ++i) await page.keyboard.press('+');
  const deep = await page.evaluate(() => [document.getElementById('zoom-shown').textContent, document.getElementById('stage').style.width,
    document.getElementById('pixel-grid').hidden, document.getElementById('pixel-grid').style.backgroundSize]);
  check(failures, 'zoomed in to 64 x at the most, each pixel framed', JSON.stringify(deep) === JSON.stringify(['64×', 64 * 320 + 'px', false, '64px 64px']),
    JSON.stringify(deep));
  for (let i = 0; i < 20; ++i) await page.keyboard.press('-');
  check(failures, 'and out to 1 x', (await zoomShown()) === '1×');
  await page.$eval('#scale', (s) => { s.value = '5'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  await page.$eval('#viewport', (v) => { v.scrollLeft = 300; v.scrollTop = 100; });
  await page.focus('#viewport');
  const before = await viewportScroll();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  const panned = await viewportScroll();
  check(failures, 'the arrow keys pan', panned[0] > before[0] && panned[1] > before[1], JSON.stringify([before, panned]));
  await page.mouse.move(box.x + 200, box.y + 150);
  await page.mouse.down();
  await page.mouse.move(box.x + 100, box.y + 100, { steps: 4 });
  await page.mouse.up();
  const dragged = await viewportScroll();
  check(failures, 'dragging pans', dragged[0] === panned[0] + 100 && dragged[1] === panned[1] + 50, JSON.stringify([panned, dragged]));
  await page.$eval('#compare', (s) => { s.value = '25'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  check(failures, 'the slider shows after right of a quarter', ['inset(0px 0px 0px 25%)', 'inset(0 0 0 25%)'].includes(await page.$eval('#after', (c) => c.style.clipPath)),
    await page.$eval('#after', (c) => c.style.clipPath));
  // Side by side: after beside before, whole.
  await page.click('#mode-side');
  const side = await page.evaluate(() => ['before', 'after'].map((id) => [document.getElementById(id).style.left, document.getElementById(id).style.clipPath]));
  check(failures, 'side by side, after stands beside before', side[0][0] === '0px' && side[1][0] === 5 * 320 + 8 + 'px' && side[1][1] === 'none', JSON.stringify(side));
  await page.click('#mode-slider');
  // B pressed toggles before alone; held, it shows before until let go.
  await page.focus('#viewport');
  await page.keyboard.press('b');
  const beforeAlone = async () => (await page.$eval('#swap', (b) => b.getAttribute('aria-pressed'))) === 'true' &&
    (await page.$eval('#after', (c) => c.style.clipPath)).includes('100%');
  check(failures, 'B pressed shows before alone', await beforeAlone());
  await page.keyboard.press('b');
  check(failures, 'and again after', !(await beforeAlone()));
  await page.keyboard.down('b');
  const held = await beforeAlone();
  await new Promise((resolve) => setTimeout(resolve, 450));
  await page.keyboard.up('b');
  check(failures, 'B held shows before until let go', held && !(await beforeAlone()));
  // H: each pixel's dE00, with its legend in the module's colours.
  await page.keyboard.press('h');
  const layers = await page.evaluate(() => ['after', 'heat', 'heat-legend'].map((id) => document.getElementById(id).hidden));
  check(failures, 'H shows each pixel\'s dE00 in place of the remapped lump, and its legend', JSON.stringify(layers) === '[true,false,false]' &&
    (await page.$eval('#heat-view', (b) => b.getAttribute('aria-pressed'))) === 'true', JSON.stringify(layers));
  const legend = await page.evaluate(() => [document.getElementById('heat-bar').style.background,
    [...document.querySelectorAll('#heat-ticks span')].map((t) => t.textContent), document.getElementById('heat-caption').textContent]);
  // Its 41 colours are the module's (page_commands_test holds them to the heat image's), from 0 to the last tick.
  const stops = legend[0].match(/rgb\(\d+, \d+, \d+\) [\d.]+%/g) || [];
  check(failures, 'the legend has the heat\'s colours, ticks and caption', JSON.stringify(legend[1]) === '["0","2.3","5","10","20"]' &&
    legend[2].startsWith('ΔE00 of each pixel (of a dithered lump, blurred): 2.3 is just noticeable') && stops.length === 41 && stops[0].endsWith(' 0%') &&
    stops[40].endsWith(' 100%'), JSON.stringify(legend));
  await accessible(failures, 'zoomed, compared, with the heat\'s legend');
});

test('the pixel under the pointer, and the eyedropper on either view', async (failures) => {
  await openPage();
  await choose('archive', 'art.zuk');
  await choose('palette', 'lantern.gpl');
  await pickLump('SPLASH.MXS');
  await page.$eval('#scale', (s) => { s.value = '2'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  await page.$eval('#viewport', (v) => { v.scrollLeft = 0; v.scrollTop = 0; });
  const old = archiveLumps(fixtureBytes('art.zuk')).find((l) => l.name === 'SPLASH.MXS').data;
  const remapped = nativeFile(['remap', 'art.zuk', 'lantern.gpl', '@'], 'readout.zuk');
  const made = archiveLumps(remapped.bytes).find((l) => l.name === 'SPLASH.MXS').data;
  const rows = reportParts(runNative(['report', 'art.zuk', 'lantern.gpl']).console).rows.map((row) => row.split(/\s+/).filter(Boolean));
  const oldHex = rows.map((row) => row[13]);
  const pointAt = async (x, y) => {
    const stage = await (await page.$('#stage')).boundingBox();
    await page.mouse.move(stage.x + 2 * x + 1, stage.y + 2 * y + 1);
  };
  for (const [x, y, split] of [[10, 20, 100], [150, 90, 0]]) {
    await page.$eval('#compare', (s, split) => { s.value = String(split); s.dispatchEvent(new Event('input', { bubbles: true })); }, split);
    await pointAt(x, y);
    const i = y * 320 + x;
    const o = old[i];
    const n = made[i];
    // Nearest colours, no dither: the old colour's row of the report has its new one.
    const wanted = `x ${x}, y ${y} · old ${o} ${oldHex[o]} → new ${n} ${rows[o][14]} · ΔE00 ${rows[o][15]}` + (split === 100 ? ' (before the line)' : '');
    check(failures, `the readout of pixel ${x}, ${y}`, squeezed(await text('#readout')) === squeezed(wanted), (await text('#readout')) + ' against ' + wanted);
  }
  // The eyedropper: in the after view the new palette's entry, in the before view the old colour.
  await page.click('#pick');
  await pointAt(150, 90);
  await page.mouse.down();
  await page.mouse.up();
  check(failures, 'a pick in the after view picks the entry', (await text('#entry-name')) === 'Entry ' + made[90 * 320 + 150], await text('#entry-name'));
  await page.$eval('#compare', (s) => { s.value = '100'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  await pointAt(10, 20);
  await page.mouse.down();
  await page.mouse.up();
  const focused = await page.evaluate(() => [document.activeElement.closest('#old-grid') !== null, document.activeElement.dataset.index,
    document.getElementById('cell-details').textContent]);
  check(failures, 'a pick in the before view picks the old colour', focused[0] && focused[1] === String(old[20 * 320 + 10]) &&
    focused[2].startsWith('old ' + old[20 * 320 + 10] + ' '), JSON.stringify(focused));
  await accessible(failures, 'with the eyedropper on');
});

test('the lump browser: lumps, thumbnails, a width on the live picture, paging', async (failures) => {
  await openPage();
  await choose('archive', 'big.zuk');
  await compareLumps(failures, 'big.zuk');
  check(failures, 'the archive\'s own palette shows before any new palette', !(await page.$eval('#own-box', (b) => b.hidden)));
  check(failures, 'and its first lump, before the remap', (await text('#lump-label')).startsWith('FLOOR0.TIL, '));
  await choose('palette', 'big.mas');
  await changes(() => page.click('#lumps-next'));
  await compareLumps(failures, 'big.zuk', [], 65);
  check(failures, 'the next page shows where it starts', (await text('#lumps-note')).startsWith('Colour-index lumps 65-128 of '));
  await pickLump('SPRITE75.MXS');
  check(failures, 'picking a lump previews it, the focus stays', (await text('#lump-label')).startsWith('SPRITE75.MXS, ') &&
    (await page.evaluate(() => document.activeElement.dataset.bytes)) !== undefined);
  const guessed = Number(/^SPRITE75.MXS, (\d+) x /.exec(await text('#lump-label'))[1]);
  await page.focus('#viewport');
  await changes(() => page.keyboard.press(']'));
  const width = await page.$eval('#width', (f) => f.value);
  const wider = guessed + 1;
  const shape = lines(runNative(['preview', 'big.zuk', 'big.mas', '--lump', 'SPRITE75.MXS', '--width', width, '--png', 'native/x.png']).console)
    .map((line) => new RegExp(`^SPRITE75.MXS: ${wider} x (\\d+), width given$`).exec(line)).find(Boolean);
  check(failures, '] widens the lump by a pixel, as --width NAME=W, with the preview\'s shape', width === 'SPRITE75.MXS=' + wider && shape &&
    (await text('#lump-label')).startsWith(`SPRITE75.MXS, ${wider} x ${shape[1]},`), width + ' ' + (await text('#lump-label')));
  await comparePreview(failures, 'big.zuk', 'big.mas', 'SPRITE75.MXS', { widths: [width] });
  await accessible(failures, 'on the second page of lumps');
});

// What the list's lumps should be: the colour-index lumps in archive order,
// each with its mean dE00 by the report's rows, the transparent index left out.
function listedLumps(archive, rows, transparent = -1) {
  return archiveLumps(fixtureBytes(archive)).filter((lump) => /\.(MXS|TIL|PAL)$/.test(lump.name) && (!lump.name.endsWith('.PAL') || lump.size > 7))
    .map((lump, entry) => {
      const indices = lump.name.endsWith('.PAL') ? lump.data.subarray(7) : lump.data;
      let sum = 0;
      let uses = 0;
      for (const index of indices) {
        if (index === transparent) continue;
        sum += rows[index];
        ++uses;
      }
      return { entry, name: lump.name, size: lump.size, kind: lump.name.slice(-3), de00: uses > 0 ? sum / uses : -1 };
    });
}

const shownLumps = () => page.evaluate(() => [...document.querySelectorAll('#lump-list button')].map((button) => ({
  name: button.querySelector('.name').textContent, score: button.querySelector('.score').textContent })));

test('the lump list: found by name, a page jumped to, sorted by name, size, kind and mean ΔE00', async (failures) => {
  await openPage();
  await choose('archive', 'big.zuk');
  await choose('palette', 'lantern.gpl');
  // The report's dE00 of each old colour, as the module gives them (to four
  // places; its table, checked against zukpal report's elsewhere, shows two).
  const rows = await page.evaluate(async () => (await import('./page/report_view.js')).shown.report.rows.map((row) => row.de00));
  const all = listedLumps('big.zuk', rows);
  const names = (list) => list.map((lump) => lump.name);
  // Each lump shows its mean dE00 by the report.
  const first = await shownLumps();
  const off = first.filter((lump, i) => lump.score !== 'mean ΔE00 ' + all[i].de00.toFixed(2));
  check(failures, 'each lump shows its mean dE00 by the report', first.length === 64 && off.length === 0, JSON.stringify(off.slice(0, 2)));
  // Found by name: every lump whose name holds the words, in archive order, a page at a time.
  await typeInto('lump-search', 'sprite7');
  const named = all.filter((lump) => lump.name.includes('SPRITE7'));
  check(failures, 'a search shows the lumps whose names hold it', JSON.stringify(names(await shownLumps())) === JSON.stringify(names(named.slice(0, 64))),
    JSON.stringify(names(await shownLumps()).slice(0, 3)) + ' of ' + named.length);
  check(failures, 'and says how many', (await text('#lumps-note')).startsWith(`Colour-index lumps named *sprite7*: 1-${Math.min(64, named.length)} of ${named.length}.`),
    await text('#lumps-note'));
  await typeInto('lump-search', 'no such lump');
  check(failures, 'a search that finds nothing says so', (await text('#lumps-note')).startsWith('No colour-index lump is named *no such lump*.') &&
    (await shownLumps()).length === 0, await text('#lumps-note'));
  await typeInto('lump-search', '');
  // A page jumped to by its number.
  await changes(async () => {
    await replaceText('#lump-page', '3');
    await page.keyboard.press('Enter');
  });
  check(failures, 'a page number jumps to that page', JSON.stringify(names(await shownLumps())) === JSON.stringify(names(all.slice(128, 192))),
    (await text('#lumps-note')));
  // Each sort against the same order worked out here, ties in archive order.
  const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
  for (const [key, order, descending] of [
    ['name', byName, false],
    ['size', (a, b) => b.size - a.size, true],
    ['kind', (a, b) => (a.kind < b.kind ? -1 : a.kind > b.kind ? 1 : 0) || byName(a, b), false],
    ['de00', (a, b) => b.de00 - a.de00, true],
  ]) {
    await changes(() => page.select('#lump-sort', key));
    const expected = [...all].sort((a, b) => order(a, b) || a.entry - b.entry);
    check(failures, `sorted by ${key}`, JSON.stringify(names(await shownLumps())) === JSON.stringify(names(expected.slice(0, 64))) &&
      (await page.$eval('#lump-order', (b) => b.getAttribute('aria-pressed'))) === String(descending),
      JSON.stringify(names(await shownLumps()).slice(0, 4)) + ' against ' + JSON.stringify(names(expected.slice(0, 4))));
  }
  await changes(() => page.click('#lump-order'));
  const leastFirst = [...all].sort((a, b) => a.de00 - b.de00 || a.entry - b.entry);
  check(failures, 'the order reversed', JSON.stringify(names(await shownLumps())) === JSON.stringify(names(leastFirst.slice(0, 64))),
    JSON.stringify(names(await shownLumps()).slice(0, 4)) + ' against ' + JSON.stringify(leastFirst.slice(0, 4)));
  // The sort follows the report: keeping the worst lump's colours changes its mean.
  await pickLump((await shownLumps())[0].name);
  check(failures, 'picking a lump of the sorted list previews it', (await text('#lump-label')).startsWith((await shownLumps())[0].name + ', '));
  await accessible(failures, 'with the lumps sorted by mean ΔE00');
});

test('the archive\'s own palette, at once', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  const gpl = nativeFile(['export', 'example.zuk', '@'], await linkName('#download-own'));
  check(failures, 'its GPL download is zukpal export\'s', (await download('#download-own')).equals(gpl.bytes));
  const colours = lines(gpl.bytes.toString()).filter((line) => /^\s*\d+\s+\d+\s+\d+/.test(line))
    .map((line) => '#' + line.trim().split(/\s+/).slice(0, 3).map((v) => Number(v).toString(16).padStart(2, '0')).join(''));
  const shown = await page.evaluate(() => [...document.querySelectorAll('#own-swatches span')].map((s) => {
    const [r, g, b] = s.style.background.match(/\d+/g).map(Number);
    return '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
  }));
  check(failures, 'its swatches are its colours', JSON.stringify(shown) === JSON.stringify(colours), shown[1] + ' against ' + colours[1]);
  await accessible(failures, 'with the archive alone');
});

test('editing the new palette', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sixteen.gpl');
  await page.click('#palette-grid [data-index="3"]');
  const picked = await page.evaluate(() => [document.getElementById('entry-hex').value,
    document.querySelector('#palette-grid [data-index="3"]').getAttribute('aria-label')]);
  check(failures, 'picking an entry shows its colour', /^#[0-9a-f]{6}$/.test(picked[0]) && picked[1].includes(picked[0]), JSON.stringify(picked));
  // The time from the edit to the redrawn report and preview, over five
  // edits of the entry, the last of them red.
  const timed = [];
  let times = [];
  for (const hex of ['#00ff00', '#0000ff', '#ffff00', '#00ffff', '#ff0000']) {
    await page.evaluate(() => {
      window.drawn = {};
      const note = (what) => new MutationObserver(() => { window.drawn[what] = performance.now(); });
      note('report').observe(document.getElementById('summary'), { childList: true, characterData: true, subtree: true });
      note('preview').observe(document.getElementById('stage'), { attributes: true });
    });
    await replaceText('#entry-hex', hex);
    await changes(() => page.evaluate(() => {
      window.edited = performance.now();
      document.getElementById('entry-hex').dispatchEvent(new Event('change', { bubbles: true }));
    }));
    times = await page.evaluate(() => [window.drawn.report - window.edited, window.drawn.preview - window.edited]);
    timed.push(Math.max(...times));
  }
  const redrawn = [...timed].sort((a, b) => a - b)[2];
  target('an edited colour on example.zuk, to the redrawn report and preview', redrawn.toFixed(0) + ' ms (median of 5, the first ' +
    timed[0].toFixed(0) + ' ms)', '<= 100 ms', redrawn <= 100);
  check(failures, 'the report and the preview were redrawn', times.every((t) => t > 0), JSON.stringify(times));
  check(failures, 'the focus stays on the hex field', (await page.evaluate(() => document.activeElement.id)) === 'entry-hex');
  // The downloads are the edited palette's, each what zukpal makes of the other.
  check(failures, 'the edited palette is named so', (await linkName('#download-mas')) === 'sixteen-edited.mas' &&
    (await linkName('#download-gpl')) === 'sixteen-edited.gpl');
  fs.mkdirSync(path.join(fixtures, 'native', 'edited'), { recursive: true });
  fs.writeFileSync(path.join(fixtures, 'native', 'edited', 'sixteen-edited.mas'), await download('#download-mas'));
  fs.writeFileSync(path.join(fixtures, 'native', 'edited', 'sixteen-edited.gpl'), await download('#download-gpl'));
  check(failures, 'the GPL download is zukpal export of the MAS one',
    nativeFile(['export', 'native/edited/sixteen-edited.mas', '@'], 'sixteen-edited.gpl').bytes.equals(fixtureBytes('native/edited/sixteen-edited.gpl')));
  check(failures, 'the MAS download is zukpal import of the GPL one',
    nativeFile(['import', 'native/edited/sixteen-edited.gpl', '@'], 'sixteen-edited.mas').bytes.equals(fixtureBytes('native/edited/sixteen-edited.mas')));
  const entry = lines(fixtureBytes('native/edited/sixteen-edited.gpl').toString()).filter((line) => /^\s*\d/.test(line))[3];
  check(failures, 'entry 3 is the new colour', /^\s*255\s+0\s+0\s/.test(entry), entry);
  // The report is of the palette the page gave zukpal: sixteen's 16 colours, one edited, and the padding.
  const given = await page.evaluate(async () => (await (await import('./page/new_palette.js')).paletteFile().text()));
  check(failures, 'the palette given holds its 16 colours', lines(given).filter((l) => /^\d/.test(l)).length === 16, given);
  fixture('sixteen-as-edited.gpl', given);
  await compareReport(failures, 'example.zuk', 'sixteen-as-edited.gpl');
  await changes(() => page.click('#edits-undo'));
  await compareReport(failures, 'example.zuk', 'sixteen.gpl');
  await accessible(failures, 'in the palette editor');
});

// ---- faults of the page that its earlier tests did not catch -----------------

// Gives an entry of the new palette a colour, typed as hex.
async function editEntryHex(entry, hex) {
  await page.click(`#palette-grid [data-index="${entry}"]`);
  await replaceText('#entry-hex', hex);
  await changes(() => page.keyboard.press('Enter'));
}

const remapLink = () => page.$eval('#download-archive', (a) => ({ shown: !a.hidden, href: a.getAttribute('href') }));

test('no stale download: every option, an edit and each file changed after a remap', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sixteen.gpl');
  // The options as the page now has them, as zukpal's words, and each change after a remap.
  const words = { keep: [], targets: [], transparent: [], distance: [], fill: [], free: [], dither: [], width: [] };
  const line = () => ['remap', 'example.zuk', 'sixteen.gpl', '@', ...Object.values(words).flat()].filter((w) => w !== '@');
  for (const [what, change, now] of [
    ['--keep', () => typeInto('keep', '255'), () => { words.keep = ['--keep', '255']; }],
    ['--targets', () => typeInto('targets', '0-40'), () => { words.targets = ['--targets', '0-40']; }],
    ['--transparent', () => typeInto('transparent', '0'), () => { words.transparent = ['--transparent', '0']; }],
    ['--distance', () => changes(() => page.select('#distance', 'oklab')), () => { words.distance = ['--distance', 'oklab']; }],
    ['--fill', () => changes(() => page.click('#fill')), () => { words.fill = ['--fill']; }],
    ['--free', () => typeInto('free', '15-31'), () => { words.free = ['--free', '15-31']; }],
    ['--dither', () => changes(() => page.click('#dither')), () => { words.dither = ['--dither=75']; }],
    ['its strength', () => typeInto('dither-percent', '50'), () => { words.dither = ['--dither=50']; }],
    ['--width, with the dither', () => typeInto('width', '16'), () => { words.width = ['--width', '16']; }],
  ]) {
    const expected = nativeFile(['remap', 'example.zuk', 'sixteen.gpl', '@', ...line().slice(3)], 'stale.zuk');
    await remapOnPage();
    check(failures, `before ${what}: the remap is zukpal's`, (await download('#download-archive')).equals(expected.bytes) &&
      (await state()) === 'remapped', await text('#console'));
    await change();
    now();
    const link = await remapLink();
    check(failures, `${what} changed: the download is gone and the page no longer says remapped`, !link.shown && link.href === null &&
      (await state()) !== 'remapped', JSON.stringify(link) + ' ' + (await state()));
  }
  // An edit of the palette, then a file chosen anew, each after a remap; the pictures and the lump's PNG go too.
  for (const [what, change] of [
    ['an entry of the palette', async () => {
      await editEntryHex(2, '#102030');
    }],
    ['the palette', () => choose('palette', 'warm.pal')],
    ['the archive', () => choose('archive', 'art.zuk')],
  ]) {
    await remapOnPage();
    await page.click('#make-report-picture');
    await page.waitForFunction(() => !document.getElementById('download-picture').hidden);
    await change();
    const links = await page.evaluate(() => ['download-archive', 'download-picture'].map((id) => document.getElementById(id).hidden));
    check(failures, `${what} changed: the remap and the picture are gone`, links.every(Boolean) && (await state()) !== 'remapped', JSON.stringify(links));
  }
  await page.click('#extract');
  await page.waitForFunction(() => !document.getElementById('download-lump').hidden);
  await typeInto('width', '32');
  check(failures, 'the lump\'s PNG goes with its width', await page.$eval('#download-lump', (a) => a.hidden));
});

test('--fill with an edited entry: the padding stays free, and the edit can be taken back', async (failures) => {
  await openPage();
  await choose('archive', 'art.zuk');
  await choose('palette', 'lantern.gpl');
  await changes(() => page.click('#fill'));
  await editEntryHex(3, '#405060');
  check(failures, 'the page takes the edit with --fill', (await state()) === 'ready', await text('#console'));
  await accessible(failures, 'with --fill and an edited entry');
  const name = await linkName('#download-gpl');
  fs.mkdirSync(path.join(fixtures, 'native', 'fill'), { recursive: true });
  const gpl = await download('#download-gpl');
  fs.writeFileSync(path.join(fixtures, 'native', 'fill', name), gpl);
  // The palette the page gave zukpal holds lantern's 32 colours, entry 3 edited: the rest is padding, for --fill.
  const edited = await page.evaluate(async () => {
    const file = (await import('./page/new_palette.js')).paletteFile();
    return [file.name, await file.text()];
  });
  fixture(edited[0], edited[1]);
  const colours = lines(edited[1]).filter((l) => /^\d/.test(l));
  // #405060 at 6 bits a channel, widened again: 16, 20 and 24, or 65, 81 and 97.
  check(failures, 'the edited palette keeps the padding', colours.length === 32 && colours[3].startsWith('65 81 97'), colours.length + ' ' + colours[3]);
  await compareReport(failures, 'art.zuk', edited[0], ['--fill']);
  const filled = nativeFile(['import', edited[0], '@', '--fill-for', 'art.zuk'], 'fill/' + (await linkName('#download-mas')));
  check(failures, 'its filled GPL is zukpal\'s', gpl.equals(nativeFile(['export', filled.file, '@'], 'fill/' + name).bytes));
  await changes(() => page.click('#entry-undo'));
  await compareReport(failures, 'art.zuk', 'lantern.gpl', ['--fill']);
});

test('an option zukpal refuses leaves the last report and preview, marked, and never hides them while typed', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sixteen.gpl');
  await typeInto('targets', '300');
  const shown = await page.evaluate(() => ({
    state: document.body.dataset.state, label: document.getElementById('lump-label').textContent,
    report: !document.getElementById('report-box').hidden, editor: !document.getElementById('editor-box').hidden,
    stale: ['report-stale', 'preview-stale'].map((id) => !document.getElementById(id).hidden),
  }));
  check(failures, '--targets 300 fails, and the report, the editor and the preview stay, marked out of date',
    shown.state === 'failed' && shown.report && shown.editor && shown.stale.every(Boolean) && !shown.label.includes('choose a new palette'),
    JSON.stringify(shown));
  check(failures, 'with zukpal\'s message', (await text('#console')).endsWith(lines(runNative(['report', 'example.zuk', 'sixteen.gpl', '--targets', '300']).console).pop()));
  await accessible(failures, 'with the report and the canvas out of date');
  // Typed as a user types, key by key: the report is never hidden on the way.
  await page.evaluate(() => {
    window.hidden = 0;
    new MutationObserver(() => { if (document.getElementById('report-box').hidden) window.hidden++; })
      .observe(document.getElementById('report-box'), { attributes: true, attributeFilter: ['hidden'] });
  });
  await page.focus('#targets');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await changes(() => page.keyboard.press('Backspace'));
  for (const key of '0-31') {
    await page.keyboard.type(key);
    await new Promise((resolve) => setTimeout(resolve, 400));
    await settled();
  }
  check(failures, 'typing 0-31 never hides the report', (await page.evaluate(() => window.hidden)) === 0 && (await state()) === 'ready',
    await page.evaluate(() => window.hidden) + ' ' + (await state()));
  await compareReport(failures, 'example.zuk', 'sixteen.gpl', ['--targets', '0-31']);
  check(failures, 'and the marks go', await page.evaluate(() => ['report-stale', 'preview-stale'].every((id) => document.getElementById(id).hidden)));
});

test('a click just after typing a list adds to what was typed', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sunset.mas');
  // Typed, then clicked within the typing delay: the click takes the field as typed.
  await page.focus('#keep');
  await page.keyboard.type('3,5,77');
  await changes(() => page.click('#old-grid [data-index="100"]'));
  check(failures, '--keep 3,5,77 then a click on 100', (await page.$eval('#keep', (f) => f.value)) === '3,5,77,100', await page.$eval('#keep', (f) => f.value));
  await compareReport(failures, 'example.zuk', 'sunset.mas', ['--keep', '3,5,77,100']);
  const entry = parseInt(await text('#new-grid [data-index="143"]'), 16);
  await page.focus('#targets');
  await page.keyboard.type('0-200');
  await changes(async () => {
    await page.keyboard.down('Shift');
    await page.click('#new-grid [data-index="143"]');
    await page.keyboard.up('Shift');
  });
  const wanted = entry > 200 ? '0-200' : entry === 0 ? '1-200' : entry === 200 ? '0-199' : `0-${entry - 1},${entry + 1}-200`;
  check(failures, '--targets 0-200 then a shift-click takes one out of them', (await page.$eval('#targets', (f) => f.value)) === wanted,
    (await page.$eval('#targets', (f) => f.value)) + ' for ' + entry);
});

test('a newline in a palette\'s name stays out of the edited palette\'s lines', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  fixture('two\nlines.gpl', fixtureBytes('sixteen.gpl'));
  await choose('palette', 'two\nlines.gpl', true);
  await editEntryHex(3, '#ff0000');
  check(failures, 'the edit is taken', (await state()) === 'ready', await text('#console'));
  const edited = await page.evaluate(async () => (await (await import('./page/new_palette.js')).paletteFile().text()));
  check(failures, 'its Name line is one line', lines(edited)[1] === 'Name: two lines (edited)' && /^\d/.test(lines(edited)[4]), JSON.stringify(lines(edited).slice(0, 5)));
});

test('sizes of one byte, and an archive larger than the page takes', async (failures) => {
  await openPage();
  fixture('one-byte.zuk', Buffer.concat([lump('palette.mas', sunset), lump('dot.mxs', Buffer.from([7]))]));
  await choose('archive', 'one-byte.zuk');
  check(failures, 'a lump of one byte says so', (await text('#lump-list .facts')).includes(', 1 byte, ') &&
    (await text('#lump-label')).includes(', 1 byte'), (await text('#lump-list .facts')) + ' / ' + (await text('#lump-label')));
  // A sparse file of 3 GiB: refused with the limit before any of it is read.
  const huge = path.join(fixtures, 'three-gib.zuk');
  fs.closeSync(fs.openSync(huge, 'w'));
  fs.truncateSync(huge, 3 * 2 ** 30);
  await choose('archive', 'three-gib.zuk');
  const said = await text('#console');
  check(failures, 'an archive over 2 GiB is refused with the limit', (await state()) === 'failed' &&
    said === 'ERROR: three-gib.zuk is 3,221,225,472 bytes: the page holds an archive of at most 2,147,483,648 bytes (2 GiB) in memory; ' +
    'remap this one with zukpal on the command line' && (await page.$eval('#lumps-box', (b) => b.hidden)), said);
  await accessible(failures, 'with an archive refused');
  fs.rmSync(huge);
  await choose('archive', 'example.zuk');
  check(failures, 'and the next archive is taken', (await state()) === 'ready', await text('#console'));
});

// ---- the palette tools, against a reference worked out here ----------------

// OKLab from its published matrices, and the 6-bit levels a MAS palette holds.
const toLinear = (v) => ((v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
const fromLinear = (v) => 255 * (Math.min(1, Math.max(0, v)) <= 0.0031308 ? 12.92 * Math.max(0, v) : 1.055 * Math.min(1, v) ** (1 / 2.4) - 0.055);
function oklab([r, g, b]) {
  const [lr, lg, lb] = [r, g, b].map(toLinear);
  const l = Math.cbrt(0.4122214708 * lr + 0.5363325363 * lg + 0.0514459929 * lb);
  const m = Math.cbrt(0.2119034982 * lr + 0.6806995451 * lg + 0.1073969566 * lb);
  const q = Math.cbrt(0.0883024619 * lr + 0.2817188376 * lg + 0.6299787005 * lb);
  return [0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * q, 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * q,
    0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * q];
}
function fromOklab([L, A, B]) {
  const l = (L + 0.3963377774 * A + 0.2158037573 * B) ** 3;
  const m = (L - 0.1055613458 * A - 0.0638541728 * B) ** 3;
  const q = (L - 0.0894841775 * A - 1.2914855480 * B) ** 3;
  return [4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * q, -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * q,
    -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * q].map(fromLinear);
}
const widened = (level) => (level << 2) | (level >> 4);
// The 6-bit level nearest to an 8-bit value, the lower on a tie, widened again.
const sixBits = (v) => {
  let best = 0;
  for (let level = 0; level < 64; ++level) if (Math.abs(widened(level) - v) < Math.abs(widened(best) - v)) best = level;
  return widened(best);
};

// The palette the page gives zukpal now, as rows of "R G B".
const paletteGiven = () => page.evaluate(async () => {
  const file = (await import('./page/new_palette.js')).paletteFile();
  return [file.name, await file.text()];
});
const colourRows = (text) => lines(text).filter((l) => /^\d/.test(l)).map((l) => l.split(/\s+/).slice(0, 3).map(Number));

test('the palette tools: a range picked, a ramp in OKLab, moved by keys and by drag, sorted, HSV and HSL, undone', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sixteen.gpl');
  // As zukpal import reads it: the top 6 bits of each value, widened again.
  const sixteen = colourRows(fixtureBytes('sixteen.gpl').toString()).map((rgb) => rgb.map((v) => widened(v >> 2)));
  // A range: a click, then a shift-click.
  await page.click('#palette-grid [data-index="2"]');
  await page.keyboard.down('Shift');
  await page.click('#palette-grid [data-index="9"]');
  await page.keyboard.up('Shift');
  const picked = await page.evaluate(() => [document.getElementById('range-name').textContent,
    [...document.querySelectorAll('#palette-grid [aria-selected="true"]')].map((c) => Number(c.dataset.index))]);
  check(failures, 'a click and a shift-click pick a range', picked[0] === 'Entries 2-9' && JSON.stringify(picked[1]) === '[2,3,4,5,6,7,8,9]', JSON.stringify(picked));
  // A ramp from entry 2 to entry 9: even steps in OKLab, then 6 bits a channel.
  await changes(() => page.click('#make-ramp'));
  const [from, to] = [oklab(sixteen[2]), oklab(sixteen[9])];
  const ramp = [...sixteen];
  for (let i = 3; i < 9; ++i) ramp[i] = fromOklab(from.map((v, k) => v + ((i - 2) / 7) * (to[k] - v))).map(sixBits);
  const [name, given] = await paletteGiven();
  check(failures, 'the ramp is even in OKLab, at 6 bits a channel', JSON.stringify(colourRows(given)) === JSON.stringify(ramp) && name === 'sixteen-edited.gpl',
    JSON.stringify(colourRows(given).slice(2, 10)) + ' against ' + JSON.stringify(ramp.slice(2, 10)));
  fixture('ramped.gpl', given);
  await compareReport(failures, 'example.zuk', 'ramped.gpl');
  await accessible(failures, 'with a ramp made');
  // Alt and an arrow key move the range; the entry after it takes its place.
  await page.focus('#palette-grid [data-index="9"]');
  await changes(async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Alt');
  });
  const moved = [...ramp.slice(0, 2), ramp[10], ...ramp.slice(2, 10), ...ramp.slice(11)];
  check(failures, 'Alt and an arrow key move the range one on', JSON.stringify(colourRows((await paletteGiven())[1])) === JSON.stringify(moved) &&
    (await text('#range-name')) === 'Entries 3-10', await text('#range-name'));
  // Dragged from within the range: moved to where it is let go, the lists moving with it when the art's look is kept.
  await typeInto('targets', '0-15');
  await page.click('#keep-look');
  await page.$eval('#palette-grid', (grid) => grid.scrollIntoView({ block: 'center' }));
  const cell = async (i) => (await page.$(`#palette-grid [data-index="${i}"]`)).boundingBox();
  const [grab, drop] = [await cell(5), await cell(7)];
  await changes(async () => {
    await page.mouse.move(grab.x + grab.width / 2, grab.y + grab.height / 2);
    await page.mouse.down();
    await page.mouse.move(drop.x + drop.width / 2, drop.y + drop.height / 2, { steps: 5 });
    await page.mouse.up();
  });
  const dragged = [...moved.slice(0, 3), ...moved.slice(11, 13), ...moved.slice(3, 11), ...moved.slice(13)];
  check(failures, 'a range dragged moves to where it is let go', JSON.stringify(colourRows((await paletteGiven())[1])) === JSON.stringify(dragged),
    JSON.stringify(colourRows((await paletteGiven())[1]).slice(0, 16)));
  check(failures, 'and --targets moves with the entries it names', (await page.$eval('#targets', (f) => f.value)) === '0-15', await page.$eval('#targets', (f) => f.value));
  // Sorted by lightness: OKLab's L, dark first, ties in their order.
  await changes(async () => {
    await page.select('#sort-by', 'lightness');
    await page.click('#sort-range');
  });
  const range = dragged.slice(5, 13).map((rgb, k) => ({ rgb, k })).sort((a, b) => oklab(a.rgb)[0] - oklab(b.rgb)[0] || a.k - b.k).map(({ rgb }) => rgb);
  const sorted = [...dragged.slice(0, 5), ...range, ...dragged.slice(13)];
  check(failures, 'a range sorted by lightness', JSON.stringify(colourRows((await paletteGiven())[1])) === JSON.stringify(sorted),
    JSON.stringify(colourRows((await paletteGiven())[1]).slice(5, 13)));
  // The sliders: an HSV value of 51 at the entry's own hue and saturation, kept at 6 bits.
  await page.$eval('#sliders-box', (d) => { d.open = true; });
  await page.click('#palette-grid [data-index="1"]');
  const hsv = await page.evaluate(() => ['h', 's'].map((k) => Number(document.getElementById('hsv-' + k).value)));
  await changes(() => page.$eval('#hsv-v', (s) => { s.value = '51'; s.dispatchEvent(new Event('input', { bubbles: true })); }));
  const c = 0.51 * (hsv[1] / 100);
  const x = c * (1 - Math.abs(((hsv[0] / 60) % 2) - 1));
  const h = hsv[0];
  const rgb = (h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x])
    .map((v) => sixBits(255 * (v + 0.51 - c)));
  check(failures, 'the HSV value slider sets the entry, at 6 bits', JSON.stringify(colourRows((await paletteGiven())[1])[1]) === JSON.stringify(rgb),
    JSON.stringify(colourRows((await paletteGiven())[1])[1]) + ' against ' + JSON.stringify(rgb));
  // A bad hex code is said, and changes nothing.
  const beforeBad = (await paletteGiven())[1];
  await replaceText('#entry-hex', '#12345g');
  await page.keyboard.press('Enter');
  check(failures, 'a bad hex code is said and taken for nothing', (await text('#entry-hex-fault')) === '#12345g is no colour: give six hex digits, such as #1a2b3c' &&
    (await page.$eval('#entry-hex', (f) => f.getAttribute('aria-invalid'))) === 'true' && (await paletteGiven())[1] === beforeBad, await text('#entry-hex-fault'));
  // Undone step by step with Ctrl+Z, from the grid, and done again with Ctrl+Shift+Z.
  await page.focus('#palette-grid [data-index="1"]');
  const key = async (shift) => changes(async () => {
    await page.keyboard.down('Control');
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press('KeyZ');
    if (shift) await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
  });
  await key(false);
  check(failures, 'Ctrl+Z takes the slider back', JSON.stringify(colourRows((await paletteGiven())[1])) === JSON.stringify(sorted));
  for (let i = 0; i < 5; ++i) await key(false);
  check(failures, 'and each step before it, the palette at last as read', (await paletteGiven())[0] === 'sixteen.gpl' &&
    (await page.$eval('#targets', (f) => f.value)) === '', (await paletteGiven())[0] + ' ' + (await page.$eval('#targets', (f) => f.value)));
  await key(true);
  check(failures, 'Ctrl+Shift+Z does the ramp again', JSON.stringify(colourRows((await paletteGiven())[1])) === JSON.stringify(ramp));
  await compareReport(failures, 'example.zuk', 'ramped.gpl');
  await accessible(failures, 'in the palette tools');
});

test('undo and redo of every option, with the buttons, until the page is closed', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sunset.mas');
  await typeInto('keep', '5');
  await changes(() => page.select('#distance', 'oklab'));
  await changes(() => page.click('#old-grid [data-index="7"]'));
  const steps = [];
  for (let i = 0; i < 3; ++i) {
    await changes(() => page.click('#undo'));
    steps.push(await page.evaluate(() => [document.getElementById('keep').value, document.getElementById('distance').value]));
  }
  check(failures, 'each undo takes one change back', JSON.stringify(steps) === JSON.stringify([['5', 'oklab'], ['5', ''], ['', '']]), JSON.stringify(steps));
  await compareReport(failures, 'example.zuk', 'sunset.mas');
  check(failures, 'and can be done again', (await page.$eval('#redo', (b) => b.getAttribute('aria-disabled'))) === 'false');
  await changes(() => page.click('#redo'));
  await changes(() => page.click('#redo'));
  await compareReport(failures, 'example.zuk', 'sunset.mas', ['--keep', '5', '--distance', 'oklab']);
});

test('touch: a mode for what a click on a colour does, and the moves as buttons', async (failures) => {
  await openPage({ width: 390, height: 844 });
  await choose('archive', 'example.zuk');
  await choose('palette', 'sunset.mas');
  await page.click('#click-target');
  const entry = parseInt(await text('#new-grid [data-index="143"]'), 16);
  await changes(() => page.tap('#new-grid [data-index="143"]'));
  const wanted = entry === 0 ? '1-255' : entry === 255 ? '0-254' : `0-${entry - 1},${entry + 1}-255`;
  check(failures, 'in the targets mode a tap takes a new colour out of --targets', (await page.$eval('#targets', (f) => f.value)) === wanted,
    await page.$eval('#targets', (f) => f.value));
  await page.click('#click-keep');
  await changes(() => page.tap('#old-grid [data-index="20"]'));
  check(failures, 'in the keep mode a tap keeps an old colour', (await page.$eval('#keep', (f) => f.value)) === '20');
  await page.tap('#palette-grid [data-index="4"]');
  await changes(() => page.tap('#move-on'));
  check(failures, 'the move buttons move the entries picked', (await text('#range-name')) === 'Entry 5', await text('#range-name'));
  await accessible(failures, 'on a phone, in the targets mode');
});

test('every colour-index lump as one .zip, as extract --all writes them', async (failures) => {
  await openPage();
  await choose('archive', 'art.zuk');
  await typeInto('width', 'MOSS.TIL=32');
  await page.click('#extract-all');
  await page.waitForFunction(() => !document.getElementById('download-all').hidden || document.body.dataset.state === 'failed');
  check(failures, 'the command line is extract --all', (await text('#command')) === 'zukpal extract art.zuk --all art --width MOSS.TIL=32', await text('#command'));
  const zip = await download('#download-all');
  const unzipped = path.join(fixtures, 'native', 'unzipped');
  fs.rmSync(unzipped, { recursive: true, force: true });
  fs.writeFileSync(path.join(fixtures, 'native', 'art.zip'), zip);
  // Python's own reader, which checks each file's CRC-32 as it reads.
  const unzip = spawnSync('python3', ['-m', 'zipfile', '-e', path.join(fixtures, 'native', 'art.zip'), unzipped]);
  check(failures, 'the .zip is read by another reader', unzip.status === 0, String(unzip.stderr));
  const extracted = path.join(fixtures, 'native', 'art');
  fs.rmSync(extracted, { recursive: true, force: true });
  runNative(['extract', 'art.zuk', '--all', 'native/art', '--width', 'MOSS.TIL=32']);
  const names = fs.readdirSync(extracted).sort();
  const same = names.filter((n) => fs.existsSync(path.join(unzipped, n)) && fs.readFileSync(path.join(unzipped, n)).equals(fs.readFileSync(path.join(extracted, n))));
  check(failures, 'its files are zukpal extract --all\'s, byte for byte', names.length > 0 && same.length === names.length &&
    fs.readdirSync(unzipped).length === names.length, JSON.stringify([names, fs.readdirSync(unzipped)]));
  await accessible(failures, 'with the .zip offered');
});

test('--map: an old colour mapped onto an entry by two clicks, and carried when entries move', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'sunset.mas');
  await page.click('#click-map');
  await page.click('#old-grid [data-index="37"]');
  await changes(() => page.click('#palette-grid [data-index="12"]'));
  check(failures, 'an old colour, then an entry of the palette, map one onto the other', (await page.$eval('#map', (f) => f.value)) === '37=12',
    await page.$eval('#map', (f) => f.value));
  await page.click('#old-grid [data-index="38"]');
  await changes(() => page.click('#new-grid [data-index="0"]'));
  const onto = Number(parseInt(await text('#new-grid [data-index="0"]'), 16));
  check(failures, 'or an entry of what they become', (await page.$eval('#map', (f) => f.value)) === '37=12 38=' + onto, await page.$eval('#map', (f) => f.value));
  await compareReport(failures, 'example.zuk', 'sunset.mas', ['--map', '37=12', '--map', '38=' + onto]);
  await compareRemap(failures, 'example.zuk', 'sunset.mas', ['--map', '37=12', '--map', '38=' + onto]);
  // Entries moved with the art's look kept: the map's new entries follow, and a kept index becomes a map.
  await typeInto('keep', '5');
  await page.click('#keep-look');
  await page.click('#palette-grid [data-index="4"]');
  await page.keyboard.down('Shift');
  await page.click('#palette-grid [data-index="12"]');
  await page.keyboard.up('Shift');
  await changes(() => page.click('#move-on'));
  const lists = await page.evaluate(() => ['keep', 'map'].map((id) => document.getElementById(id).value));
  check(failures, 'a move carries the map, and the kept index becomes one', JSON.stringify(lists) === JSON.stringify(['', '5=6 37=13 38=' + (onto >= 4 && onto <= 12 ? onto + 1 : onto === 13 ? 4 : onto)]),
    JSON.stringify(lists));
  await accessible(failures, 'in the map mode');
});

test('the new palette exported as every kind zukpal writes', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await choose('palette', 'lantern.gpl');
  const kinds = await page.$$eval('#export-kind option', (options) => options.map((o) => o.value));
  check(failures, 'the kinds are zukpal\'s', ['hex', 'pal', 'act', 'png'].every((k) => kinds.includes(k)) && !(await page.$eval('.exports', (e) => e.hidden)),
    JSON.stringify(kinds));
  const mas = nativeFile(['import', 'lantern.gpl', '@'], 'lantern.mas');
  for (const kind of kinds.filter((k) => k !== 'mas' && k !== 'gpl')) {
    await page.select('#export-kind', kind);
    await page.click('#export-palette');
    await page.waitForFunction((kind) => (document.getElementById('download-export').download || '').endsWith('.' + kind), {}, kind);
    const expected = nativeFile(['export', mas.file, '@'], 'lantern.' + kind);
    check(failures, `the .${kind} is zukpal export's`, (await download('#download-export')).equals(expected.bytes), await text('#console'));
  }
  await accessible(failures, 'with the palette exported');
});

test('art put back: pictures chosen, their .zip dropped or their folder dropped, as zukpal insert --all takes them', async (failures) => {
  await openPage();
  await choose('archive', 'art.zuk');
  const extracted = path.join(fixtures, 'native', 'put');
  fs.rmSync(extracted, { recursive: true, force: true });
  runNative(['extract', 'art.zuk', '--all', 'native/put']);
  const files = fs.readdirSync(extracted).sort();
  // Untouched, they give the archive back; as zukpal insert --all writes it.
  const expected = nativeFile(['insert', 'art.zuk', '--all', 'native/put', '@'], 'art-inserted.zuk');
  check(failures, 'zukpal gives the archive back from its extracted art', expected.bytes.equals(fixtureBytes('art.zuk')));
  await changes(async () => (await page.$('#put-back')).uploadFile(...files.map((f) => path.join(extracted, f))));
  check(failures, 'pictures chosen put back', (await download('#download-inserted')).equals(expected.bytes) &&
    (await text('#archive-chosen')).startsWith('art-inserted.zuk'), await text('#console'));
  check(failures, 'with zukpal insert --all\'s command line', (await text('#command')) === 'zukpal insert art-inserted.zuk --all art art-inserted.zuk' ||
    (await text('#command')).startsWith('zukpal insert art.zuk --all art'), await text('#command'));
  // Their .zip, as the page gave it, dropped.
  await choose('archive', 'art.zuk');
  await page.click('#extract-all');
  await page.waitForFunction(() => !document.getElementById('download-all').hidden);
  fixture('art.zip', await download('#download-all'));
  await changes(() => dropFile('#put-back-drop', 'art.zip'));
  check(failures, 'a .zip of them dropped put back', (await download('#download-inserted')).equals(expected.bytes), await text('#console'));
  check(failures, 'and says how many', (await text('#put-back-note')).startsWith(files.filter((f) => f.endsWith('.png')).length + ' PNG images'),
    await text('#put-back-note'));
  // The folder itself dropped, as the browser hands a dropped folder to the page.
  await choose('archive', 'art.zuk');
  await page.$eval('#put-back-drop', (box) => box.scrollIntoView({ block: 'center' }));
  const box = await (await page.$('#put-back-drop')).boundingBox();
  const input = await page.createCDPSession();
  const data = { items: [], files: [extracted], dragOperationsMask: 1 };
  await changes(async () => {
    for (const type of ['dragEnter', 'dragOver', 'drop']) await input.send('Input.dispatchDragEvent', { type, x: box.x + 10, y: box.y + 10, data });
  });
  check(failures, 'a folder dropped put back, named so', (await download('#download-inserted')).equals(expected.bytes) &&
    (await text('#put-back-note')).endsWith(' from put.') && (await text('#command')).startsWith('zukpal insert art.zuk --all put '),
    (await text('#put-back-note')) + ' ' + (await text('#command')));
  await accessible(failures, 'with art put back');
});

test('palettes pasted as hex codes', async (failures) => {
  await openPage();
  await choose('archive', 'example.zuk');
  await page.click('#paste-box summary');
  await page.type('#paste', '#1a1c2c 5d275d\nb13e53, ef7d57 #FFCD75');
  await changes(() => page.click('#paste-use'));
  fixture('pasted-native.gpl', 'GIMP Palette\n#\n26 28 44\n93 39 93\n177 62 83\n239 125 87\n255 205 117\n');
  await compareReport(failures, 'example.zuk', 'pasted-native.gpl');
  await page.$eval('#paste', (f) => { f.value = '#1a1c2c #12345'; });
  await page.click('#paste-use');
  await page.waitForFunction(() => document.querySelector('#console').textContent.includes('ERROR:'));
  check(failures, 'a word that is no colour is refused by zukpal, with its place',
    (await text('#console')).includes('ERROR: pasted.hex line 2: expected a colour as six hex digits, RRGGBB'));
});

test('extract a lump, and insert art dropped on a lump', async (failures) => {
  await openPage();
  await choose('archive', 'art.zuk');
  await choose('palette', 'lantern.gpl');
  await pickLump('MOSS.TIL');
  await page.click('#insert-dither');
  await page.type('#insert-transparent', '255');
  await page.click('#extract');
  await page.waitForFunction(() => !document.getElementById('download-lump').hidden);
  const extracted = nativeFile(['extract', 'art.zuk', 'MOSS.TIL', '@'], await linkName('#download-lump'));
  check(failures, 'the lump\'s PNG is zukpal extract\'s', (await download('#download-lump')).equals(extracted.bytes));
  const item = await page.evaluateHandle(() => [...document.querySelectorAll('#lump-list li')].find((li) => li.textContent.includes('IMP.MXS')));
  await changes(() => item.evaluate((li, base64) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'hero.png'));
    li.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    li.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, fixtureBytes('hero.png').toString('base64')));
  const inserted = nativeFile(['insert', 'art.zuk', 'IMP.MXS', 'hero.png', '@', '--dither', '--transparent', '255'], await linkName('#download-inserted'));
  check(failures, 'the archive with the art is zukpal insert\'s, with --dither and --transparent', (await download('#download-inserted')).equals(inserted.bytes),
    await text('#console'));
  check(failures, 'and the page shows it', (await text('#archive-chosen')).startsWith('art-inserted.zuk') && (await text('#lump-label')).startsWith('IMP.MXS, 32 x 32'),
    await text('#lump-label'));
  await accessible(failures, 'after an insert');
});

test('real controls, and settings kept between visits', async (failures) => {
  await openPage();
  const kinds = await page.evaluate(() => [document.getElementById('distance').tagName, document.getElementById('scale').type,
    document.getElementById('lump-list').tagName]);
  check(failures, '--distance is a select, --scale a slider, --lump a list', JSON.stringify(kinds) === '["SELECT","range","UL"]', JSON.stringify(kinds));
  await page.type('#keep', '255');
  await page.select('#distance', 'oklab');
  await page.$eval('#scale', (s) => { s.value = '3'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  await page.type('#width', 'HERO.MXS=16');
  await new Promise((resolve) => setTimeout(resolve, 400));
  await openPage({ keep: true });
  const kept = await page.evaluate(() => ['keep', 'distance', 'scale', 'width'].map((id) => document.getElementById(id).value));
  check(failures, 'the options come back on the next visit', JSON.stringify(kept) === '["255","oklab","3","HERO.MXS=16"]', JSON.stringify(kept));
  await page.click('#forget');
  const cleared = await page.evaluate(() => [['keep', 'distance', 'scale', 'width'].map((id) => document.getElementById(id).value), localStorage.length]);
  check(failures, 'forgetting them sets every option back', JSON.stringify(cleared) === '[["","","0",""],1]' || JSON.stringify(cleared) === '[["","","0",""],0]', JSON.stringify(cleared));
  await openPage({ keep: true });
  const after = await page.evaluate(() => ['keep', 'distance', 'scale', 'width'].map((id) => document.getElementById(id).value));
  check(failures, 'and they stay forgotten', JSON.stringify(after) === '["","","0",""]', JSON.stringify(after));
});

test('the workbench: palettes, a sticky canvas and the report side by side; stacked, the grids and canvas first', async (failures) => {
  const boxes = () => page.evaluate(() => {
    const box = (selector) => {
      const { left, right, top, bottom } = document.querySelector(selector).getBoundingClientRect();
      return { left, right, top, bottom };
    };
    return { palettes: box('.palettes'), canvas: box('.canvas-column'), results: box('.results'), viewport: box('#viewport'),
      grids: box('#old-grid'), text: box('#report-text'), folded: !document.getElementById('report-text').open };
  });
  for (const c of [{ width: 1280, height: 900 }, { width: 1280, height: 900, zoom: 2 }, { width: 390, height: 844 }]) {
    await openPage(c);
    await choose('archive', 'art.zuk');
    await choose('palette', 'lantern.gpl');
    const where = await boxes();
    const name = c.zoom ? 'at 200%' : 'at ' + c.width;
    if (c.width === 1280 && !c.zoom) {
      check(failures, 'at 1280 the palettes, the canvas and the report stand side by side, the canvas whole in the window at once',
        where.palettes.right <= where.canvas.left && where.canvas.right <= where.results.left && Math.abs(where.palettes.top - where.canvas.top) < 2 &&
        where.results.top < where.viewport.bottom && where.viewport.bottom <= 900 && !where.folded, JSON.stringify(where));
      // Scrolled down the palette, the canvas stays in view.
      await page.evaluate(() => window.scrollTo(0, 900));
      const scrolled = await boxes();
      check(failures, 'the canvas stays in view as the page scrolls', scrolled.canvas.top >= 0 && scrolled.canvas.top < 20 && scrolled.palettes.top < 0,
        JSON.stringify(scrolled));
    } else {
      check(failures, name + ' one column, the canvas and the grids before the report\'s text, folded', where.canvas.bottom <= where.results.top + 1 &&
        where.viewport.top < where.grids.top && where.grids.bottom <= where.text.top && where.folded &&
        where.results.bottom <= where.palettes.top + 1, JSON.stringify(where));
    }
  }
  // The loudest mark is the worst match; the unused colours' strike is faint.
  const marks = await page.evaluate(() => {
    const worst = document.querySelector('#old-grid .worst');
    const unused = document.querySelector('#old-grid .unused');
    return [worst && getComputedStyle(worst).boxShadow, unused && getComputedStyle(unused).backgroundImage];
  });
  check(failures, 'the worst matched colours are ringed in red, the unused struck faintly', marks[0] && marks[0].includes('rgb(224, 0, 27)') &&
    marks[1] && marks[1].includes('rgba(255, 255, 255, 0.55)'), JSON.stringify(marks));
});

test('the focus ring, the live regions and the policy', async (failures) => {
  await openPage();
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
  for (const part of ["default-src 'self'", "'wasm-unsafe-eval'", 'worker-src blob:']) {
    check(failures, 'the policy holds ' + part, policy.includes(part), policy);
  }
  await choose('archive', 'example.zuk');
  await choose('palette', 'sunset.mas');
  // Every kind of control, reached with Tab: its ring against the page.
  const contrast = (a, b) => {
    const light = (rgb) => {
      const [r, g, b2] = rgb.match(/\d+/g).slice(0, 3).map((v) => Number(v) / 255)
        .map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
    };
    const [l1, l2] = [light(a), light(b)].sort((x, y) => y - x);
    return (l1 + 0.05) / (l2 + 0.05);
  };
  await page.focus('#archive');
  const rings = [];
  for (let i = 0; i < 14; ++i) {
    await page.keyboard.press('Tab');
    rings.push(await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      let around = element.parentElement;
      while (around && getComputedStyle(around).backgroundColor === 'rgba(0, 0, 0, 0)') around = around.parentElement;
      return { id: element.id || element.tagName, ring: style.outlineStyle !== 'none' ? style.outlineColor : null,
        width: parseFloat(style.outlineWidth), page: getComputedStyle(around || document.documentElement).backgroundColor };
    }));
  }
  const weak = rings.filter((r) => !r.ring || r.width < 2 || contrast(r.ring, r.page) < 3);
  check(failures, 'every control reached by Tab has a ring of at least 3:1', weak.length === 0, JSON.stringify(weak));
  const ratio = Math.min(...rings.filter((r) => r.ring).map((r) => contrast(r.ring, r.page)));
  target('the focus ring against what is around it', ratio.toFixed(1) + ':1', '>= 3:1', ratio >= 3);
  // Live: only the end of a step and errors; the console says nothing by itself.
  await page.evaluate(() => { window.announced = []; });
  await typeInto('keep', '255');
  await compareRemap(failures, 'example.zuk', 'sunset.mas', ['--keep', '255']);
  await typeInto('keep', '300');
  const said = await page.evaluate(() => window.announced);
  const allowed = (line) => line.startsWith('Report ready: ') || line.startsWith('Ready to download: ') || line.startsWith('ERROR: ');
  check(failures, 'the live regions say only the end of each step and errors', said.length >= 3 && said.every(allowed), JSON.stringify(said));
  const consoleLive = await page.evaluate(() => !!document.getElementById('console').closest('[aria-live], [role="status"], [role="log"], [role="alert"]'));
  check(failures, 'the console is no live region', !consoleLive);
});

// The large archives: the targets, and the faults that showed only there.
test('a 64 MiB archive: the report and the remap against the native tools', async (failures) => {
  await openPage();
  // The archive opened: its lumps drawn and its indices counted, once.
  await page.evaluate(() => {
    document.getElementById('archive').addEventListener('change', () => { window.opened = performance.now(); }, { once: true, capture: true });
    new MutationObserver((changes, observer) => { window.listed = performance.now(); observer.disconnect(); })
      .observe(document.getElementById('lumps-note'), { childList: true, characterData: true, subtree: true });
  });
  await choose('archive', 'big.zuk');
  const openSeconds = (await page.evaluate(() => window.listed - window.opened)) / 1000;
  await page.evaluate(() => {
    window.reported = 0;
    new MutationObserver(() => { window.reported = performance.now(); })
      .observe(document.getElementById('summary'), { childList: true, characterData: true, subtree: true });
  });
  // From the palette chosen, as the page's change event has it, to the report drawn.
  await page.evaluate(() => document.getElementById('palette').addEventListener('change', () => { window.chosen = performance.now(); },
    { once: true, capture: true }));
  await choose('palette', 'big.mas');
  const reportSeconds = (await page.evaluate(() => window.reported - window.chosen)) / 1000;
  const nativeReport = nativeSeconds(['report', 'big.zuk', 'big.mas']);
  target('64 MiB archive: report', `${reportSeconds.toFixed(2)} s from the palette chosen, ${(reportSeconds / nativeReport).toFixed(2)} x native ` +
    `${nativeReport.toFixed(2)} s (the archive counted as it was opened, with its lumps drawn, in ${openSeconds.toFixed(2)} s)`,
    '<= 2 x native', reportSeconds <= 2 * nativeReport);
  await compareReport(failures, 'big.zuk', 'big.mas');
  check(failures, 'remap is offered with no lump guessed', await remapOffered());
  const pageSeconds = await compareRemap(failures, 'big.zuk', 'big.mas');
  const nativeRemap = nativeSeconds(['remap', 'big.zuk', 'big.mas', 'native/big-remapped.zuk', '--force']);
  const zukremap = nativeSeconds(['big.zuk', 'big.mas', 'native/big-zukremap.zuk'], 'zukremap');
  const worker = Number(await page.evaluate(() => document.body.dataset.runMilliseconds)) / 1000;
  target('64 MiB archive: remap from the key press to the download',
    `${pageSeconds.toFixed(2)} s (${worker.toFixed(2)} s in the worker), ${(pageSeconds / nativeRemap).toFixed(2)} x native zukpal remap ${nativeRemap.toFixed(3)} s (zukremap ${zukremap.toFixed(3)} s)`,
    '<= 3 x native', pageSeconds <= 3 * nativeRemap);
});

test('a 256 MiB archive: the remap against the native tools, first and again', async (failures) => {
  await openPage();
  await choose('archive', 'huge.zuk');
  await choose('palette', 'huge.mas');
  const first = await compareRemap(failures, 'huge.zuk', 'huge.mas');
  // Again, as after an option changed and changed back: the archive is held already.
  const again = await remapOnPage();
  const nativeRemap = nativeSeconds(['remap', 'huge.zuk', 'huge.mas', 'native/huge-remapped.zuk', '--force']);
  const zukremap = nativeSeconds(['huge.zuk', 'huge.mas', 'native/huge-zukremap.zuk'], 'zukremap');
  // A page of its lumps, from the click on Next to the list drawn, read from the index.
  const turns = [];
  for (let turn = 0; turn < 5; ++turn) {
    await page.evaluate(() => {
      window.listed = 0;
      new MutationObserver((changes, observer) => { window.listed = performance.now(); observer.disconnect(); })
        .observe(document.getElementById('lump-list'), { childList: true });
      document.getElementById('lumps-next').addEventListener('click', () => { window.turned = performance.now(); }, { once: true, capture: true });
    });
    await changes(() => page.click('#lumps-next'));
    turns.push(await page.evaluate(() => window.listed - window.turned));
  }
  const turn = turns.sort((a, b) => a - b)[2];
  check(failures, 'the pages turned', (await text('#lumps-note')).startsWith('Colour-index lumps 321-384 of '), await text('#lumps-note'));
  target('256 MiB archive: a page of the lump list', `${turn.toFixed(0)} ms (median of 5)`, '< 150 ms', turn < 150);
  target('256 MiB archive: remap from the key press to the download',
    `${first.toFixed(2)} s, ${(first / nativeRemap).toFixed(2)} x native zukpal remap ${nativeRemap.toFixed(3)} s (zukremap ${zukremap.toFixed(3)} s); ` +
    `again ${again.toFixed(2)} s, ${(again / nativeRemap).toFixed(2)} x`, '<= 4 x native', first <= 4 * nativeRemap);
});

test('6.1 million lumps in 64 MiB: the console capped, the page answering', async (failures) => {
  await openPage();
  await choose('archive', 'tiny.zuk');
  await choose('palette', 'tiny.mas');
  // During the remap: the page answers a key press at once, and every frame
  // of its main thread is timed; a run this long shows its progress.
  await page.evaluate(() => {
    window.progressSeen = false;
    new MutationObserver(() => { if (!document.getElementById('progress-box').hidden) window.progressSeen = true; })
      .observe(document.getElementById('progress-box'), { attributes: true });
    window.gaps = [];
    let last = performance.now();
    window.ticker = setInterval(() => { const now = performance.now(); window.gaps.push(now - last); last = now; }, 20);
  });
  await page.focus('#remap');
  const started = Date.now();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.state === 'busy');
  await page.$eval('#paste-box', (box) => { box.open = true; });
  await page.focus('#paste');
  await page.keyboard.type('7');
  const answered = await page.evaluate(() => [document.getElementById('paste').value, document.body.dataset.state]);
  await page.waitForFunction(() => ['remapped', 'failed'].includes(document.body.dataset.state), { timeout: 300000 });
  const seconds = (Date.now() - started) / 1000;
  const gap = await page.evaluate(() => { clearInterval(window.ticker); return Math.max(...window.gaps); });
  check(failures, 'the page took a key press while the remap ran', answered[0] === '7' && answered[1] === 'busy', JSON.stringify(answered));
  check(failures, 'the progress bar showed', await page.evaluate(() => window.progressSeen));
  const expected = nativeFile(['remap', 'tiny.zuk', 'tiny.mas', '@'], await linkName('#download-archive'));
  const nativeRemap = nativeSeconds(['remap', 'tiny.zuk', 'tiny.mas', 'native/tiny-again.zuk', '--force']);
  target('6.1 M-lump archive of 64 MiB: remap', `${seconds.toFixed(2)} s, ${(seconds / nativeRemap).toFixed(2)} x native ${nativeRemap.toFixed(2)} s; ` +
    `the page's longest pause ${gap.toFixed(0)} ms`, '<= 5 x native, the page answering', seconds <= 5 * nativeRemap && gap < 200);
  check(failures, 'the remapped archive is zukpal remap\'s', (await download('#download-archive')).equals(expected.bytes));
  const shown = lines(await text('#console'));
  const all = lines(expected.console.replace(/wrote native\/.*\n$/, ''));
  check(failures, 'the console shows the last 500 lines', shown.length === 500 && shown.join('\n') === all.slice(-500).join('\n'), shown.length + ' lines');
  check(failures, 'and says how many it left out', (await text('#console-omitted')).startsWith((all.length - 500).toLocaleString('en') + ' earlier lines left out'),
    await text('#console-omitted'));
  // Its lumps found by name and sorted, from the change taken to the list drawn.
  const timed = async (action) => {
    await page.evaluate(() => {
      new MutationObserver((changes, observer) => { window.taken = performance.now(); observer.disconnect(); })
        .observe(document.body, { attributes: true, attributeFilter: ['data-generation'] });
      new MutationObserver(() => { window.listed = performance.now(); })
        .observe(document.body, { attributes: true, attributeFilter: ['data-finished'] });
    });
    await changes(action);
    return page.evaluate(() => window.listed - window.taken);
  };
  const tinyLumps = listedLumps('tiny.zuk', new Array(256).fill(0));
  const sorted = await timed(() => page.select('#lump-sort', 'name'));
  const firstNamed = [...tinyLumps].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : a.entry - b.entry))[0];
  check(failures, 'millions of lumps sorted by name', (await shownLumps())[0].name === firstNamed.name, JSON.stringify((await shownLumps())[0]));
  const searched = await timed(() => typeInto('lump-search', 'q.t'));
  const named = tinyLumps.filter((lump) => lump.name.includes('Q.T'));
  check(failures, 'a search of millions of lumps', (await text('#lumps-note')).startsWith(`Colour-index lumps named *q.t*: 1-64 of ${named.length.toLocaleString('en')}.`),
    await text('#lumps-note'));
  target('6.1 M-lump archive: the lump list', `found by name in ${searched.toFixed(0)} ms (${named.length.toLocaleString('en')} of ` +
    `${tinyLumps.length.toLocaleString('en')}), all of them sorted by name in ${sorted.toFixed(0)} ms`, '< 1 s, the page answering', searched < 1000);
  await accessible(failures, 'after a remap of millions of lumps');
});

test('24 remaps of a 16 MiB archive: each output let go', async (failures) => {
  await openPage();
  await choose('archive', 'middle.zuk');
  await choose('palette', 'middle.mas');
  const renderer = async () => {
    // Garbage the worker and the page have let go goes first.
    await page.evaluate(() => window.gc && window.gc());
    for (const worker of page.workers()) await worker.evaluate(() => self.gc && self.gc());
    const parents = new Map();
    for (const entry of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch (error) {
        // gone already
      }
    }
    const ours = (pid) => {
      for (let p = pid; p > 1; p = parents.get(p) || 0) if (p === browser.process().pid) return true;
      return false;
    };
    let total = 0;
    for (const pid of parents.keys()) {
      if (!ours(pid)) continue;
      let command = '';
      try {
        command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        if (!command.includes('--type=renderer')) continue;
        const rss = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
        if (rss) total += Number(rss[1]) * 1024;
      } catch (error) {
        // gone already
      }
    }
    return total;
  };
  let first = '';
  let start = 0;
  for (let run = 1; run <= 24; ++run) {
    await remapOnPage();
    if (run === 1) first = await page.$eval('#download-archive', (a) => a.href);
    if (run === 2) start = await renderer();
  }
  const end = await renderer();
  const size = fs.statSync(path.join(fixtures, 'middle.zuk')).size;
  const grown = end - start;
  target('24 remaps of a 16 MiB archive: renderer memory', `grew ${(grown / 1048576).toFixed(1)} MiB (${(start / 1048576).toFixed(0)} to ${(end / 1048576).toFixed(0)} MiB)`,
    '< one archive, 16 MiB', grown < size);
  const held = await (page.workers()[0]).evaluate(() => self.zukHeld());
  check(failures, 'the worker holds no output once it has answered', held.devices === 0 && held.bytes === 0, JSON.stringify(held));
  check(failures, 'the first remap\'s download was let go', !(await addressHolds(first)));
  check(failures, 'the newest is still there', await addressHolds(await page.$eval('#download-archive', (a) => a.href)));
  check(failures, 'the newest is zukpal remap\'s', (await download('#download-archive')).equals(nativeFile(['remap', 'middle.zuk', 'middle.mas', '@'], 'middle-remap.zuk').bytes));
});

// The README's pictures: the workbench as it first shows at 1280 pixels, at
// 200% and on a phone, each with a ramp made in the palette and the pointer
// on a pixel of the zoomed canvas; and, close up, a ramp being made and the
// pixel readout.
// The window as it shows, or the part of it `clip` gives (in its own CSS
// pixels: a sticky column stays where it shows), written as OUT_DIR/NAME.
async function picture(name, clip) {
  let shot = await page.screenshot({ encoding: 'base64' });
  if (clip) {
    const scale = await page.evaluate(() => window.devicePixelRatio);
    shot = await helper.evaluate(async (shot, clip, scale) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(shot), (c) => c.charCodeAt(0))], { type: 'image/png' }));
      const [x, y, width, height] = [clip.x, clip.y, clip.width, clip.height].map((v) => Math.round(v * scale));
      const canvas = new OffscreenCanvas(width, height);
      canvas.getContext('2d').drawImage(bitmap, x, y, width, height, 0, 0, width, height);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, shot, clip, scale);
  }
  const bytes = Buffer.from(shot, 'base64');
  fs.writeFileSync(path.join(outDir, name), bytes);
  return bytes.length;
}

async function workbenchScene(failures) {
  await choose('archive', 'art.zuk');
  await choose('palette', 'lantern.gpl');
  await typeInto('keep', '255');
  await typeInto('transparent', '255');
  await pickLump('IMP.MXS');
  // A range of the new palette made a ramp: from entry 8 to entry 15.
  await page.$eval('#palette-grid', (grid) => grid.scrollIntoView({ block: 'center' }));
  await page.click('#palette-grid [data-index="8"]');
  await page.keyboard.down('Shift');
  await page.click('#palette-grid [data-index="15"]');
  await page.keyboard.up('Shift');
  await changes(() => page.click('#make-ramp'));
  check(failures, 'the ramp is made', (await text('#edits-note')).startsWith('Edited entries: 9-14.'), await text('#edits-note'));
  await page.$eval('#scale', (s) => { s.value = '5'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  await page.$eval('#compare', (s) => { s.value = '45'; s.dispatchEvent(new Event('input', { bubbles: true })); });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.$eval('#viewport', (v) => { v.scrollLeft = 80; v.scrollTop = 60; });
}

// The pointer on a pixel of the canvas, right of the line, so that the readout says it.
async function pointAtCanvas() {
  const box = await (await page.$('#viewport')).boundingBox();
  await page.mouse.move(box.x + Math.min(box.width - 30, 330), box.y + Math.min(box.height - 30, 150));
  await page.waitForFunction(() => document.getElementById('readout').textContent.startsWith('x '));
}

test('screenshots of the workbench at 1280 pixels, at 200% and at 390, a ramp being made and the pixel readout', async (failures) => {
  for (const [name, options] of [['web-1280.png', { width: 1280, height: 900 }], ['web-200.png', { width: 1280, height: 900, zoom: 2 }],
    ['web-390.png', { width: 390, height: 844 }]]) {
    await openPage(options);
    await workbenchScene(failures);
    // Scrolled to the workbench, as while working in it; stacked, to the canvas.
    if (options.width === 390 || options.zoom) await page.$eval('#preview-box', (box) => box.scrollIntoView({ block: 'start' }));
    else await page.evaluate(() => window.scrollTo(0, document.querySelector('.palettes').getBoundingClientRect().top + window.scrollY - 8));
    await pointAtCanvas();
    const size = await picture(name, undefined);
    check(failures, name + ' is written', size > 10000);
    if (name !== 'web-1280.png') continue;
    // Close up: the palette with its ramp, its tools and the entry's fields; the canvas with its readout.
    const around = (first, last) => page.evaluate((first, last) => {
      const top = document.querySelector(first).getBoundingClientRect();
      const bottom = document.querySelector(last).getBoundingClientRect();
      const left = Math.min(top.left, bottom.left) - 6;
      const right = Math.max(top.right, bottom.right) + 6;
      return { x: left, y: top.top - 6, width: right - left, height: bottom.bottom - top.top + 12 };
    }, first, last);
    await page.$eval('#editor-box', (box) => box.scrollIntoView({ block: 'start' }));
    check(failures, 'web-ramp.png is written', (await picture('web-ramp.png', await around('#editor-title', '.tools'))) > 10000);
    await page.evaluate(() => window.scrollTo(0, document.querySelector('.palettes').getBoundingClientRect().top + window.scrollY - 8));
    // Close up at 10 x, each pixel framed.
    await page.focus('#viewport');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('+');
    await pointAtCanvas();
    check(failures, 'web-readout.png is written', (await picture('web-readout.png', await around('#lump-label', '#readout'))) > 10000);
  }
});

// ---- running them ------------------------------------------------------------

for (const c of cases) {
  if (only.length > 0 && !only.some((word) => c.what.includes(word))) continue;
  let failures = [];
  pageErrors = [];
  try {
    await c.body(failures);
    const violations = await page.evaluate(() => window.violations);
    check(failures, 'the page\'s policy refused nothing', violations.length === 0, violations.join('; '));
  } catch (error) {
    failures.push(String(error.stack || error));
  }
  check(failures, 'the page fetched nothing from elsewhere', outside.length === 0, outside.join(' '));
  check(failures, 'the page threw nothing', pageErrors.length === 0, pageErrors.join('; '));
  outside = [];
  if (failures.length === 0) {
    results.passed++;
    console.log('ok   ' + c.what);
  } else {
    results.failed++;
    console.log('FAIL ' + c.what);
    for (const failure of failures) console.log('     ' + failure);
  }
}
target('axe-core', `${axeViolations} violations in ${axeRuns} states`, '0 in every state', axeViolations === 0);

await browser.close();
process.kill(server.pid);
fs.rmSync(profile, { recursive: true, force: true });
for (const big of ['big.zuk', 'big.mas', 'huge.zuk', 'huge.mas', 'middle.zuk', 'middle.mas', 'tiny.zuk', 'tiny.mas']) fs.rmSync(path.join(fixtures, big), { force: true });
fs.rmSync(path.join(fixtures, 'native'), { recursive: true, force: true });
console.log('targets, measured in this run:');
for (const t of targets) console.log(`  ${t.what}: ${t.figure} (target ${t.limit}): ${t.met ? 'met' : 'missed'}`);
console.log(`${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);

// The page: it builds zukpal's command lines from the files and the options
// and hands them to zukpal itself, which runs in a Web Worker
// (zukpal-worker.js), so that the page never freezes on a large archive.
//
// What the page shows comes from the module: the report's rows as zukpal
// report prints them, the archive's lumps with their shapes, each lump's
// pixels before and after (the page's own commands, in web/page_commands).
// What the page offers for download is written by zukpal's own commands,
// byte for byte what the command line shown writes. Text from a file only
// ever reaches the page as text.
/* global zukpalWorker */
'use strict';

const $ = (id) => document.getElementById(id);

const page = {
  archive: null,    // the chosen File (or the archive an insert wrote)
  palette: null,    // the chosen File, or the pasted colours
  edits: new Map(), // entry -> "#rrggbb", the user's changes to the new palette
  edited: null,     // the palette file of the edits, once made
  base: null,       // the new palette as read, before the edits: {colours, count}
  lumps: null,      // the answer of page-lumps: a page of lumps
  counts: null,     // the archive's counts from it: {archive, blob}
  from: 1,          // --from of that page
  lump: null,       // the lump previewed: {name, bytes}
  report: null,     // the answer of page-report
  generation: 0,    // changes asked for so far
  failed: new Set(),  // the steps that failed, as they last ran
  urls: new Map(),  // link id -> its object URL
  sort: { column: 0, descending: false },
  entry: 0,         // the palette entry being edited
  remapping: false,
};

// How many lumps a page of the lump browser holds: as many as a preview sheet.
const lumpsAPage = 64;

// ---- the worker ----------------------------------------------------------

let worker = null;
let nextId = 1;
const pending = new Map();  // id -> {resolve, onProgress}

function startWorker() {
  return new Promise((resolve, reject) => {
    try {
      // zukpal-worker.js, loaded by the page, holds the worker's code as a
      // function; a blob of its text starts from a page on the disk too.
      const code = new Blob(['(' + zukpalWorker.toString() + ')()'], { type: 'text/javascript' });
      const url = URL.createObjectURL(code);
      worker = new Worker(url);
      URL.revokeObjectURL(url);
    } catch (error) {
      reject(error);
      return;
    }
    worker.onerror = (event) => reject(new Error(event.message || 'the worker did not start'));
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.ready) {
        resolve();
        return;
      }
      const waiting = pending.get(message.id);
      if (!waiting) return;
      if (message.progress) {
        if (waiting.onProgress) waiting.onProgress(message.progress);
        return;
      }
      pending.delete(message.id);
      waiting.resolve(message);
    };
  });
}

// A key for each file handed to the worker, which keeps the files it has
// read by their keys: a file the user chose is read from the disk once.
const fileKeys = new WeakMap();
let nextKey = 1;
function keyOf(file) {
  if (!fileKeys.has(file)) fileKeys.set(file, nextKey++);
  return fileKeys.get(file);
}

// Runs one command line in the worker: {status, console, outputs}. A worker
// whose module stopped (out of memory) is replaced by a new one.
async function zukpal(request, onProgress) {
  const id = nextId++;
  request.keys = {};
  for (const [name, file] of Object.entries(request.files || {})) request.keys[name] = keyOf(file);
  const answer = await new Promise((resolve) => {
    pending.set(id, { resolve, onProgress });
    worker.postMessage(Object.assign({ id }, request));
  });
  if (answer.broken) {
    worker.terminate();
    await startWorker();
  }
  return answer;
}

// ---- what the user chose -------------------------------------------------

function stem(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// The new palette as zukpal is given it: the file chosen, or the edited
// palette, written as a GIMP palette of all 256 entries as read (the
// padding included) with the edited ones changed, so that it is the
// palette the downloads hold. 6-bit values widened by bit replication come
// back from the GIMP palette exact.
function paletteFile() {
  if (!page.palette) return null;
  if (page.edits.size === 0 || !page.base) return page.palette;
  if (!page.edited) page.edited = editedPalette();
  return page.edited;
}

function editedPalette() {
  const lines = ['GIMP Palette', 'Name: ' + stem(page.palette.name) + ' (edited)', 'Columns: 16', '#'];
  for (let i = 0; i < 256; ++i) {
    const hex = page.edits.get(i) || page.base.colours[i];
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.substr(at, 2), 16));
    lines.push(`${r} ${g} ${b}\tindex ${i}`);
  }
  return new File([lines.join('\n') + '\n'], stem(page.palette.name) + '-edited.gpl');
}

// The two files under the names zukpal is given, either of them perhaps
// not chosen yet. Two files of one name get the palette into a folder.
function fileNames(palette) {
  const archive = page.archive ? page.archive.name : null;
  let name = palette ? palette.name : null;
  if (name !== null && name === archive) name = 'palette/' + name;
  return { archive, palette: name };
}

function mounted(palette) {
  const names = fileNames(palette);
  const files = {};
  if (names.archive) files[names.archive] = page.archive;
  if (names.palette) files[names.palette] = palette;
  return files;
}

function option(name, id) {
  const value = $(id).value.trim();
  return value === '' ? [] : [name, value];
}

// What the report, the preview and the remap take alike.
function remapOptions() {
  return [...option('--keep', 'keep'), ...option('--targets', 'targets'), ...option('--transparent', 'transparent'),
    ...option('--distance', 'distance'), ...($('fill').checked ? ['--fill'] : []), ...option('--free', 'free'),
    ...($('dither').checked ? ['--dither=' + ($('dither-percent').value.trim() || '75')] : [])];
}

// --width, once for each word of the field: "64", "HERO.MXS=32 SKY.PAL=320".
function widthOptions() {
  return $('width').value.split(/[\s,]+/).filter((word) => word !== '').flatMap((word) => ['--width', word]);
}

function drawingOptions() {
  return widthOptions();
}

function scaleOptions() {
  const scale = Number($('scale').value);
  return scale > 0 ? ['--scale', String(scale)] : [];
}

function lumpWord() {
  return { bytes: page.lump.bytes };
}

// A command line as a shell would take it, for the user to copy.
function shellLine(words) {
  return words.map((word) => {
    const text = typeof word === 'string' ? word : page.lump.name;
    return /^[\w@%+=:,./-]+$/.test(text) ? text : "'" + text.replace(/'/g, "'\\''") + "'";
  }).join(' ');
}

function showCommand(words) {
  $('command').textContent = shellLine(['zukpal', ...words]);
  $('command-box').hidden = false;
}

// A list of indices as zukpal reads it: "0-15,255".
function listText(indices) {
  const sorted = [...indices].sort((a, b) => a - b);
  const parts = [];
  for (let i = 0; i < sorted.length;) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1] === sorted[j] + 1) ++j;
    parts.push(i === j ? String(sorted[i]) : sorted[i] + '-' + sorted[j]);
    i = j + 1;
  }
  return parts.join(',');
}

// ---- settings kept between visits ----------------------------------------

const settingsKey = 'zukpal-page-settings';
const settingFields = ['keep', 'targets', 'distance', 'free', 'dither-percent', 'width', 'scale', 'transparent', 'compare',
  'insert-transparent'];
const settingChecks = ['fill', 'dither', 'insert-dither'];

function saveSettings() {
  const settings = {};
  for (const id of settingFields) settings[id] = $(id).value;
  for (const id of settingChecks) settings[id] = $(id).checked;
  try {
    localStorage.setItem(settingsKey, JSON.stringify(settings));
  } catch (error) {
    // Storage may be off (a private window, a page from the disk): the
    // settings then last as long as the page.
  }
}

function loadSettings() {
  let settings = null;
  try {
    settings = JSON.parse(localStorage.getItem(settingsKey) || 'null');
  } catch (error) {
    settings = null;
  }
  if (!settings || typeof settings !== 'object') return;
  for (const id of settingFields) if (typeof settings[id] === 'string') $(id).value = settings[id];
  for (const id of settingChecks) if (typeof settings[id] === 'boolean') $(id).checked = settings[id];
}

function forgetSettings() {
  try {
    localStorage.removeItem(settingsKey);
  } catch (error) {
    // as above
  }
  for (const id of ['keep', 'targets', 'distance', 'free', 'width', 'transparent', 'insert-transparent']) $(id).value = '';
  $('scale').value = '0';
  $('compare').value = '50';
  $('dither-percent').value = '75';
  for (const id of settingChecks) $(id).checked = false;
  showScale();
  showCompare();
  announce('Settings forgotten: every option is back to its default.');
  changed('lumps', 'report', 'preview', 'palette');
}

// ---- showing -------------------------------------------------------------

function announce(text) {
  $('announce').textContent = text;
}

function alarm(text) {
  $('alarm').textContent = text;
}

// zukpal's lines: the last of them, the count of those left out, and every
// error, marked and scrolled into view. Lines that name the page's own
// output devices are left out.
let consoleShown = '';

function showConsole(answer, failed) {
  const box = $('console');
  const lines = answer.console.lines.filter((line) => !line.startsWith('wrote /out/'));
  // The same lines again (a refresh that changed nothing zukpal says) are left as they are.
  const shown = JSON.stringify([lines, answer.console.omitted, answer.console.errors, failed]);
  if (shown === consoleShown) return;
  consoleShown = shown;
  const omitted = answer.console.omitted;
  $('console-omitted').textContent = omitted > 0 ? omitted.toLocaleString('en') + ' earlier lines left out; the last ' +
    lines.length.toLocaleString('en') + ' follow.' : '';
  $('console-omitted').hidden = omitted === 0;
  box.replaceChildren();
  let lastError = null;
  lines.forEach((line, i) => {
    if (i > 0) box.append('\n');
    if (!line.startsWith('ERROR: ')) {
      box.append(line);
      return;
    }
    lastError = document.createElement('strong');
    lastError.className = 'error';
    lastError.textContent = line;
    box.append(lastError);
  });
  // An error the kept lines no longer hold is shown under them.
  const unseen = answer.console.errors.filter((error) => !lines.includes(error));
  $('console-errors').textContent = unseen.join('\n');
  $('console-errors').hidden = unseen.length === 0;
  box.classList.toggle('failed', failed);
  box.scrollTop = box.scrollHeight;
  if (failed) {
    const error = unseen.length > 0 ? $('console-errors') : lastError;
    if (error) error.scrollIntoView({ block: 'nearest' });
    alarm(answer.console.errors[answer.console.errors.length - 1] || lines[lines.length - 1] || 'zukpal failed');
  }
}

function offer(id, blob, name, what) {
  const link = $(id);
  if (page.urls.has(id)) URL.revokeObjectURL(page.urls.get(id));
  const url = URL.createObjectURL(blob);
  page.urls.set(id, url);
  link.href = url;
  link.download = name;
  link.textContent = 'Download ' + what + ' ' + name + ' (' + blob.size.toLocaleString('en') + ' bytes)';
  link.hidden = false;
}

// Takes a download away, and lets its bytes go.
function withdraw(...ids) {
  for (const id of ids) {
    if (page.urls.has(id)) URL.revokeObjectURL(page.urls.get(id));
    page.urls.delete(id);
    $(id).removeAttribute('href');
    $(id).hidden = true;
  }
}

function showProgress(label) {
  return (progress) => {
    $('progress-box').hidden = false;
    $('progress-label').textContent = label + ' ' + Math.floor((100 * progress.done) / progress.total) + '%';
    $('progress').value = progress.done / progress.total;
  };
}

function settle() {
  const state = page.remapping || running ? 'busy' : page.failed.size > 0 ? 'failed' : document.body.dataset.remapped ? 'remapped' : 'ready';
  document.body.dataset.state = state;
  if (state !== 'busy') $('progress-box').hidden = true;
}

function offerRemap(offered) {
  $('remap').setAttribute('aria-disabled', offered ? 'false' : 'true');
}

// A colour's text: black or white, whichever is more legible on it.
function inkOn(hex) {
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.substr(at, 2), 16) / 255)
    .map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  const light = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  return (light + 0.05) / 0.05 >= 1.05 / (light + 0.05) ? '#000' : '#fff';
}

function hex2(n) {
  return n.toString(16).toUpperCase().padStart(2, '0');
}

// ---- the steps of a refresh ----------------------------------------------

// A change asks for the steps it touches; they run one by one, in this
// order (what the user looks at first, the downloads last), and a step whose inputs changed while it ran runs again, its
// stale answer dropped. The body's data attributes say how far it got:
// `generation` the newest change, `finished` the newest one all of whose
// steps have run, `state` loading, busy, ready, failed or remapped.
const steps = ['lumps', 'report', 'preview', 'palette'];
const versions = { lumps: 0, palette: 0, report: 0, preview: 0 };
const dirty = new Set();
let running = false;

function changed(...names) {
  for (const name of names) {
    versions[name]++;
    dirty.add(name);
  }
  document.body.dataset.generation = String(++page.generation);
  saveSettings();
  if (worker) run();
}

let typingTimer = 0;
function changedSoon(...names) {
  clearTimeout(typingTimer);
  typingTimer = setTimeout(() => changed(...names), 250);
}

async function run() {
  if (running) return;
  running = true;
  settle();
  while (dirty.size > 0) {
    const name = steps.find((step) => dirty.has(step));
    dirty.delete(name);
    const version = versions[name];
    const current = () => version === versions[name];
    await stepOf[name](current);
    if (current()) showSaid();
  }
  running = false;
  document.body.dataset.finished = String(page.generation);
  settle();
}

// What the console shows after a refresh: what each step that failed said,
// in the steps' order; when none failed, what the others had to say (the
// new palette's lines, what to choose next).
const said = new Map();  // step -> its answer

function stepSaid(name, answer) {
  if (answer) said.set(name, answer);
  else said.delete(name);
}

function showSaid() {
  const order = ['lumps', 'palette', 'report', 'preview'];
  const failed = order.filter((step) => page.failed.has(step) && said.has(step));
  // A fault of the archive that two steps met is shown once, as the later said it.
  const lastError = (step) => said.get(step).console.errors.slice(-1)[0];
  const faults = failed.filter((step, i) => !failed.slice(i + 1).some((later) => lastError(later) === lastError(step)));
  const shown = (faults.length > 0 ? faults : order.filter((step) => said.has(step))).map((step) => said.get(step));
  if (shown.length === 0) return;
  showConsole({ console: {
    lines: shown.flatMap((answer) => answer.console.lines),
    omitted: shown.reduce((sum, answer) => sum + answer.console.omitted, 0),
    errors: shown.flatMap((answer) => answer.console.errors),
  } }, failed.length > 0);
}

const note = (lines) => ({ console: { lines, omitted: 0, errors: [] } });

// Marks the end of a step that failed.
function stepFailed(name, answer) {
  page.failed.add(name);
  stepSaid(name, answer);
}

const stepOf = {
  // The archive's own palette and a page of its lumps.
  async lumps(current) {
    page.failed.delete('lumps');
    said.delete('lumps');
    if (!page.archive) {
      page.lumps = null;
      $('own-box').hidden = true;
      $('lumps-box').hidden = true;
      return;
    }
    const name = page.archive.name;
    const answer = await zukpal({
      files: { [name]: page.archive },
      argv: ['page-lumps', name, '/out/lumps.json', '/out/lumps.rgba', '--from', String(page.from), ...drawingOptions(),
        ...option('--transparent', 'transparent')],
      outputs: { '/out/lumps.json': 'bytes', '/out/lumps.rgba': 'bytes' },
      watch: name, total: page.archive.size,
    }, showProgress('Reading ' + name));
    if (!current()) return;
    if (answer.status !== 0) {
      // --from past the end, after an archive of fewer lumps: back to the first page.
      if (page.from > 1 && answer.console.errors.some((line) => line.startsWith('ERROR: --from '))) {
        page.from = 1;
        changed('lumps');
        return;
      }
      $('lumps-box').hidden = true;
      $('own-box').hidden = true;
      stepFailed('lumps', answer);
      return;
    }
    page.lumps = JSON.parse(new TextDecoder().decode(answer.outputs['/out/lumps.json']));
    page.counts = { archive: page.archive, blob: countsBlob(page.lumps.uses) };
    showOwnPalette(page.lumps);
    showLumps(page.lumps, new Uint8ClampedArray(answer.outputs['/out/lumps.rgba']));
    const shown = page.lumps.shown;
    if (!page.lump || !shown.some((lump) => lump.bytes === page.lump.bytes)) {
      const chosen = page.lump && page.lumps.found > 0 ? null : shown[0];
      if (chosen) pickLump(chosen, false);
    }
    const gpl = stem(name) + '-palette.gpl';
    const exported = await zukpal({ files: { [name]: page.archive }, argv: ['export', name, '/out/' + gpl], outputs: { ['/out/' + gpl]: 'blob' } });
    if (!current()) return;
    if (exported.status === 0) offer('download-own', exported.outputs['/out/' + gpl], gpl, 'the archive\'s palette as');
    else withdraw('download-own');
  },

  // The new palette as MAS and GPL files: zukpal import, then zukpal
  // export of that MAS file, as on the command line; with --fill, the
  // palette filled for the archive's art (import --fill-for), as the remap
  // uses it.
  async palette(current) {
    page.failed.delete('palette');
    said.delete('palette');
    const file = paletteFile();
    if (!file) {
      withdraw('download-mas', 'download-gpl');
      stepSaid('palette', null);
      return;
    }
    const filled = $('fill').checked && page.archive !== null;
    const names = fileNames(file);
    const name = names.palette;
    const mas = stem(file.name) + (filled ? '-filled' : '') + '.mas';
    const gpl = stem(file.name) + (filled ? '-filled' : '') + '.gpl';
    const fill = filled ? ['--fill-for', names.archive, ...option('--free', 'free'), ...option('--keep', 'keep'),
      ...option('--targets', 'targets'), ...option('--distance', 'distance')] : [];
    const imported = await zukpal({ files: filled ? mounted(file) : { [name]: file }, argv: ['import', name, '/out/' + mas, ...fill],
      outputs: { ['/out/' + mas]: 'blob' } });
    if (!current()) return;
    if (imported.status !== 0) {
      withdraw('download-mas', 'download-gpl');
      stepFailed('palette', imported);
      return;
    }
    offer('download-mas', imported.outputs['/out/' + mas], mas, 'the palette as');
    const exported = await zukpal({ files: { [mas]: imported.outputs['/out/' + mas] }, argv: ['export', mas, '/out/' + gpl], outputs: { ['/out/' + gpl]: 'blob' } });
    if (!current()) return;
    if (exported.status !== 0) {
      withdraw('download-gpl');
      stepFailed('palette', exported);
      return;
    }
    offer('download-gpl', exported.outputs['/out/' + gpl], gpl, 'the palette as');
    stepSaid('palette', imported);
  },

  // The report, from which the remap is offered: it reads what the remap
  // reads, and fails where the remap would.
  async report(current) {
    page.failed.delete('report');
    said.delete('report');
    const palette = paletteFile();
    if (!page.archive || !palette) {
      page.report = null;
      $('report-box').hidden = true;
      $('editor-box').hidden = true;
      offerRemap(false);
      if (!page.archive && palette) stepSaid('report', note(['Now choose the archive.']));
      if (page.archive && !palette) stepSaid('report', note(['Now choose the new palette, or paste its colours.']));
      return;
    }
    const names = fileNames(palette);
    // The archive's counts from its page of lumps, when it has not changed
    // since: the report then reads it no more.
    const files = mounted(palette);
    const again = page.counts && page.counts.archive === page.archive;
    if (again) files[countsName] = page.counts.blob;
    const line = again
      ? ['page-report-again', names.archive, names.palette, '/out/report.json', countsName, ...remapOptions()]
      : ['page-report', names.archive, names.palette, '/out/report.json', ...remapOptions()];
    const answer = await zukpal({ files, argv: line, outputs: { '/out/report.json': 'bytes' }, watch: names.archive, total: page.archive.size },
      showProgress('Reading ' + names.archive));
    if (!current()) return;
    offerRemap(answer.status === 0);
    if (answer.status !== 0) {
      page.report = null;
      $('report-box').hidden = true;
      $('editor-box').hidden = true;
      stepFailed('report', answer);
      return;
    }
    page.report = JSON.parse(new TextDecoder().decode(answer.outputs['/out/report.json']));
    if (page.edits.size === 0) page.base = page.report.palette;
    showReport(page.report);
    showEditor();
    showCommand(['report', names.archive, names.palette, ...remapOptions()]);
    const summary = page.report.summary;
    announce('Report ready: mean dE00 ' + summary.weightedMeanDe00.toFixed(2) + ' over ' +
      summary.countedUses.toLocaleString('en') + ' bytes of art.');
  },

  // The lump chosen, before and after the remap; before only until a new
  // palette is chosen.
  async preview(current) {
    page.failed.delete('preview');
    said.delete('preview');
    if (!page.archive || !page.lump) {
      $('preview-box').hidden = true;
      return;
    }
    const palette = page.report ? paletteFile() : null;
    const names = fileNames(palette);
    const argv = palette
      ? ['page-lump', names.archive, names.palette, '/out/lump.json', '/out/lump.rgba', '--lump', lumpWord(), ...drawingOptions(), ...remapOptions()]
      : ['page-art', names.archive, '/out/lump.json', '/out/lump.rgba', '--lump', lumpWord(), ...drawingOptions(),
        ...option('--transparent', 'transparent')];
    const answer = await zukpal({ files: mounted(palette), argv, outputs: { '/out/lump.json': 'bytes', '/out/lump.rgba': 'bytes' }, watch: names.archive, total: page.archive.size },
      showProgress('Reading ' + names.archive));
    if (!current()) return;
    if (answer.status !== 0) {
      $('preview-box').hidden = true;
      stepFailed('preview', answer);
      return;
    }
    const lump = JSON.parse(new TextDecoder().decode(answer.outputs['/out/lump.json']));
    showPreview(lump, new Uint8ClampedArray(answer.outputs['/out/lump.rgba']), palette !== null);
  },
};

// ---- the archive's palette and its lumps ----------------------------------

// Where the archive's counts are mounted: no file the user chose has a
// folder in its name.
const countsName = 'page/counts';

// 256 counts of 8 bytes, least significant first, as page-report-again reads them.
function countsBlob(uses) {
  const bytes = new DataView(new ArrayBuffer(8 * uses.length));
  uses.forEach((n, i) => bytes.setBigUint64(8 * i, BigInt(n), true));
  return new Blob([bytes.buffer]);
}

function showOwnPalette(lumps) {
  const box = $('own-swatches');
  if (box.children.length === 0) {
    for (let i = 0; i < 256; ++i) box.append(document.createElement('span'));
  }
  lumps.palette.forEach((hex, i) => { box.children[i].style.background = hex; });
  $('own-note').textContent = lumps.kinds['master palette'] === 0
    ? 'This archive holds no MAS lump: its colour indices stand for black, and a remap sends them all to the new palette\'s colour nearest to black.'
    : 'From the archive\'s first MAS lump: the colours its art uses now (step 0 of the workflow).';
  $('own-box').hidden = false;
}

function thumbnail(lump, pixels, at) {
  const [width, height] = lump.thumbnail;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.setAttribute('aria-hidden', 'true');
  canvas.getContext('2d').putImageData(new ImageData(pixels.slice(at, at + 4 * width * height), width, height), 0, 0);
  return canvas;
}

function shapeText(lump) {
  return lump.width + ' × ' + lump.rows + (lump.guessed ? ', width guessed' : ', width given');
}

function showLumps(lumps, pixels) {
  const list = $('lump-list');
  list.replaceChildren();
  let at = 0;
  for (const lump of lumps.shown) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.bytes = lump.bytes;
    button.setAttribute('aria-pressed', String(page.lump !== null && page.lump.bytes === lump.bytes));
    button.append(thumbnail(lump, pixels, at));
    at += 4 * lump.thumbnail[0] * lump.thumbnail[1];
    const words = document.createElement('span');
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = lump.name;
    const facts = document.createElement('span');
    facts.className = 'facts';
    facts.textContent = lump.kind + ', ' + lump.size.toLocaleString('en') + ' bytes, ' + shapeText(lump);
    words.append(name, document.createElement('br'), facts);
    button.append(words);
    button.addEventListener('click', () => pickLump(lump, true));
    item.append(button);
    wireLumpDrop(item, lump);
    list.append(item);
  }
  const last = lumps.from + lumps.shown.length - 1;
  const kinds = lumps.kinds;
  $('lumps-note').textContent = (lumps.found === 0 ? 'No colour-index lump (MXS, TIL or PAL) to draw. '
    : 'Colour-index lumps ' + lumps.from + '-' + last + ' of ' + lumps.found.toLocaleString('en') +
      (last < lumps.found ? ' (--from ' + (last + 1) + ' shows the next ones). ' : '. ')) +
    lumps.lumps.toLocaleString('en') + ' lumps in all: ' + kinds['master palette'] + ' master palette, ' +
    kinds['colour-index'] + ' colour-index, ' + kinds['palette-index'] + ' palette-index, ' + kinds.other + ' other.';
  $('lumps-previous').setAttribute('aria-disabled', String(lumps.from <= 1));
  $('lumps-next').setAttribute('aria-disabled', String(last >= lumps.found));
  $('lumps-box').hidden = false;
}

function pickLump(lump, asked) {
  page.lump = { name: lump.name, bytes: lump.bytes };
  for (const button of $('lump-list').querySelectorAll('button')) {
    button.setAttribute('aria-pressed', String(button.dataset.bytes === lump.bytes));
  }
  if (asked) $('preview-box').scrollIntoView({ block: 'nearest' });
  changed('preview');
}

function turnPage(step) {
  if (!page.lumps) return;
  const from = page.from + step * lumpsAPage;
  if (from < 1 || from > page.lumps.found) return;
  page.from = from;
  page.lump = null;
  changed('lumps');
}

// ---- the report ------------------------------------------------------------

const grids = { old: null, new: null, de: null, palette: null };
let pointed = -1;

// A 16 x 16 grid of cells that one Tab reaches: the arrow keys, Home and
// End move within it.
function buildGrid(id, onKey, label) {
  const grid = $(id);
  const cells = [];
  for (let row = 0; row < 16; ++row) {
    const line = document.createElement('div');
    line.setAttribute('role', 'row');
    for (let column = 0; column < 16; ++column) {
      const cell = document.createElement('div');
      const index = row * 16 + column;
      cell.setAttribute('role', 'gridcell');
      cell.tabIndex = index === 0 ? 0 : -1;
      cell.dataset.index = String(index);
      cell.setAttribute('aria-label', label(index));
      line.append(cell);
      cells.push(cell);
    }
    grid.append(line);
  }
  grid.addEventListener('keydown', (event) => {
    const index = Number(event.target.dataset.index);
    if (Number.isNaN(index)) return;
    const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16, ArrowDown: 16 };
    let to = null;
    if (event.key in moves) to = index + moves[event.key];
    if (event.key === 'Home') to = event.ctrlKey ? 0 : index - (index % 16);
    if (event.key === 'End') to = event.ctrlKey ? 255 : index - (index % 16) + 15;
    if (to !== null) {
      event.preventDefault();
      if (to >= 0 && to < 256) moveFocus(cells, to);
      return;
    }
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onKey(index, event);
    }
  });
  grid.addEventListener('click', (event) => {
    const cell = event.target.closest('[role="gridcell"]');
    if (!cell) return;
    moveFocus(cells, Number(cell.dataset.index));
    onKey(Number(cell.dataset.index), event);
  });
  grid.addEventListener('focusin', (event) => point(Number(event.target.dataset.index)));
  grid.addEventListener('mouseover', (event) => {
    const cell = event.target.closest('[role="gridcell"]');
    if (cell) point(Number(cell.dataset.index));
  });
  return cells;
}

function moveFocus(cells, to) {
  for (const cell of cells) if (cell.tabIndex === 0) cell.tabIndex = -1;
  cells[to].tabIndex = 0;
  cells[to].focus();
}

function reportGrids() {
  if (grids.old) return;
  grids.old = buildGrid('old-grid', (index) => toggleKeep(index), (i) => 'old colour ' + i);
  grids.new = buildGrid('new-grid', (index, event) => { if (event.shiftKey || event.altKey) takeOutOfTargets(index); else editEntry(page.report.rows[index].new); },
    (i) => 'what old colour ' + i + ' becomes');
  grids.de = buildGrid('de-grid', () => {}, (i) => 'how far old colour ' + i + ' moves');
}

function toggleKeep(index) {
  if (!page.report) return;
  const keep = new Set(page.report.keep);
  if (keep.has(index)) keep.delete(index); else keep.add(index);
  $('keep').value = listText(keep);
  announce(keep.has(index) ? 'Old colour ' + index + ' is kept.' : 'Old colour ' + index + ' is no longer kept.');
  changed('report', 'preview');
}

function takeOutOfTargets(oldIndex) {
  if (!page.report) return;
  const entry = page.report.rows[oldIndex].new;
  const targets = new Set(page.report.targets);
  targets.delete(entry);
  if (targets.size === 0) return;
  $('targets').value = listText(targets);
  announce('New colour ' + entry + ' is taken out of the targets.');
  changed('report', 'preview');
}

// The figures of an old colour, as its row of the report gives them.
function point(index) {
  if (!page.report || Number.isNaN(index)) return;
  pointed = index;
  const row = page.report.rows[index];
  const cell = (column) => row.cells[column].trim();
  const details = $('cell-details');
  details.replaceChildren();
  const chip = (hex) => {
    const span = document.createElement('span');
    span.className = 'chip';
    span.style.background = hex;
    return span;
  };
  details.append('old ', String(index), ' ', chip(row.oldHex), ' ', row.oldHex, ' → new ', String(row.new), ' ',
    chip(row.newHex), ' ', row.newHex, ' · distance ', cell(2), ' (rms ', cell(3), ' of 255) · ΔE00 ', cell(8),
    ' · ', cell(4), ' uses (', cell(5), ' of the art)', row.kept ? ' · kept' : '');
  for (const [name, cells] of Object.entries(grids)) {
    if (!cells || name === 'palette') continue;
    cells.forEach((c, i) => c.classList.toggle('pointed', i === index));
  }
  for (const tr of $('report-rows').children) tr.classList.toggle('pointed', Number(tr.dataset.index) === index);
}

function cellLabel(row, count) {
  return {
    old: 'old colour ' + row.old + ', ' + row.oldHex + ', ' + row.cells[4].trim() + ' uses' + (row.kept ? ', kept' : ''),
    new: 'old colour ' + row.old + ' becomes ' + row.new + ', ' + hex2(row.new) + ' in hex, ' + row.newHex +
      (row.new >= count ? ', a padding entry' : ''),
    de: 'old colour ' + row.old + ' moves by dE00 ' + row.cells[8].trim(),
  };
}

const shownCells = [];  // what each cell of the grids shows, so that only a change is drawn

const sortKeys = [
  (row) => row.old, (row) => row.new, (row) => row.distance, (row) => row.distance, (row) => row.uses,
  (row) => row.uses, (row) => row.oldHex, (row) => row.newHex, (row) => row.de00, (row) => (row.kept ? 1 : 0),
];

function showReport(report) {
  reportGrids();
  $('summary').textContent = report.summary.text;
  const largest = Math.max(report.summary.largestUsedDe00, 1);
  const count = report.palette.count;
  report.rows.forEach((row, i) => {
    const state = row.oldHex + row.newHex + row.new + row.kept + row.uses + row.de00 + count + largest;
    if (shownCells[i] === state) return;
    shownCells[i] = state;
    const labels = cellLabel(row, count);
    const old = grids.old[i];
    old.style.backgroundColor = row.oldHex;
    old.classList.toggle('kept', row.kept);
    old.classList.toggle('unused', row.uses === 0);
    old.setAttribute('aria-label', labels.old);
    const becomes = grids.new[i];
    becomes.style.backgroundColor = row.newHex;
    becomes.style.color = inkOn(row.newHex);
    becomes.textContent = hex2(row.new);
    becomes.classList.toggle('padding', row.new >= count);
    becomes.setAttribute('aria-label', labels.new);
    const far = grids.de[i];
    const shade = Math.round(255 * (1 - Math.min(row.de00 / largest, 1)));
    const grey = '#' + hex2(shade).repeat(3);
    far.style.backgroundColor = row.kept ? '#ffffff' : grey;
    far.classList.toggle('unused', row.uses === 0);
    far.classList.toggle('kept', row.kept);
    far.setAttribute('aria-label', labels.de);
  });
  showTable(report);
  if (pointed >= 0) point(pointed);
  $('report-box').hidden = false;
}

// The rows' cells as zukpal report prints them, under its headings (the
// first report names them), sortable by any column.
const reportColumns = 10;
function reportTable() {
  const heads = $('report-heads');
  if (heads.children.length === 0) {
    for (let column = 0; column < reportColumns; ++column) {
      const th = document.createElement('th');
      th.scope = 'col';
      const button = document.createElement('button');
      button.type = 'button';
      button.addEventListener('click', () => sortBy(column));
      th.append(button);
      heads.append(th);
    }
  }
  const body = $('report-rows');
  if (body.children.length === 0) {
    for (let i = 0; i < 256; ++i) {
      const tr = document.createElement('tr');
      tr.dataset.index = String(i);
      for (let column = 0; column < reportColumns; ++column) {
        const cell = document.createElement(column === 0 ? 'th' : 'td');
        if (column === 6 || column === 7) {
          const chip = document.createElement('span');
          chip.className = 'chip';
          cell.append(chip);
        }
        cell.append(document.createTextNode(''));
        tr.append(cell);
      }
      tr.firstChild.scope = 'row';
      tr.addEventListener('mouseover', () => point(i));
      body.append(tr);
    }
  }
}

function showTable(report) {
  const heads = $('report-heads');
  [...heads.children].forEach((th, column) => {
    const heading = report.headings[column].trim() || 'kept';
    if (th.firstChild.textContent !== heading) th.firstChild.textContent = heading;
  });
  const body = $('report-rows');
  for (const tr of body.children) {
    const row = report.rows[Number(tr.dataset.index)];
    row.cells.forEach((text, column) => {
      const cell = tr.children[column];
      const words = cell.lastChild;
      const trimmed = text.trim();
      if (words.nodeValue !== trimmed) words.nodeValue = trimmed;
      if (column === 6 || column === 7) {
        const hex = column === 6 ? row.oldHex : row.newHex;
        if (cell.firstChild.dataset.hex !== hex) {
          cell.firstChild.dataset.hex = hex;
          cell.firstChild.style.background = hex;
        }
      }
    });
  }
  sortRows();
}

function sortBy(column) {
  page.sort = { column, descending: page.sort.column === column ? !page.sort.descending : column !== 0 };
  sortRows();
}

function sortRows() {
  if (!page.report) return;
  const { column, descending } = page.sort;
  const key = sortKeys[column];
  const rows = page.report.rows;
  const body = $('report-rows');
  const order = [...body.children].sort((a, b) => {
    const ra = rows[Number(a.dataset.index)];
    const rb = rows[Number(b.dataset.index)];
    const ka = key(ra);
    const kb = key(rb);
    const by = ka < kb ? -1 : ka > kb ? 1 : 0;
    return (descending ? -by : by) || ra.old - rb.old;
  });
  if (order.some((tr, i) => tr !== body.children[i])) body.append(...order);
  [...$('report-heads').children].forEach((th, i) => {
    if (i === column) th.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
    else th.removeAttribute('aria-sort');
  });
}

// ---- the preview -------------------------------------------------------------

const preview = { width: 0, height: 0 };

function showPreview(lump, pixels, after) {
  preview.width = lump.width;
  preview.height = lump.drawnRows;
  const size = 4 * lump.width * lump.drawnRows;
  // Before, then after and the heat of each pixel's dE00 once there is a new palette.
  ['before', 'after', 'heat'].forEach((id, i) => {
    const canvas = $(id);
    canvas.width = lump.width;
    canvas.height = lump.drawnRows;
    if (i > 0 && !after) {
      canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
      return;
    }
    canvas.getContext('2d').putImageData(new ImageData(pixels.slice(i * size, (i + 1) * size), lump.width, lump.drawnRows), 0, 0);
  });
  $('split').hidden = !after;
  $('heat-view').hidden = !after;
  showLayers(after);
  $('lump-label').textContent = lump.label + ', ' + lump.kind + ', ' + lump.size.toLocaleString('en') + ' bytes' +
    (after ? '' : ' (before the remap: choose a new palette to see it after)');
  if (document.activeElement !== $('lump-width')) $('lump-width').value = String(lump.width);
  $('lump-width').dataset.name = lump.name;
  zoom();
  $('stage').dataset.drawn = String(Number($('stage').dataset.drawn || 0) + 1);
  $('preview-box').hidden = false;
}

// The remapped lump, or each pixel's dE00 in its place.
function showLayers(after = !$('split').hidden) {
  const heat = $('heat-view').getAttribute('aria-pressed') === 'true';
  $('after').hidden = !after || heat;
  $('heat').hidden = !after || !heat;
}

// The scale: --scale when given, otherwise the largest that shows the
// lump whole across the viewport, from 1 to 16.
function scale() {
  const given = Number($('scale').value);
  if (given > 0) return given;
  const room = $('viewport').clientWidth - 2;
  return Math.max(1, Math.min(16, Math.floor(room / Math.max(preview.width, 1))));
}

function zoom() {
  const s = scale();
  const width = preview.width * s;
  const height = preview.height * s;
  const stage = $('stage');
  stage.style.width = width + 'px';
  stage.style.height = height + 'px';
  for (const id of ['before', 'after', 'heat']) {
    $(id).style.width = width + 'px';
    $(id).style.height = height + 'px';
  }
  showCompare();
}

function showScale() {
  const value = Number($('scale').value);
  const text = value > 0 ? value + ' × ' + value : 'to fit';
  $('scale-shown').textContent = text;
  $('scale').setAttribute('aria-valuetext', text);
}

function setScale(value) {
  $('scale').value = String(Math.max(0, Math.min(16, value)));
  showScale();
  zoom();
  saveSettings();
}

function zoomBy(step) {
  setScale(Math.max(1, scale() + step));
}

// After on the right of the line, before on its left; or before alone.
function showCompare() {
  const split = Number($('compare').value);
  const beforeOnly = $('swap').getAttribute('aria-pressed') === 'true';
  for (const id of ['after', 'heat']) $(id).style.clipPath = beforeOnly ? 'inset(0 0 0 100%)' : `inset(0 0 0 ${split}%)`;
  $('split').style.left = `calc(${beforeOnly ? 100 : split}% - 1px)`;
  $('compare').setAttribute('aria-valuetext', split + '% before, ' + (100 - split) + '% after');
}

function toggleHeat() {
  if ($('heat-view').hidden) return;
  const pressed = $('heat-view').getAttribute('aria-pressed') !== 'true';
  $('heat-view').setAttribute('aria-pressed', String(pressed));
  showLayers();
}

function swap() {
  const pressed = $('swap').getAttribute('aria-pressed') !== 'true';
  $('swap').setAttribute('aria-pressed', String(pressed));
  showCompare();
}

// The lump's width, set on the picture: --width NAME=W in the width field.
function setLumpWidth(width) {
  const name = $('lump-width').dataset.name;
  if (!name || !Number.isInteger(width) || width < 1 || width > 4096) return;
  const words = $('width').value.split(/[\s,]+/).filter((word) => word !== '' &&
    !(word.includes('=') && word.slice(0, word.lastIndexOf('=')).toUpperCase() === name.toUpperCase()));
  words.push(name + '=' + width);
  $('width').value = words.join(' ');
  $('lump-width').value = String(width);
  changed('lumps', 'preview');
}

function wirePreview() {
  const viewport = $('viewport');
  $('zoom-in').addEventListener('click', () => zoomBy(1));
  $('zoom-out').addEventListener('click', () => zoomBy(-1));
  $('compare').addEventListener('input', () => { showCompare(); saveSettings(); });
  $('swap').addEventListener('click', swap);
  $('heat-view').addEventListener('click', toggleHeat);
  $('narrower').addEventListener('click', () => setLumpWidth(Number($('lump-width').value) - 1));
  $('wider').addEventListener('click', () => setLumpWidth(Number($('lump-width').value) + 1));
  $('lump-width').addEventListener('change', () => setLumpWidth(Number($('lump-width').value)));
  viewport.addEventListener('keydown', (event) => {
    const step = Math.max(16, Math.round(viewport.clientWidth / 10));
    const pans = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    if (event.key in pans && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      viewport.scrollBy({ left: pans[event.key][0], top: pans[event.key][1], behavior: 'instant' });
      return;
    }
    const keys = {
      '+': () => zoomBy(1), '=': () => zoomBy(1), '-': () => zoomBy(-1), b: swap, B: swap, h: toggleHeat, H: toggleHeat,
      '[': () => setLumpWidth(Number($('lump-width').value) - 1), ']': () => setLumpWidth(Number($('lump-width').value) + 1),
    };
    if (!(event.key in keys) || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    keys[event.key]();
  });
  viewport.addEventListener('wheel', (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    zoomBy(event.deltaY < 0 ? 1 : -1);
  }, { passive: false });
  // Dragging pans.
  let drag = null;
  viewport.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    drag = { x: event.clientX, y: event.clientY, left: viewport.scrollLeft, top: viewport.scrollTop };
    viewport.setPointerCapture(event.pointerId);
    viewport.classList.add('panning');
  });
  viewport.addEventListener('pointermove', (event) => {
    if (!drag) return;
    viewport.scrollLeft = drag.left - (event.clientX - drag.x);
    viewport.scrollTop = drag.top - (event.clientY - drag.y);
  });
  const stop = () => {
    drag = null;
    viewport.classList.remove('panning');
  };
  viewport.addEventListener('pointerup', stop);
  viewport.addEventListener('pointercancel', stop);
  new ResizeObserver(() => { if (Number($('scale').value) === 0) zoom(); }).observe(viewport);
}

// ---- the new palette, edited -------------------------------------------------

function paletteGrid() {
  if (grids.palette) return;
  grids.palette = buildGrid('palette-grid', (index) => editEntry(index), (i) => 'entry ' + i);
}

// The palette as it now stands: as read, with the edits.
function colourOf(entry) {
  return page.edits.get(entry) || page.base.colours[entry];
}

function showEditor() {
  if (!page.base) {
    $('editor-box').hidden = true;
    return;
  }
  paletteGrid();
  const count = page.base.count;
  grids.palette.forEach((cell, i) => {
    const hex = colourOf(i);
    const padding = i >= count && !page.edits.has(i);
    const state = hex + padding + (i === page.entry) + page.edits.has(i);
    if (cell.dataset.shown === state) return;
    cell.dataset.shown = state;
    cell.style.backgroundColor = hex;
    cell.classList.toggle('padding', padding);
    cell.classList.toggle('chosen', i === page.entry);
    cell.setAttribute('aria-selected', String(i === page.entry));
    cell.setAttribute('aria-label', 'entry ' + i + ', ' + hex + (page.edits.has(i) ? ', edited' : '') + (padding ? ', padding' : ''));
  });
  const hex = colourOf(page.entry);
  $('entry-name').textContent = 'Entry ' + page.entry;
  $('entry-colour').value = hex;
  if (document.activeElement !== $('entry-hex')) $('entry-hex').value = hex;
  $('entry-undo').setAttribute('aria-disabled', String(!page.edits.has(page.entry)));
  $('edits-undo').setAttribute('aria-disabled', String(page.edits.size === 0));
  $('edits-note').textContent = page.edits.size === 0 ? 'No entry edited.'
    : 'Edited entries: ' + listText(page.edits.keys()) + '. The downloads and the remap use the edited palette, ' + stem(page.palette.name) + '-edited.gpl.';
  $('editor-box').hidden = false;
}

function editEntry(entry) {
  if (!page.base) return;
  page.entry = entry;
  showEditor();
}

function setEntry(hex) {
  if (!page.base || !/^#[0-9a-f]{6}$/.test(hex)) return;
  if (hex === page.base.colours[page.entry] && page.entry < page.base.count) page.edits.delete(page.entry);
  else page.edits.set(page.entry, hex);
  page.edited = null;
  showEditor();
  announce('Entry ' + page.entry + ' is now ' + hex + '.');
  changed('palette', 'report', 'preview');
}

function wireEditor() {
  $('entry-colour').addEventListener('input', () => setEntry($('entry-colour').value.toLowerCase()));
  $('entry-hex').addEventListener('change', () => {
    const text = $('entry-hex').value.trim().toLowerCase();
    setEntry(text.startsWith('#') ? text : '#' + text);
  });
  $('entry-undo').addEventListener('click', () => {
    if (!page.edits.has(page.entry)) return;
    page.edits.delete(page.entry);
    page.edited = null;
    showEditor();
    changed('palette', 'report', 'preview');
  });
  $('edits-undo').addEventListener('click', () => {
    if (page.edits.size === 0) return;
    page.edits.clear();
    page.edited = null;
    showEditor();
    changed('palette', 'report', 'preview');
  });
}

// ---- what the buttons write ------------------------------------------------------

function remappedName() {
  const name = page.archive.name;
  const dot = name.lastIndexOf('.');
  const extension = dot > 0 ? name.slice(dot) : '.zuk';
  return stem(name) + '-' + stem(paletteFile().name) + extension;
}

// Where a command line names the file it writes.
const OUT = Symbol('the output');

// Runs a command that writes one file for the user, and offers it.
async function write(link, argv, output, what) {
  const palette = paletteFile();
  page.remapping = true;
  settle();
  const started = performance.now();
  const answer = await zukpal({
    files: mounted(palette), argv: argv.map((word) => (word === OUT ? '/out/' + output : word)),
    outputs: { ['/out/' + output]: 'blob' }, total: page.archive.size,
  }, showProgress('Writing ' + output));
  page.remapping = false;
  showConsole(answer, answer.status !== 0);
  showCommand(argv.map((word) => (word === OUT ? output : word)));
  if (answer.status === 0) {
    offer(link, answer.outputs['/out/' + output] || new Blob([]), output, what);
    announce('Ready to download: ' + output + '.');
  } else {
    withdraw(link);
  }
  document.body.dataset.writeMilliseconds = String(Math.round(performance.now() - started));
  document.body.dataset.runMilliseconds = String(Math.round(answer.milliseconds || 0));
  settle();
  return answer;
}

async function remap() {
  if ($('remap').getAttribute('aria-disabled') === 'true' || page.remapping) return;
  const names = fileNames(paletteFile());
  delete document.body.dataset.remapped;
  const answer = await write('download-archive', ['remap', names.archive, names.palette, OUT, ...remapOptions()],
    remappedName(), 'the archive');
  if (answer.status === 0) document.body.dataset.remapped = 'yes';
  settle();
}

function safeName(text) {
  return text.replace(/[^\w.-]+/g, '_');
}

async function extract() {
  if (!page.archive || !page.lump) return;
  await write('download-lump', ['extract', page.archive.name, lumpWord(), OUT, ...widthOptions()],
    safeName(page.lump.name) + '.png', 'the lump as');
}

async function insert(lump, art) {
  if (!page.archive || !art) return;
  const name = page.archive.name;
  const output = (stem(name).endsWith('-inserted') ? stem(name) : stem(name) + '-inserted') + '.zuk';
  const artName = art.name === name ? 'art/' + art.name : art.name;
  const options = [...($('insert-dither').checked ? ['--dither'] : []), ...option('--transparent', 'insert-transparent')];
  page.remapping = true;
  settle();
  const answer = await zukpal({
    files: { [name]: page.archive, [artName]: art },
    argv: ['insert', name, { bytes: lump.bytes }, artName, '/out/' + output, ...options],
    outputs: { ['/out/' + output]: 'blob' }, total: page.archive.size,
  }, showProgress('Writing ' + output));
  page.remapping = false;
  showConsole(answer, answer.status !== 0);
  page.lump = { name: lump.name, bytes: lump.bytes };
  showCommand(['insert', name, { bytes: lump.bytes }, artName, output, ...options]);
  if (answer.status !== 0) {
    withdraw('download-inserted');
    settle();
    return;
  }
  const written = answer.outputs['/out/' + output] || new Blob([]);
  offer('download-inserted', written, output, 'the archive with the new art,');
  announce('Inserted ' + art.name + ' into ' + lump.name + ': ' + output + ' is ready, and is now the archive shown.');
  useArchive(new File([written], output));
}

function useArchive(file) {
  page.archive = file;
  $('archive-chosen').textContent = file.name + ' (' + file.size.toLocaleString('en') + ' bytes)';
  withdraw('download-archive', 'download-lump', 'download-picture');
  delete document.body.dataset.remapped;
  changed('lumps', 'report', 'preview', ...($('fill').checked ? ['palette'] : []));
}

async function picture(kind) {
  if (!page.archive || !paletteFile()) return;
  const names = fileNames(paletteFile());
  const argv = kind === 'report'
    ? ['report', names.archive, names.palette, ...remapOptions(), '--png', OUT]
    : ['preview', names.archive, names.palette, ...(page.lump ? ['--lump', lumpWord()] : []), ...remapOptions(),
      ...drawingOptions(), ...scaleOptions(), '--png', OUT];
  await write('download-picture', argv, stem(names.archive) + '-' + kind + '.png', 'the ' + kind + ' picture');
}

// ---- wiring --------------------------------------------------------------

function choose(kind, file) {
  if (!file) return;
  page[kind] = file;
  $(kind + '-chosen').textContent = file.name + ' (' + file.size.toLocaleString('en') + ' bytes)';
  if (kind === 'archive') {
    page.from = 1;
    page.lump = null;
    withdraw('download-archive', 'download-inserted', 'download-lump', 'download-picture');
    delete document.body.dataset.remapped;
    changed('lumps', 'report', 'preview', ...($('fill').checked ? ['palette'] : []));
  } else {
    page.edits.clear();
    page.edited = null;
    page.base = null;
    withdraw('download-archive', 'download-picture');
    delete document.body.dataset.remapped;
    changed('palette', 'report', 'preview');
  }
}

// A file dropped on an element goes to use(file).
function takeDrops(element, use) {
  element.addEventListener('dragover', (event) => {
    event.preventDefault();
    element.classList.add('over');
  });
  element.addEventListener('dragleave', () => element.classList.remove('over'));
  element.addEventListener('drop', (event) => {
    event.preventDefault();
    element.classList.remove('over');
    use(event.dataTransfer.files[0]);
  });
}

function wireDrop(kind) {
  const input = $(kind);
  input.addEventListener('change', () => choose(kind, input.files[0]));
  takeDrops($(kind + '-drop'), (file) => choose(kind, file));
}

// A PNG dropped on a lump goes into that lump.
function wireLumpDrop(item, lump) {
  takeDrops(item, (file) => insert(lump, file));
}

// Pasted hex codes, as a Lospec HEX file of them (a colour a line), which
// zukpal reads and judges as it would the file.
function usePasted() {
  const words = $('paste').value.split(/[\s,;]+/).filter((word) => word !== '');
  const lines = words.map((word) => word.replace(/^#/, ''));
  choose('palette', new File([lines.join('\n') + '\n'], 'pasted.hex'));
}

async function start() {
  loadSettings();
  showScale();
  wireDrop('archive');
  wireDrop('palette');
  // With --fill the palette's downloads are the filled palette, which these change too.
  const andPalette = () => ($('fill').checked ? ['palette'] : []);
  for (const id of ['keep', 'targets', 'free']) $(id).addEventListener('input', () => changedSoon('report', 'preview', ...andPalette()));
  $('dither-percent').addEventListener('input', () => changedSoon('report', 'preview'));
  $('distance').addEventListener('change', () => changed('report', 'preview', ...andPalette()));
  $('fill').addEventListener('change', () => changed('report', 'preview', 'palette'));
  $('dither').addEventListener('change', () => changed('report', 'preview'));
  $('width').addEventListener('input', () => changedSoon('lumps', 'preview'));
  // The transparent index is kept in the remap and drawn as a checkerboard.
  $('transparent').addEventListener('input', () => changedSoon('lumps', 'report', 'preview'));
  $('scale').addEventListener('input', () => setScale(Number($('scale').value)));
  for (const id of ['insert-dither', 'insert-transparent']) $(id).addEventListener('change', saveSettings);
  $('remap').addEventListener('click', remap);
  $('forget').addEventListener('click', forgetSettings);
  $('paste-use').addEventListener('click', usePasted);
  $('lumps-previous').addEventListener('click', () => turnPage(-1));
  $('lumps-next').addEventListener('click', () => turnPage(1));
  $('extract').addEventListener('click', extract);
  $('insert-file').addEventListener('change', () => {
    if (page.lump) insert(page.lump, $('insert-file').files[0]);
    $('insert-file').value = '';
  });
  $('make-report-picture').addEventListener('click', () => picture('report'));
  $('make-preview-picture').addEventListener('click', () => picture('preview'));
  wirePreview();
  wireEditor();
  // The grids and the table are built once, before the first report.
  reportGrids();
  paletteGrid();
  reportTable();
  try {
    await startWorker();
  } catch (error) {
    showConsole(note(['ERROR: zukpal could not start here (' + error.message + '). Serve this folder, for instance with ' +
      'python3 -m http.server, and open the page from there.']), true);
    document.body.dataset.state = 'failed';
    return;
  }
  settle();
  if (page.archive || page.palette) changed('lumps', 'palette', 'report', 'preview');
}

start();

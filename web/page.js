// The page: it builds zukpal's command lines from the files and the options
// and hands them to zukpal itself, which runs in a Web Worker
// (zukpal-worker.js), so that the page never freezes on a large archive.
/* global zukpalWorker */
// What the page shows and offers is what zukpal writes: its console lines,
// its pictures, its archive and palette files.
'use strict';

const page = {
  archive: null,  // the chosen File
  palette: null,
  generation: 0,  // the newest refresh; older answers are dropped
  urls: [],       // object URLs of the current pictures and downloads
};

const $ = (id) => document.getElementById(id);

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
      worker = new Worker(URL.createObjectURL(code));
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

// Runs one zukpal command line: {status, console, outputs}.
function zukpal(request, onProgress) {
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, { resolve, onProgress });
    worker.postMessage(Object.assign({ id }, request));
  });
}

// ---- what the user chose -------------------------------------------------

function stem(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// The two files under the names zukpal is given. Two files of one name get
// the palette into a folder of its own.
function fileNames() {
  const archive = page.archive.name;
  const palette = page.palette ? (page.palette.name === archive ? 'palette/' + page.palette.name : page.palette.name) : null;
  return { archive, palette };
}

function mounted() {
  const names = fileNames();
  const files = { [names.archive]: page.archive };
  if (names.palette) files[names.palette] = page.palette;
  return files;
}

function option(name, id) {
  const value = $(id).value.trim();
  return value === '' ? [] : [name, value];
}

function remapOptions() {
  return [...option('--keep', 'keep'), ...option('--targets', 'targets')];
}

// The lump shapes and the picture's scale, when zukpal preview has them,
// join these, with their fields beside --width on the page.
function previewOptions() {
  return [...option('--lump', 'lump'), ...option('--width', 'width')];
}

// A command line as a shell would take it, for the user to copy.
function shellLine(words) {
  return words.map((word) => (/^[\w@%+=:,./-]+$/.test(word) ? word : "'" + word.replace(/'/g, "'\\''") + "'")).join(' ');
}

// ---- showing -------------------------------------------------------------

// zukpal's lines, its errors marked; those that name the page's own output
// devices are left out.
function showConsole(lines, failed) {
  const box = $('console');
  box.replaceChildren();
  lines.filter((line) => !line.startsWith('wrote /out/')).forEach((line, i) => {
    if (i > 0) box.append('\n');
    if (!line.startsWith('ERROR: ')) {
      box.append(line);
      return;
    }
    const error = document.createElement('strong');
    error.className = 'error';
    error.textContent = line;
    box.append(error);
  });
  box.classList.toggle('failed', failed);
}

function newUrl(blob) {
  const url = URL.createObjectURL(blob);
  page.urls.push(url);
  return url;
}

function dropUrls() {
  for (const url of page.urls) URL.revokeObjectURL(url);
  page.urls = [];
}

function offer(id, blob, name, what) {
  const link = $(id);
  link.href = newUrl(blob);
  link.download = name;
  link.textContent = 'Download ' + what + ' ' + name + ' (' + blob.size.toLocaleString('en') + ' bytes)';
  link.hidden = false;
}

function hide(...ids) {
  for (const id of ids) $(id).hidden = true;
}

function showProgress(label) {
  return (progress) => {
    $('progress-box').hidden = false;
    $('progress-label').textContent = label + ' ' + Math.floor((100 * progress.done) / progress.total) + '%';
    $('progress').value = progress.done / progress.total;
  };
}

function busy(state) {
  document.body.dataset.state = state;
  if (state !== 'busy') $('progress-box').hidden = true;
}

// ---- the runs ------------------------------------------------------------

// The palette as MAS and GPL files: zukpal import, then zukpal export of
// that MAS file, as on the command line.
async function paletteFiles(generation) {
  const name = fileNames().palette;
  const mas = stem(page.palette.name) + '.mas';
  const gpl = stem(page.palette.name) + '.gpl';
  const imported = await zukpal({ files: { [name]: page.palette }, argv: ['import', name, '/out/' + mas], outputs: ['/out/' + mas] });
  if (generation !== page.generation) return null;
  if (imported.status !== 0) return imported;
  offer('download-mas', imported.outputs['/out/' + mas], mas, 'the palette as');
  const exported = await zukpal({ files: { [mas]: imported.outputs['/out/' + mas] }, argv: ['export', mas, '/out/' + gpl], outputs: ['/out/' + gpl] });
  if (generation !== page.generation) return null;
  if (exported.status === 0) offer('download-gpl', exported.outputs['/out/' + gpl], gpl, 'the palette as');
  return exported.status === 0 ? imported : exported;
}

// Redraws everything from the files and the options. The body's data
// attributes say how far it got: `generation` the newest refresh started,
// `finished` the newest ended, `state` loading, ready, busy, failed or
// remapped.
async function refresh() {
  const generation = ++page.generation;
  document.body.dataset.generation = String(generation);
  try {
    await redraw(generation);
  } finally {
    if (generation === page.generation) document.body.dataset.finished = String(generation);
  }
}

async function redraw(generation) {
  dropUrls();
  hide('download-archive', 'download-mas', 'download-gpl', 'command-box');
  $('remap').disabled = true;
  if (!page.palette) {
    showConsole(page.archive ? ['Now choose the new palette.'] : [], false);
    hide('report-box', 'preview-box');
    busy('ready');
    return;
  }
  busy('busy');
  const palette = await paletteFiles(generation);
  if (palette === null) return;
  if (palette.status !== 0 || !page.archive) {
    showConsole(palette.console.concat(page.archive ? [] : ['Now choose the archive.']), palette.status !== 0);
    hide('report-box', 'preview-box');
    busy(palette.status !== 0 ? 'failed' : 'ready');
    return;
  }
  const names = fileNames();
  const reportLine = ['report', names.archive, names.palette, ...remapOptions()];
  const report = await zukpal(
    { files: mounted(), argv: [...reportLine, '--png', '/out/report.png'], outputs: ['/out/report.png'], watch: names.archive, total: page.archive.size },
    showProgress('Reading ' + names.archive));
  if (generation !== page.generation) return;
  if (report.status !== 0) {
    showConsole(report.console, true);
    hide('report-box', 'preview-box');
    busy('failed');
    return;
  }
  $('report-table').textContent = report.console.filter((line) => !line.startsWith('wrote /out/')).join('\n');
  $('report-picture').src = newUrl(report.outputs['/out/report.png']);
  $('report-box').hidden = false;
  const preview = await zukpal(
    { files: mounted(), argv: ['preview', names.archive, names.palette, ...remapOptions(), ...previewOptions(), '--png', '/out/preview.png'],
      outputs: ['/out/preview.png'], watch: names.archive, total: page.archive.size },
    showProgress('Reading ' + names.archive));
  if (generation !== page.generation) return;
  if (preview.status !== 0) {
    showConsole(preview.console, true);
    hide('preview-box');
    busy('failed');
    return;
  }
  $('preview-picture').src = newUrl(preview.outputs['/out/preview.png']);
  $('preview-box').hidden = false;
  showConsole(palette.console, false);
  $('command').textContent = shellLine(['zukpal', ...reportLine]);
  $('command-box').hidden = false;
  $('remap').disabled = false;
  busy('ready');
}

function remappedName() {
  const name = page.archive.name;
  const dot = name.lastIndexOf('.');
  const extension = dot > 0 ? name.slice(dot) : '.zuk';
  return stem(name) + '-' + stem(page.palette.name) + extension;
}

async function remap() {
  const generation = page.generation;
  const names = fileNames();
  const output = remappedName();
  const line = ['remap', names.archive, names.palette, '/out/' + output, ...remapOptions()];
  $('remap').disabled = true;
  busy('busy');
  const run = await zukpal({ files: mounted(), argv: line, outputs: ['/out/' + output], total: page.archive.size },
    showProgress('Writing ' + output));
  if (generation !== page.generation) return;
  showConsole(run.console, run.status !== 0);
  $('command').textContent = shellLine(['zukpal', 'remap', names.archive, names.palette, output, ...remapOptions()]);
  document.body.dataset.runMilliseconds = String(Math.round(run.milliseconds));
  if (run.status === 0) {
    offer('download-archive', run.outputs['/out/' + output] || new Blob([]), output, 'the archive');
    busy('remapped');
  } else {
    busy('failed');
  }
  $('remap').disabled = false;
}

// ---- wiring --------------------------------------------------------------

let refreshTimer = 0;
function refreshSoon() {
  clearTimeout(refreshTimer);
  refreshTimer = setTimeout(refresh, 250);
}

function choose(kind, file) {
  if (!file) return;
  page[kind] = file;
  $(kind + '-chosen').textContent = file.name + ' (' + file.size.toLocaleString('en') + ' bytes)';
  if (worker) refresh();
}

function wireDrop(kind) {
  const zone = $(kind + '-drop');
  const input = $(kind);
  input.addEventListener('change', () => choose(kind, input.files[0]));
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    choose(kind, event.dataTransfer.files[0]);
  });
}

async function start() {
  wireDrop('archive');
  wireDrop('palette');
  for (const id of ['keep', 'targets', 'lump', 'width']) $(id).addEventListener('input', refreshSoon);
  $('remap').addEventListener('click', remap);
  try {
    await startWorker();
  } catch (error) {
    showConsole(['ERROR: zukpal could not start here (' + error.message + '). Serve this folder, for instance with ' +
      'python3 -m http.server, and open the page from there.'], true);
    busy('failed');
    return;
  }
  busy('ready');
  if (page.archive || page.palette) refresh();
}

start();

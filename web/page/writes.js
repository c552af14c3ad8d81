// What the buttons write: each runs the zukpal command line shown, and
// offers the file it writes for download.
import { $, announce } from './dom.js';
import { keyOf, zukpal } from './worker_link.js';
import { chosen, fileNames, mounted } from './files.js';
import { paletteFile } from './new_palette.js';
import { drawingOptions, option, remapOptions, scaleOptions, widthOptions } from './settings.js';
import { activity, settle, showProgress } from './refresh.js';
import { offer, withdraw, withdrawStale } from './downloads.js';
import { showCommand, showConsole } from './console_view.js';
import { lumpName, lumps, lumpWord } from './lump_list.js';
import { useArchive } from './choosing.js';
import { safeName, stem } from './words.js';

function remappedName() {
  const name = chosen.archive.name;
  const dot = name.lastIndexOf('.');
  const extension = dot > 0 ? name.slice(dot) : '.zuk';
  return stem(name) + '-' + stem(paletteFile().name) + extension;
}

// Where a command line names the file it writes.
const OUT = Symbol('the output');

// What a command line writes from: its words and the files it reads.
function madeOf(argv) {
  const key = (file) => (file ? keyOf(file) : 0);
  return () => JSON.stringify([argv().map((word) => (word === OUT ? null : word)), key(chosen.archive), key(paletteFile())]);
}

// Runs the command that `argv` gives now, which writes one file for the
// user, and offers it until its files or options change. `shown` gives the
// command line shown for it, when that is not `argv` (a page's own command
// that does what zukpal's does, and zips it); `more` mounts more files.
async function write(link, argv, output, what, { shown = argv, more = {}, lasting = false } = {}) {
  const palette = paletteFile();
  const words = argv();
  activity.writing = true;
  settle();
  const started = performance.now();
  const answer = await zukpal({
    files: Object.assign(mounted(palette), more), argv: words.map((word) => (word === OUT ? '/out/' + output : word)),
    outputs: { ['/out/' + output]: 'blob' }, total: chosen.archive ? chosen.archive.size : 0,
  }, showProgress('Writing ' + output));
  activity.writing = false;
  if (answer.status !== 0) activity.failed.add('write');
  showConsole(answer, answer.status !== 0);
  showCommand(shown().map((word) => (word === OUT ? output : word)), lumpName);
  if (answer.status === 0 && madeOf(argv)() === madeOf(() => words)()) {
    // An archive with new art stays offered: it becomes the archive shown.
    offer(link, answer.outputs['/out/' + output] || new Blob([]), output, what, lasting ? null : madeOf(argv));
    announce('Ready to download: ' + output + '.');
  } else {
    withdraw(link);
  }
  document.body.dataset.writeMilliseconds = String(Math.round(performance.now() - started));
  document.body.dataset.runMilliseconds = String(Math.round(answer.milliseconds || 0));
  settle();
  return answer;
}

// The remap as the files and options now stand; the lumps' widths go with
// the dither, which works at each lump's width.
function remapLine() {
  const names = fileNames(paletteFile());
  return ['remap', names.archive, names.palette, OUT, ...remapOptions(), ...($('dither').checked ? widthOptions() : [])];
}

export async function remap() {
  if ($('remap').getAttribute('aria-disabled') === 'true' || activity.writing) return;
  delete document.body.dataset.remapped;
  const answer = await write('download-archive', remapLine, remappedName(), 'the archive');
  if (answer.status === 0 && !$('download-archive').hidden) document.body.dataset.remapped = 'yes';
  settle();
}

export async function extract() {
  if (!chosen.archive || !lumps.lump) return;
  const name = chosen.archive.name;
  await write('download-lump', () => ['extract', name, lumpWord(), OUT, ...widthOptions()],
    safeName(lumps.lump.name) + '.png', 'the lump as');
}

// Every colour-index lump as a PNG image, in one .zip: what zukpal extract
// --all writes into a folder named as the .zip is.
export async function extractAll() {
  if (!chosen.archive) return;
  const name = chosen.archive.name;
  const options = () => [...widthOptions(), ...option('--transparent', 'transparent')];
  await write('download-all', () => ['page-extract-zip', name, OUT, ...options()], stem(name) + '.zip',
    'every colour-index lump, as', { shown: () => ['extract', name, '--all', stem(name), ...options()] });
}

// The new palette as a file of the kind chosen: zukpal export of the MAS
// palette that the downloads hold.
export async function exportPalette(mas) {
  if (!mas) return;
  const output = stem(mas.name) + '.' + $('export-kind').value;
  await write('download-export', () => ['export', mas.name, OUT], output, 'the palette as', { more: { [mas.name]: mas.blob } });
}

// Art put back: PNG images named as extract --all names them, each into
// its lump, the others added as new lumps, as zukpal insert ARCHIVE --all
// DIR writes them; the archive with the art becomes the archive shown.
export async function putBack(folder, files) {
  if (!chosen.archive || files.length === 0) return;
  const name = chosen.archive.name;
  const output = (stem(name).endsWith('-inserted') ? stem(name) : stem(name) + '-inserted') + '.zuk';
  const dir = folder && folder !== name ? folder : 'art';
  const art = Object.fromEntries(files.map(({ name: file, file: blob }) => [dir + '/' + file, blob]));
  const options = [...($('insert-dither').checked ? ['--dither'] : []), ...option('--transparent', 'insert-transparent')];
  const answer = await write('download-inserted', () => ['insert', name, '--all', dir, OUT, ...options], output,
    'the archive with the art put back,', { more: art, lasting: true });
  if (answer.status !== 0) return;
  announce('Put back ' + files.length + ' pictures: ' + output + ' is ready, and is now the archive shown.');
  useArchive(new File([answer.outputs['/out/' + output]], output));
}

export async function insert(lump, art) {
  if (!chosen.archive || !art) return;
  const name = chosen.archive.name;
  const output = (stem(name).endsWith('-inserted') ? stem(name) : stem(name) + '-inserted') + '.zuk';
  const artName = art.name === name ? 'art/' + art.name : art.name;
  const options = [...($('insert-dither').checked ? ['--dither'] : []), ...option('--transparent', 'insert-transparent')];
  activity.writing = true;
  settle();
  const answer = await zukpal({
    files: { [name]: chosen.archive, [artName]: art },
    argv: ['insert', name, { bytes: lump.bytes }, artName, '/out/' + output, ...options],
    outputs: { ['/out/' + output]: 'blob' }, total: chosen.archive.size,
  }, showProgress('Writing ' + output));
  activity.writing = false;
  if (answer.status !== 0) activity.failed.add('write');
  showConsole(answer, answer.status !== 0);
  lumps.lump = { name: lump.name, bytes: lump.bytes, offset: null };
  showCommand(['insert', name, { bytes: lump.bytes }, artName, output, ...options], lumpName);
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

export async function picture(kind) {
  if (!chosen.archive || !paletteFile()) return;
  const argv = () => {
    const names = fileNames(paletteFile());
    return kind === 'report'
      ? ['report', names.archive, names.palette, ...remapOptions(), '--png', OUT]
      : ['preview', names.archive, names.palette, ...(lumps.lump ? ['--lump', lumpWord()] : []), ...remapOptions(),
        ...drawingOptions(), ...scaleOptions(), '--png', OUT];
  };
  await write('download-picture', argv, stem(chosen.archive.name) + '-' + kind + '.png', 'the ' + kind + ' picture');
}

// After a change: the downloads made of what changed are withdrawn, and
// the archive is no longer said to be remapped.
export function withdrawStaleWrites() {
  if (!withdrawStale().includes('download-archive')) return;
  delete document.body.dataset.remapped;
  settle();
}

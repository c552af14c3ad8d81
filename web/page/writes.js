// What the buttons write: each runs the zukpal command line shown, and
// offers the file it writes for download.
import { $, announce } from './dom.js';
import { zukpal } from './worker_link.js';
import { chosen, fileNames, mounted } from './files.js';
import { paletteFile } from './new_palette.js';
import { drawingOptions, option, remapOptions, scaleOptions, widthOptions } from './settings.js';
import { activity, settle, showProgress } from './refresh.js';
import { offer, withdraw } from './downloads.js';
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

// Runs a command that writes one file for the user, and offers it.
async function write(link, argv, output, what) {
  const palette = paletteFile();
  activity.writing = true;
  settle();
  const started = performance.now();
  const answer = await zukpal({
    files: mounted(palette), argv: argv.map((word) => (word === OUT ? '/out/' + output : word)),
    outputs: { ['/out/' + output]: 'blob' }, total: chosen.archive.size,
  }, showProgress('Writing ' + output));
  activity.writing = false;
  showConsole(answer, answer.status !== 0);
  showCommand(argv.map((word) => (word === OUT ? output : word)), lumpName);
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

export async function remap() {
  if ($('remap').getAttribute('aria-disabled') === 'true' || activity.writing) return;
  const names = fileNames(paletteFile());
  delete document.body.dataset.remapped;
  const answer = await write('download-archive', ['remap', names.archive, names.palette, OUT, ...remapOptions()],
    remappedName(), 'the archive');
  if (answer.status === 0) document.body.dataset.remapped = 'yes';
  settle();
}

export async function extract() {
  if (!chosen.archive || !lumps.lump) return;
  await write('download-lump', ['extract', chosen.archive.name, lumpWord(), OUT, ...widthOptions()],
    safeName(lumps.lump.name) + '.png', 'the lump as');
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
  const names = fileNames(paletteFile());
  const argv = kind === 'report'
    ? ['report', names.archive, names.palette, ...remapOptions(), '--png', OUT]
    : ['preview', names.archive, names.palette, ...(lumps.lump ? ['--lump', lumpWord()] : []), ...remapOptions(),
      ...drawingOptions(), ...scaleOptions(), '--png', OUT];
  await write('download-picture', argv, stem(names.archive) + '-' + kind + '.png', 'the ' + kind + ' picture');
}

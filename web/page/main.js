// The page: it builds zukpal's command lines from the files and the options
// and hands them to zukpal itself, which runs in a Web Worker, so that the
// page never freezes on a large archive.
//
// What the page shows comes from the module: the report's rows as zukpal
// report prints them, the archive's lumps with their shapes, each lump's
// pixels before and after (the page's own commands, in web/page_commands).
// What the page offers for download is written by zukpal's own commands,
// byte for byte what the command line shown writes. Text from a file only
// ever reaches the page as text.
import { $, announce } from './dom.js';
import { holdFiles, startWorker, zukpal } from './worker_link.js';
import { chosen } from './files.js';
import { edited, paletteFile } from './new_palette.js';
import { forgetSettings, loadSettings, optionState, saveSettings, setOptionState } from './settings.js';
import { activity, changed, changedSoon, setSteps, settle } from './refresh.js';
import { note, showConsole } from './console_view.js';
import { lumps, wireLumpList } from './lump_list.js';
import { buildReport, pickOld, usesOfNew } from './report_view.js';
import { buildEditor, editEntry, showEditor, wireEditor } from './palette_editor.js';
import { setScale, showCompare, showScale, wireCanvas } from './canvas_view.js';
import { picking, wirePixelTools } from './pixel_tools.js';
import { keepHistory, remember, wireHistory } from './history.js';
import { usePasted, wireDrop } from './choosing.js';
import { paletteFiles, stepOf } from './steps.js';
import { exportPalette, extract, extractAll, insert, picture, putBack, remap, withdrawStaleWrites } from './writes.js';
import { droppedFiles, foldersDropped, zipFiles } from './art_files.js';
import { takeFiles } from './files.js';

globalThis.zukPageStarted = true;

// The dither's strength is the diffusion's alone.
function showStrength() {
  $('dither-percent').disabled = $('dither-method').value !== 'diffusion';
}

function forget() {
  forgetSettings();
  showStrength();
  showScale();
  showCompare();
  announce('Settings forgotten: every option is back to its default.');
  changed('lumps', 'report', 'preview', 'palette');
}

// A state for undo: the options, the new palette chosen and its edits.
function state() {
  return { options: optionState(), palette: chosen.palette, base: edited.base, colours: edited.colours };
}

// What differs between two states: the options by their ids, the palette chosen, its colours.
function stateChanges(a, b) {
  const changed = Object.keys(a.options).filter((id) => a.options[id] !== b.options[id]);
  if (a.palette !== b.palette) changed.push('palette');
  if (JSON.stringify(a.colours) !== JSON.stringify(b.colours)) changed.push('colours');
  return changed;
}

function restore(was) {
  setOptionState(was.options);
  showStrength();
  const newFile = was.palette !== chosen.palette;
  chosen.palette = was.palette;
  if (newFile) $('palette-chosen').textContent = was.palette ? was.palette.name : 'Drop it here or choose it.';
  edited.base = was.base;
  edited.colours = was.colours;
  edited.file = null;
  showScale();
  showEditor();
  changed('lumps', 'report', 'preview', 'palette');
}

// The report's text folds away on a narrow screen, the grids and the canvas first.
function foldReportText() {
  const wide = matchMedia('(min-width: 60rem)');
  const fold = () => { $('report-text').open = wide.matches; };
  fold();
  wide.addEventListener('change', fold);
}

// Art put back: a folder dropped, PNG images chosen or dropped, or a .zip of them.
function wirePutBack() {
  const use = async ({ folder, files }) => {
    const zip = files.length === 1 && /\.zip$/i.test(files[0].name) ? await zipFiles(files[0].file) : null;
    if (zip && zip.fault) {
      $('put-back-note').textContent = files[0].name + ' is no .zip the page reads: ' + zip.fault + '.';
      return;
    }
    // The pictures, and the shapes file that extract --all writes beside them.
    const pictures = (zip ? zip.files : files).filter(({ name }) => /(\.png|^shapes\.txt)$/i.test(name) && !name.includes('/'));
    const count = pictures.filter(({ name }) => /\.png$/i.test(name)).length;
    $('put-back-note').textContent = count + (count === 1 ? ' PNG image' : ' PNG images') + (folder ? ' from ' + folder : '') + '.';
    await putBack(zip ? null : folder, pictures);
  };
  $('put-back').addEventListener('change', () => {
    use({ folder: null, files: [...$('put-back').files].map((file) => ({ name: file.name, file })) });
    $('put-back').value = '';
  });
  takeFiles($('put-back-drop'), async (transfer) => use(await droppedFiles(transfer)));
  if (!foldersDropped) {
    $('put-back-note').textContent = 'This browser hands the page no dropped folder: choose the folder\'s pictures, or drop a .zip of them.';
  }
  $('put-back-drop').hidden = false;
}

async function start() {
  setSteps(stepOf);
  holdFiles(() => [chosen.archive, chosen.palette, paletteFile()]);
  activity.afterChange = () => {
    saveSettings();
    withdrawStaleWrites();
    remember();
  };
  // A download goes as soon as a field it was made of changes, before the refresh that follows.
  for (const kind of ['input', 'change']) document.addEventListener(kind, withdrawStaleWrites, true);
  loadSettings();
  showScale();
  foldReportText();
  wireDrop('archive');
  wireDrop('palette');
  // With --fill the palette's downloads are the filled palette, which these change too.
  const andPalette = () => ($('fill').checked ? ['palette'] : []);
  for (const id of ['keep', 'targets', 'free']) $(id).addEventListener('input', () => changedSoon('report', 'preview', ...andPalette()));
  $('dither-percent').addEventListener('input', () => changedSoon('report', 'preview'));
  showStrength();
  $('dither-method').addEventListener('change', () => {
    showStrength();
    changed('report', 'preview');
  });
  $('distance').addEventListener('change', () => changed('report', 'preview', ...andPalette()));
  $('fill').addEventListener('change', () => changed('report', 'preview', 'palette'));
  $('dither').addEventListener('change', () => changed('report', 'preview'));
  $('width').addEventListener('input', () => changedSoon('lumps', 'preview'));
  // The transparent index is kept in the remap and drawn as a checkerboard.
  $('transparent').addEventListener('input', () => changedSoon('lumps', 'report', 'preview'));
  $('scale').addEventListener('input', () => setScale(Number($('scale').value)));
  for (const id of ['insert-dither', 'insert-transparent']) $(id).addEventListener('change', saveSettings);
  $('remap').addEventListener('click', remap);
  $('forget').addEventListener('click', forget);
  $('paste-use').addEventListener('click', usePasted);
  wireLumpList();
  $('extract').addEventListener('click', extract);
  $('extract-all').addEventListener('click', extractAll);
  $('export-palette').addEventListener('click', () => exportPalette(paletteFiles.mas));
  // The kinds beyond the MAS and GIMP palettes, which the downloads hold already, as zukpal writes them.
  $('export-palette').closest('.exports').hidden = $('export-kind').options.length <= 2;
  lumps.dropped = insert;
  $('insert-file').addEventListener('change', () => {
    if (lumps.lump) insert(lumps.lump, $('insert-file').files[0]);
    $('insert-file').value = '';
  });
  wirePutBack();
  $('make-report-picture').addEventListener('click', () => picture('report'));
  $('make-preview-picture').addEventListener('click', () => picture('preview'));
  wireCanvas(picking);
  wirePixelTools(pickOld, editEntry);
  wireEditor();
  wireHistory();
  buildReport(editEntry);
  buildEditor(usesOfNew);
  keepHistory(state, restore, stateChanges);
  try {
    await startWorker();
  } catch (error) {
    showConsole(note(['ERROR: zukpal could not start here (' + error.message + '). Serve this folder, for instance with ' +
      'python3 -m http.server, and open the page from there.']), true);
    document.body.dataset.state = 'failed';
    return;
  }
  settle();
  await offerKinds();
  if (chosen.archive || chosen.palette) changed('index', 'palette', 'report', 'preview');
}

// The kinds zukpal writes a palette as, besides the MAS and GIMP palettes
// that the downloads hold already, for the new palette's export.
async function offerKinds() {
  const answer = await zukpal({ argv: ['page-kinds', '/out/kinds.json'], outputs: { '/out/kinds.json': 'bytes' } });
  if (answer.status !== 0) return;
  const { kinds } = JSON.parse(new TextDecoder().decode(answer.outputs['/out/kinds.json']));
  const select = $('export-kind');
  for (const kind of kinds) {
    const ending = kind.written ? kind.written.replace(/^\./, '') : null;
    if (!ending || [...select.options].some((o) => o.value === ending)) continue;
    const option = document.createElement('option');
    option.value = ending;
    option.textContent = kind.name + ' (.' + ending + ')';
    select.append(option);
  }
  $('export-palette').closest('.exports').hidden = select.options.length <= 2;
}

start();

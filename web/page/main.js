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
import { holdFiles, startWorker } from './worker_link.js';
import { chosen } from './files.js';
import { paletteFile } from './new_palette.js';
import { forgetSettings, loadSettings, saveSettings } from './settings.js';
import { activity, changed, changedSoon, setSteps, settle } from './refresh.js';
import { note, showConsole } from './console_view.js';
import { lumps, wireLumpList } from './lump_list.js';
import { buildReport } from './report_view.js';
import { buildEditor, editEntry, wireEditor } from './palette_editor.js';
import { setScale, showCompare, showScale, wirePreview } from './preview_view.js';
import { usePasted, wireDrop } from './choosing.js';
import { stepOf } from './steps.js';
import { extract, insert, picture, remap } from './writes.js';

globalThis.zukPageStarted = true;

function forget() {
  forgetSettings();
  showScale();
  showCompare();
  announce('Settings forgotten: every option is back to its default.');
  changed('lumps', 'report', 'preview', 'palette');
}

async function start() {
  setSteps(stepOf);
  holdFiles(() => [chosen.archive, chosen.palette, paletteFile()]);
  activity.afterChange = saveSettings;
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
  $('forget').addEventListener('click', forget);
  $('paste-use').addEventListener('click', usePasted);
  wireLumpList();
  $('extract').addEventListener('click', extract);
  lumps.dropped = insert;
  $('insert-file').addEventListener('change', () => {
    if (lumps.lump) insert(lumps.lump, $('insert-file').files[0]);
    $('insert-file').value = '';
  });
  $('make-report-picture').addEventListener('click', () => picture('report'));
  $('make-preview-picture').addEventListener('click', () => picture('preview'));
  wirePreview();
  wireEditor();
  buildReport(editEntry);
  buildEditor();
  try {
    await startWorker();
  } catch (error) {
    showConsole(note(['ERROR: zukpal could not start here (' + error.message + '). Serve this folder, for instance with ' +
      'python3 -m http.server, and open the page from there.']), true);
    document.body.dataset.state = 'failed';
    return;
  }
  settle();
  if (chosen.archive || chosen.palette) changed('lumps', 'palette', 'report', 'preview');
}

start();

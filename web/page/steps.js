// The steps of a refresh, each a run of the page's commands in the worker
// (web/page_commands) or of zukpal's own, and what the page shows of it.
import { $, announce } from './dom.js';
import { keyOf, warmOutputs, zukpal } from './worker_link.js';
import { chosen, fileNames, mounted, refusal } from './files.js';
import { colours, edited, paletteFile } from './new_palette.js';
import { drawingOptions, option, remapOptions } from './settings.js';
import { alsoStale, showProgress, stepBegins, stepFailed, stepSaid } from './refresh.js';
import { offer, offerRemap, withdraw } from './downloads.js';
import { note, showCommand } from './console_view.js';
import { countsBlob, entriesAsked, hideLumps, lumpName, lumps, pickLump, showLumps, showOwnPalette, showScores } from './lump_list.js';
import { findLumps, loadIndex, lumpDetails, scoreLumps } from './lump_index.js';
import { hideReport, showReport, shown } from './report_view.js';
import { hideEditor, showEditor } from './palette_editor.js';
import { showPreview } from './canvas_view.js';
import { takeLump } from './pixel_tools.js';
import { stem } from './words.js';

// Where the archive's counts are mounted: no file the user chose has a
// folder in its name.
const countsName = 'page/counts';

const json = (bytes) => JSON.parse(new TextDecoder().decode(bytes));

// The files of the last report; the archive and the lump of the last
// preview drawn.
let reported = { archive: null, palette: null };
let warmed = null;
let drawn = '';

// A report or a preview that shows the last options zukpal took, not those
// of the fields, which it refused.
function markStale(what, stale) {
  $(what + '-box').classList.toggle('stale', stale);
  $(what + '-stale').hidden = !stale;
}

// The offsets and options of the page of lumps drawn last; whether a
// report changed the lumps' mean dE00 since the list was sorted.
let shownLumps = '';
let scoresChanged = false;

// The transparent index as the field gives it, or -1.
function transparentIndex() {
  const text = $('transparent').value.trim();
  return /^\d+$/.test(text) && Number(text) < 256 ? Number(text) : -1;
}

// The MAS palette the downloads hold, which the other kinds are exported from.
export const paletteFiles = { mas: null };

export const stepOf = {
  // The archive's index, its own palette, its counts: one walk over it.
  async index(current) {
    stepBegins('index');
    lumps.facts = null;
    if (!chosen.archive) {
      hideLumps();
      if (chosen.refused) stepFailed('index', note([refusal()]));
      return;
    }
    const archive = chosen.archive;
    const name = archive.name;
    const answer = await zukpal({
      files: { [name]: archive }, argv: ['page-index', name, '/out/index.json', '/out/index.bin'],
      outputs: { '/out/index.json': 'bytes', '/out/index.bin': 'bytes' }, watch: name, total: archive.size,
    }, showProgress('Reading ' + name));
    if (!current()) return;
    if (answer.status !== 0) {
      hideLumps();
      stepFailed('index', answer);
      return;
    }
    const facts = json(answer.outputs['/out/index.json']);
    await loadIndex(answer.outputs['/out/index.bin']);
    if (!current()) return;
    lumps.facts = facts;
    lumps.entries = null;
    lumps.asked = '';
    lumps.page = 0;
    lumps.counts = { archive, blob: countsBlob(facts.uses) };
    showOwnPalette(facts);
    alsoStale('lumps');
    const gpl = stem(name) + '-palette.gpl';
    const exported = await zukpal({ files: { [name]: archive }, argv: ['export', name, '/out/' + gpl], outputs: { ['/out/' + gpl]: 'blob' } });
    if (!current()) return;
    if (exported.status === 0) offer('download-own', exported.outputs['/out/' + gpl], gpl, 'the archive\'s palette as');
    else withdraw('download-own');
  },

  // A page of the lumps the search and the sort give, each read alone.
  async lumps(current) {
    stepBegins('lumps');
    if (!chosen.archive || !lumps.facts) return;
    const archive = chosen.archive;
    const name = archive.name;
    const entries = await entriesAsked(scoresChanged);
    scoresChanged = false;
    const details = await lumpDetails(entries);
    if (!current()) return;
    const drawing = [...drawingOptions(), ...option('--transparent', 'transparent')];
    const asked = JSON.stringify([keyOf(archive), details.map((lump) => lump.offset), drawing]);
    if (asked === shownLumps && details.length === lumps.shown.length) {
      showScores(details);
      return;
    }
    let answer = { status: 0, outputs: { '/out/lumps.json': new TextEncoder().encode('{"shown":[]}').buffer, '/out/lumps.rgba': new ArrayBuffer(0) } };
    if (details.length > 0) {
      answer = await zukpal({
        files: { [name]: archive },
        argv: ['page-lumps', name, '/out/lumps.json', '/out/lumps.rgba', '--at', details.map((lump) => lump.offset).join(','), ...drawing],
        outputs: { '/out/lumps.json': 'bytes', '/out/lumps.rgba': 'bytes' },
      }, showProgress('Reading ' + name));
      if (!current()) return;
    }
    if (answer.status !== 0) {
      shownLumps = '';
      stepFailed('lumps', answer);
      return;
    }
    shownLumps = asked;
    showLumps(json(answer.outputs['/out/lumps.json']), new Uint8ClampedArray(answer.outputs['/out/lumps.rgba']), details);
    // A lump known by its name alone (the archive an insert wrote) is found where the index has it now.
    if (lumps.lump && lumps.lump.offset === null) {
      const named = (await lumpDetails(await findLumps(lumps.lump.name, 'archive', false))).find((lump) => lump.name === lumps.lump.name);
      if (!current()) return;
      lumps.lump = named ? Object.assign(lumps.lump, { offset: named.offset }) : null;
    }
    if (!lumps.lump && lumps.shown.length > 0) pickLump(lumps.shown[0], false);
  },

  // Each lump's mean dE00 by the report, in the list: after the preview,
  // which the user looks at first.
  async scores(current) {
    stepBegins('scores');
    if (!lumps.facts) return;
    await scoreLumps(shown.report ? shown.report.rows.map((row) => row.de00) : null, transparentIndex());
    if (!current()) return;
    if (lumps.asked && JSON.parse(lumps.asked).key === 'de00') {
      scoresChanged = true;
      alsoStale('lumps');
      return;
    }
    showScores(await lumpDetails(lumps.shown.map((lump) => lump.entry)));
  },

  // The new palette as MAS and GPL files: zukpal import, then zukpal
  // export of that MAS file, as on the command line; with --fill, the
  // palette filled for the archive's art (import --fill-for), as the remap
  // uses it.
  async palette(current) {
    stepBegins('palette');
    const file = paletteFile();
    if (!file) {
      withdraw('download-mas', 'download-gpl');
      paletteFiles.mas = null;
      stepSaid('palette', null);
      return;
    }
    const filled = $('fill').checked && chosen.archive !== null;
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
    paletteFiles.mas = { name: mas, blob: imported.outputs['/out/' + mas] };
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
    stepBegins('report');
    const palette = paletteFile();
    if (!chosen.archive || !palette) {
      hideReport();
      hideEditor();
      offerRemap(false);
      if (!chosen.archive && palette) stepSaid('report', note(['Now choose the archive.']));
      if (chosen.archive && !palette) stepSaid('report', note(['Now choose the new palette, or paste its colours.']));
      return;
    }
    const names = fileNames(palette);
    // The archive's counts from its page of lumps, when it has not changed
    // since: the report then reads it no more.
    const files = mounted(palette);
    const again = lumps.counts && lumps.counts.archive === chosen.archive;
    if (again) files[countsName] = lumps.counts.blob;
    const line = again
      ? ['page-report-again', names.archive, names.palette, '/out/report.json', countsName, ...remapOptions()]
      : ['page-report', names.archive, names.palette, '/out/report.json', ...remapOptions()];
    const answer = await zukpal({ files, argv: line, outputs: { '/out/report.json': 'bytes' }, watch: names.archive, total: chosen.archive.size },
      showProgress('Reading ' + names.archive));
    if (!current()) return;
    offerRemap(answer.status === 0);
    if (answer.status !== 0) {
      // The same files with an option or an edit zukpal refuses: the last
      // report stays, marked out of date, and the editor with it, so that
      // the edit can be taken back.
      if (shown.report && reported.archive === chosen.archive && reported.palette === chosen.palette) {
        markStale('report', true);
      } else {
        hideReport();
        hideEditor();
      }
      stepFailed('report', answer);
      return;
    }
    reported = { archive: chosen.archive, palette: chosen.palette };
    markStale('report', false);
    // The remap is on offer now: its output made ready once for each archive.
    if (warmed !== chosen.archive) {
      warmed = chosen.archive;
      warmOutputs(chosen.archive.size);
    }
    const report = json(answer.outputs['/out/report.json']);
    if (!edited.colours) edited.base = report.palette;
    alsoStale('scores');
    showReport(report);
    showEditor();
    showCommand(['report', names.archive, names.palette, ...remapOptions()], lumpName);
    const summary = report.summary;
    announce('Report ready: mean dE00 ' + summary.weightedMeanDe00.toFixed(2) + ' over ' +
      summary.countedUses.toLocaleString('en') + ' bytes of art.');
  },

  // The lump chosen, before and after the remap; before only until a new
  // palette is chosen.
  async preview(current) {
    stepBegins('preview');
    if (!chosen.archive || !lumps.lump) {
      $('preview-box').hidden = true;
      return;
    }
    const palette = paletteFile();
    const names = fileNames(palette);
    // The lump read at its offset alone, where the index has it.
    const at = ['--at', String(lumps.lump.offset)];
    const outputs = ['/out/lump.json', '/out/lump.rgba', '/out/lump.idx'];
    const argv = palette
      ? ['page-lump', names.archive, names.palette, ...outputs, ...at, ...drawingOptions(), ...remapOptions()]
      : ['page-art', names.archive, ...outputs, ...at, ...drawingOptions(), ...option('--transparent', 'transparent')];
    const answer = await zukpal({ files: mounted(palette), argv, outputs: Object.fromEntries(outputs.map((path) => [path, 'bytes'])),
      watch: names.archive, total: chosen.archive.size }, showProgress('Reading ' + names.archive));
    if (!current()) return;
    const drawing = JSON.stringify([keyOf(chosen.archive), lumps.lump.offset]);
    if (answer.status !== 0) {
      // The lump drawn last stays, out of date, while an option is at fault.
      if (drawn === drawing) markStale('preview', true);
      else $('preview-box').hidden = true;
      stepFailed('preview', answer);
      return;
    }
    drawn = drawing;
    markStale('preview', false);
    const lump = json(answer.outputs['/out/lump.json']);
    takeLump(lump, lumps.facts ? lumps.facts.palette : null, palette && shown.report && edited.base ? colours() : null);
    showPreview(lump, new Uint8ClampedArray(answer.outputs['/out/lump.rgba']), new Uint8Array(answer.outputs['/out/lump.idx']), palette !== null);
  },
};

// The report: the old colours, what each becomes and how far it moves, as
// 16 x 16 grids; the figures of the colour pointed at; zukpal report's
// summary and table, sortable by any column.
import { $, alarm, announce } from './dom.js';
import { buildGrid } from './grid.js';
import { inkOn } from './colour.js';
import { hex2, listText, mapsText, parseList, parseMaps } from './words.js';
import { changed } from './refresh.js';

// The answer of page-report, and how its table is sorted.
export const shown = { report: null, sort: { column: 0, descending: false } };

const grids = { old: null, new: null, de: null };
let pointed = -1;
let pickNew = () => {};  // what a click on a new colour does but take it out

// The grids and the table are built once, before the first report; a
// click on a new colour goes to `onNew` (the palette editor).
// What a plain click does, for a touch screen that has no Shift: keep, take
// out of the targets, or map an old colour onto the entry picked next.
const clickMode = () => ($('click-target').checked ? 'target' : $('click-map').checked ? 'map' : 'keep');
let mapping = -1;  // the old colour picked to be mapped, or -1

export function buildReport(onNew) {
  pickNew = onNew;
  grids.old = buildGrid('old-grid', (index, event) => {
    if (event.shiftKey || clickMode() === 'target') takeOutOfTargets(index);
    else if (clickMode() === 'map') mapFrom(index);
    else toggleKeep(index);
  }, (i) => 'old colour ' + i, point);
  grids.new = buildGrid('new-grid', (index, event) => {
    if (event.shiftKey || event.altKey || clickMode() === 'target') takeOutOfTargets(index);
    else if (clickMode() === 'map' && mapping >= 0 && shown.report) mapOnto(shown.report.rows[index].new);
    else if (shown.report) pickNew(shown.report.rows[index].new);
  }, (i) => 'what old colour ' + i + ' becomes', point);
  $('click-map').addEventListener('change', () => mapFrom(-1));
  grids.de = buildGrid('de-grid', () => {}, (i) => 'how far old colour ' + i + ' moves', point);
  reportTable();
}

// The list in a field as it now stands, typed or clicked: `all` when it
// is empty; null, said, when zukpal would not take it.
function listInField(id, all) {
  const text = $(id).value.trim();
  if (text === '') return all;
  const indices = parseList(text);
  if (!indices) alarm('--' + id + ' ' + text + ' is not a list of indices such as 0-15,255: mend it first.');
  return indices;
}

function toggleKeep(index) {
  const keep = listInField('keep', new Set());
  if (!keep) return;
  if (keep.has(index)) keep.delete(index); else keep.add(index);
  $('keep').value = listText(keep);
  announce(keep.has(index) ? 'Old colour ' + index + ' is kept.' : 'Old colour ' + index + ' is no longer kept.');
  changed('report', 'preview', ...withFill());
}

function takeOutOfTargets(oldIndex) {
  if (!shown.report) return;
  const entry = shown.report.rows[oldIndex].new;
  const targets = listInField('targets', new Set(Array.from({ length: 256 }, (_, i) => i)));
  if (!targets) return;
  targets.delete(entry);
  if (targets.size === 0) return;
  $('targets').value = listText(targets);
  announce('New colour ' + entry + ' is taken out of the targets.');
  changed('report', 'preview', ...withFill());
}

// The old colour to map, marked until its new entry is picked.
function mapFrom(index) {
  mapping = index;
  grids.old.forEach((cell, i) => cell.classList.toggle('mapping', i === index));
  if (index >= 0) announce('Old colour ' + index + ': now pick its new entry, in the new palette or in what they become.');
}

// An entry of the new palette picked for the old colour being mapped: its
// pair in --map, in place of any it had.
export function mapOnto(entry) {
  if (mapping < 0) return false;
  const pairs = parseMaps($('map').value.trim());
  if (!pairs) {
    alarm('--map ' + $('map').value.trim() + ' is not a list of LIST=LIST: mend it first.');
    return true;
  }
  const old = mapping;
  $('map').value = mapsText([...pairs.filter(([o]) => o !== old), [old, entry]]);
  mapFrom(-1);
  announce('Old colour ' + old + ' is mapped onto new entry ' + entry + '.');
  changed('report', 'preview', ...withFill());
  return true;
}

// With --fill the palette's downloads are the filled palette, which the lists change too.
const withFill = () => ($('fill').checked ? ['palette'] : []);

// Each new entry's uses in the art: the uses of the old colours that become it.
export function usesOfNew() {
  const uses = new Array(256).fill(0);
  if (shown.report) for (const row of shown.report.rows) uses[row.new] += row.uses;
  return uses;
}

// An old colour picked on the canvas: its cell, and its figures.
export function pickOld(index) {
  if (!shown.report) return;
  grids.old[index].focus();
  point(index);
}

// The figures of an old colour, as its row of the report gives them.
function point(index) {
  if (!shown.report || Number.isNaN(index)) return;
  pointed = index;
  const row = shown.report.rows[index];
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
  for (const cells of Object.values(grids)) cells.forEach((c, i) => c.classList.toggle('pointed', i === index));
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

export function showReport(report) {
  shown.report = report;
  $('summary').textContent = report.summary.text;
  const largest = Math.max(report.summary.largestUsedDe00, 1);
  const count = report.palette.count;
  const worst = new Set(report.summary.worst);
  report.rows.forEach((row, i) => {
    const state = row.oldHex + row.newHex + row.new + row.kept + row.uses + row.de00 + count + largest + worst.has(i);
    if (shownCells[i] === state) return;
    shownCells[i] = state;
    const labels = cellLabel(row, count);
    const old = grids.old[i];
    old.style.backgroundColor = row.oldHex;
    old.classList.toggle('kept', row.kept || row.mapped === true);
    old.classList.toggle('unused', row.uses === 0);
    old.classList.toggle('worst', worst.has(i));
    old.setAttribute('aria-label', labels.old + (worst.has(i) ? ', among the worst matched' : ''));
    const becomes = grids.new[i];
    becomes.style.backgroundColor = row.newHex;
    becomes.style.color = inkOn(row.newHex);
    becomes.textContent = hex2(row.new);
    becomes.classList.toggle('padding', row.new >= count);
    becomes.classList.toggle('worst', worst.has(i));
    becomes.setAttribute('aria-label', labels.new);
    const far = grids.de[i];
    const shade = Math.round(255 * (1 - Math.min(row.de00 / largest, 1)));
    const grey = '#' + hex2(shade).repeat(3);
    far.style.backgroundColor = row.kept ? '#ffffff' : grey;
    far.classList.toggle('unused', row.uses === 0);
    far.classList.toggle('kept', row.kept);
    far.classList.toggle('worst', worst.has(i));
    far.setAttribute('aria-label', labels.de);
  });
  showTable(report);
  if (pointed >= 0) point(pointed);
  $('report-box').hidden = false;
}

export function hideReport() {
  shown.report = null;
  $('report-box').hidden = true;
}

// The rows' cells as zukpal report prints them, under its headings (the
// first report names them), sortable by any column.
const reportColumns = 10;
function reportTable() {
  const heads = $('report-heads');
  for (let column = 0; column < reportColumns; ++column) {
    const th = document.createElement('th');
    th.scope = 'col';
    const button = document.createElement('button');
    button.type = 'button';
    button.addEventListener('click', () => sortBy(column));
    th.append(button);
    heads.append(th);
  }
  const body = $('report-rows');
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
  const sort = shown.sort;
  shown.sort = { column, descending: sort.column === column ? !sort.descending : column !== 0 };
  sortRows();
}

function sortRows() {
  if (!shown.report) return;
  const { column, descending } = shown.sort;
  const key = sortKeys[column];
  const rows = shown.report.rows;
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

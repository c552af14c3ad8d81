// The new palette, edited: entries picked one or a range at a time (click,
// Shift-click, drag, Shift and the arrow keys), given a colour with the
// picker, as hex or with the HSV and HSL sliders, made into a ramp, moved
// (dragged, or Alt and the arrow keys) or sorted; the report and the
// preview follow. Every colour is kept at the 6-bit levels a MAS palette holds.
import { $, alarm, announce } from './dom.js';
import { buildGrid, moveFocus } from './grid.js';
import { hexFromText, hexOf, hslOf, hsvOf, rgbOf, rgbOfHsl, rgbOfHsv, sixBitHex } from './colour.js';
import { colourOf, colours, edited, editedCount, editedEntries, isEdited, setColours } from './new_palette.js';
import { move, movedList, ramp, sortRange } from './palette_tools.js';
import { changed } from './refresh.js';
import { chosen } from './files.js';
import { listText, mapsText, parseList, parseMaps, stem } from './words.js';
import { mapOnto } from './report_view.js';

let cells = null;
let drag = null;  // {kind: 'pick' | 'move', from, at}
let usesOf = () => new Array(256).fill(0);  // each entry's uses in the art, as the report has them

const range = () => [Math.min(edited.first, edited.last), Math.max(edited.first, edited.last)];

// `uses` gives each new entry's uses, for the sort by use.
export function buildEditor(uses) {
  usesOf = uses;
  cells = buildGrid('palette-grid', (index, event) => {
    if (drag && drag.moved) return;
    // An old colour being mapped takes the entry picked here.
    if (mapOnto(index)) return;
    pick(index, event.shiftKey);
  }, (i) => 'entry ' + i);
  const grid = $('palette-grid');
  // Shift and the arrow keys widen the range; Alt and the arrow keys move it.
  grid.addEventListener('keydown', (event) => {
    const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16, ArrowDown: 16 };
    if (!(event.key in steps) || !(event.shiftKey || event.altKey)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.altKey) {
      moveRange(steps[event.key]);
      return;
    }
    const to = edited.last + steps[event.key];
    if (to < 0 || to > 255) return;
    edited.last = to;
    moveFocus(cells, to);
    showEditor();
  }, true);
  // A drag from outside the range picks a range; from within it, moves it.
  // The page follows the pointer while a button is down, so that the click
  // that ends a drag still lands on its cell.
  const follow = (event) => {
    const cell = document.elementFromPoint(event.clientX, event.clientY)?.closest('#palette-grid [role="gridcell"]');
    if (!drag || !cell) return;
    const index = Number(cell.dataset.index);
    if (index === drag.at) return;
    drag.at = index;
    drag.moved = true;
    if (drag.kind === 'pick') {
      edited.last = index;
      showEditor();
    }
  };
  const end = () => {
    window.removeEventListener('pointermove', follow);
    window.removeEventListener('pointerup', end);
    window.removeEventListener('pointercancel', end);
    if (drag && drag.kind === 'move' && drag.moved) moveRange(drag.at - drag.from);
    setTimeout(() => { drag = null; }, 0);
  };
  grid.addEventListener('pointerdown', (event) => {
    const cell = event.target.closest('[role="gridcell"]');
    if (!cell || event.button !== 0 || !edited.base || event.shiftKey) return;
    const index = Number(cell.dataset.index);
    const [low, high] = range();
    drag = { kind: index >= low && index <= high && high > low ? 'move' : 'pick', from: index, at: index, moved: false };
    if (drag.kind === 'pick') pick(index, false);
    window.addEventListener('pointermove', follow);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
  });
}

function pick(index, widen) {
  if (!edited.base) return;
  if (!widen) edited.first = index;
  edited.last = index;
  showEditor();
}

// An entry of the report's new colours, picked in the palette.
export function editEntry(entry) {
  if (!edited.base) return;
  edited.first = edited.last = entry;
  showEditor();
}

export function showEditor() {
  if (!edited.base) {
    $('editor-box').hidden = true;
    return;
  }
  const [low, high] = range();
  const count = editedCount();
  cells.forEach((cell, i) => {
    const hex = colourOf(i);
    const padding = i >= count;
    const picked = i >= low && i <= high;
    const state = hex + padding + picked + (i === edited.first) + isEdited(i);
    if (cell.dataset.shown === state) return;
    cell.dataset.shown = state;
    cell.style.backgroundColor = hex;
    cell.classList.toggle('padding', padding);
    cell.classList.toggle('range', picked && i !== edited.first);
    cell.setAttribute('aria-selected', String(picked));
    cell.setAttribute('aria-label', 'entry ' + i + ', ' + hex + (isEdited(i) ? ', edited' : '') + (padding ? ', padding' : ''));
  });
  const hex = colourOf(edited.first);
  $('entry-name').textContent = 'Entry ' + edited.first;
  $('range-name').textContent = low === high ? 'Entry ' + low : 'Entries ' + low + '-' + high;
  $('entry-colour').value = hex;
  if (document.activeElement !== $('entry-hex')) $('entry-hex').value = hex;
  showSliders(hex);
  $('entry-undo').setAttribute('aria-disabled', String(!isEdited(edited.first)));
  $('edits-undo').setAttribute('aria-disabled', String(edited.colours === null));
  $('make-ramp').setAttribute('aria-disabled', String(high - low < 2));
  const entries = editedEntries();
  $('edits-note').textContent = entries.length === 0 ? 'No entry edited.'
    : 'Edited entries: ' + listText(entries) + '. The downloads and the remap use the edited palette, ' +
      stem(chosen.palette.name) + '-edited.gpl, of ' + count + ' colours' +
      (count > edited.base.count ? ' (' + (count - edited.base.count) + ' more than it had)' : '') + '.';
  $('editor-box').hidden = false;
}

export function hideEditor() {
  $('editor-box').hidden = true;
}

// The sliders as the entry's colour has them.
function showSliders(hex) {
  const rgb = rgbOf(hex);
  const values = { hsv: hsvOf(rgb), hsl: hslOf(rgb) };
  for (const [space, names] of [['hsv', 'hsv'], ['hsl', 'hsl']]) {
    for (const part of names) {
      const slider = $(space + '-' + part);
      if (document.activeElement === slider) continue;
      slider.value = String(Math.round(values[space][part]));
      $(space + '-' + part + '-shown').textContent = slider.value;
    }
  }
}

// The palette's new colours, after a tool: the report and the preview follow.
function changeColours(made, what) {
  setColours(made);
  showEditor();
  announce(what);
  changed('palette', 'report', 'preview');
}

function setEntry(hex) {
  if (!edited.base) return;
  const kept = sixBitHex(rgbOf(hex));
  const made = [...colours()];
  made[edited.first] = kept;
  changeColours(made, 'Entry ' + edited.first + ' is now ' + kept + '.');
}

// The entries picked moved by `step`, and with the art's look kept, the
// lists that name new entries moved with them.
function moveRange(step) {
  const [low, high] = range();
  const { colours: made, order } = move(colours(), low, high, low + step);
  const moved = order.indexOf(low) - low;
  if (moved === 0) return;
  edited.first += moved;
  edited.last += moved;
  moveLists(order);
  changeColours(made, 'Entries ' + low + '-' + high + ' moved to ' + (low + moved) + '-' + (high + moved) + '.');
  if (document.activeElement && document.activeElement.closest('#palette-grid')) moveFocus(cells, edited.last);
}

// --targets, --free and --map's new entries name entries of the new
// palette: with the art's look kept, they follow the entries they name, and
// a kept old index, which points at the entry of its number, becomes a map
// onto where that entry went.
function moveLists(order) {
  if (!$('keep-look').checked) return;
  for (const id of ['targets', 'free']) {
    const indices = parseList($(id).value.trim());
    if (indices) $(id).value = listText(movedList(indices, order));
  }
  const maps = parseMaps($('map').value.trim());
  const keep = $('keep').value.trim() === '' ? new Set() : parseList($('keep').value.trim());
  if (!maps || !keep) return;
  const moved = maps.map(([old, entry]) => [old, order.indexOf(entry)]);
  for (const index of [...keep]) {
    if (order.indexOf(index) === index) continue;
    moved.push([index, order.indexOf(index)]);
    keep.delete(index);
  }
  $('keep').value = listText(keep);
  $('map').value = mapsText(moved);
}

export function wireEditor() {
  $('entry-colour').addEventListener('input', () => setEntry($('entry-colour').value.toLowerCase()));
  $('entry-hex').addEventListener('change', () => {
    const hex = hexFromText($('entry-hex').value);
    const fault = hex ? '' : $('entry-hex').value.trim() + ' is no colour: give six hex digits, such as #1a2b3c';
    $('entry-hex-fault').textContent = fault;
    $('entry-hex').setAttribute('aria-invalid', String(!hex));
    if (hex) setEntry(hex);
  });
  for (const space of ['hsv', 'hsl']) {
    for (const part of space) {
      $(space + '-' + part).addEventListener('input', () => {
        const value = Object.fromEntries([...space].map((p) => [p, Number($(space + '-' + p).value)]));
        $(space + '-' + part + '-shown').textContent = $(space + '-' + part).value;
        setEntry(hexOf(space === 'hsv' ? rgbOfHsv(value) : rgbOfHsl(value)));
      });
    }
  }
  $('make-ramp').addEventListener('click', () => {
    const [low, high] = range();
    if (high - low < 2) {
      alarm('Pick a range of three entries or more for a ramp: its ends are kept.');
      return;
    }
    changeColours(ramp(colours(), low, high).colours, 'Entries ' + low + '-' + high + ' are a ramp from ' +
      colourOf(low) + ' to ' + colourOf(high) + '.');
  });
  $('move-back').addEventListener('click', () => moveRange(-1));
  $('move-on').addEventListener('click', () => moveRange(1));
  $('sort-range').addEventListener('click', () => {
    const [low, high] = range();
    const key = $('sort-by').value;
    const { colours: made, order } = sortRange(colours(), low, high, key, usesOf());
    moveLists(order);
    changeColours(made, 'Entries ' + low + '-' + high + ' sorted by ' + key + '.');
  });
  $('entry-undo').addEventListener('click', () => {
    if (!isEdited(edited.first)) return;
    const made = [...colours()];
    made[edited.first] = edited.base.colours[edited.first];
    changeColours(made, 'Entry ' + edited.first + ' is as it was read.');
  });
  $('edits-undo').addEventListener('click', () => {
    if (edited.colours === null) return;
    changeColours(edited.base.colours, 'The palette is as it was read.');
  });
}

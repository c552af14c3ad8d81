// The new palette, edited: pick an entry, give it a colour with the colour
// picker or as hex, and the report and the preview follow.
import { $, announce } from './dom.js';
import { buildGrid } from './grid.js';
import { chosen } from './files.js';
import { colourOf, edited } from './new_palette.js';
import { changed } from './refresh.js';
import { listText, stem } from './words.js';

let cells = null;

export function buildEditor() {
  cells = buildGrid('palette-grid', (index) => editEntry(index), (i) => 'entry ' + i);
}

export function showEditor() {
  if (!edited.base) {
    $('editor-box').hidden = true;
    return;
  }
  const { edits, base, entry } = edited;
  cells.forEach((cell, i) => {
    const hex = colourOf(i);
    const padding = i >= base.count && !edits.has(i);
    const state = hex + padding + (i === entry) + edits.has(i);
    if (cell.dataset.shown === state) return;
    cell.dataset.shown = state;
    cell.style.backgroundColor = hex;
    cell.classList.toggle('padding', padding);
    cell.classList.toggle('chosen', i === entry);
    cell.setAttribute('aria-selected', String(i === entry));
    cell.setAttribute('aria-label', 'entry ' + i + ', ' + hex + (edits.has(i) ? ', edited' : '') + (padding ? ', padding' : ''));
  });
  const hex = colourOf(entry);
  $('entry-name').textContent = 'Entry ' + entry;
  $('entry-colour').value = hex;
  if (document.activeElement !== $('entry-hex')) $('entry-hex').value = hex;
  $('entry-undo').setAttribute('aria-disabled', String(!edits.has(entry)));
  $('edits-undo').setAttribute('aria-disabled', String(edits.size === 0));
  $('edits-note').textContent = edits.size === 0 ? 'No entry edited.'
    : 'Edited entries: ' + listText(edits.keys()) + '. The downloads and the remap use the edited palette, ' +
      stem(chosen.palette.name) + '-edited.gpl.';
  $('editor-box').hidden = false;
}

export function hideEditor() {
  $('editor-box').hidden = true;
}

export function editEntry(entry) {
  if (!edited.base) return;
  edited.entry = entry;
  showEditor();
}

function setEntry(hex) {
  const { base, entry, edits } = edited;
  if (!base || !/^#[0-9a-f]{6}$/.test(hex)) return;
  if (hex === base.colours[entry] && entry < base.count) edits.delete(entry);
  else edits.set(entry, hex);
  edited.file = null;
  showEditor();
  announce('Entry ' + entry + ' is now ' + hex + '.');
  changed('palette', 'report', 'preview');
}

export function wireEditor() {
  $('entry-colour').addEventListener('input', () => setEntry($('entry-colour').value.toLowerCase()));
  $('entry-hex').addEventListener('change', () => {
    const text = $('entry-hex').value.trim().toLowerCase();
    setEntry(text.startsWith('#') ? text : '#' + text);
  });
  $('entry-undo').addEventListener('click', () => {
    if (!edited.edits.has(edited.entry)) return;
    edited.edits.delete(edited.entry);
    edited.file = null;
    showEditor();
    changed('palette', 'report', 'preview');
  });
  $('edits-undo').addEventListener('click', () => {
    if (edited.edits.size === 0) return;
    edited.edits.clear();
    edited.file = null;
    showEditor();
    changed('palette', 'report', 'preview');
  });
}

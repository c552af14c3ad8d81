// Undo and redo of every palette edit and option change, for as long as
// the page is open: each change leaves a state of the options and the
// palette; typing in one field, or dragging one slider, makes one state of
// all its steps.
import { $, announce } from './dom.js';

const states = [];
let at = -1;
let restoring = false;
let last = { time: 0, field: null, what: '' };
let hooks = { capture: () => ({}), restore: () => {}, changes: () => [] };

// `capture` gives the state as it stands; `restore` puts one back;
// `changes` names what differs between two states (nothing when they are one).
export function keepHistory(capture, restore, changes) {
  hooks = { capture, restore, changes };
  states.length = 0;
  states.push(capture());
  at = 0;
  showHistory();
}

// After a change: its state, unless it is the one there already.
export function remember() {
  if (restoring || at < 0) return;
  const now = hooks.capture();
  const changed = hooks.changes(now, states[at]);
  if (changed.length === 0) return;
  const field = document.activeElement;
  const typed = field && /^(INPUT|TEXTAREA)$/.test(field.tagName) && field.type !== 'checkbox' && field.type !== 'file';
  const time = performance.now();
  const what = changed.join(' ');
  // More of one field's typing, or of one slider's drag, is the same change.
  if (typed && field === last.field && what === last.what && changed.length === 1 && time - last.time < 1500 &&
      at === states.length - 1 && at > 0) {
    states[at] = now;
  } else {
    states.length = at + 1;
    states.push(now);
    ++at;
  }
  last = { time, field: typed ? field : null, what };
  showHistory();
}

function go(to, what) {
  if (to < 0 || to >= states.length) return;
  at = to;
  restoring = true;
  try {
    hooks.restore(states[at]);
  } finally {
    restoring = false;
  }
  last = { time: 0, field: null, what: '' };
  showHistory();
  announce(what);
}

export const undo = () => go(at - 1, 'Undone.');
export const redo = () => go(at + 1, 'Redone.');

function showHistory() {
  $('undo').setAttribute('aria-disabled', String(at <= 0));
  $('redo').setAttribute('aria-disabled', String(at >= states.length - 1));
}

// Ctrl+Z undoes and Ctrl+Shift+Z (or Ctrl+Y) redoes, but in a text field,
// which keeps its own undo of what was typed.
export function wireHistory() {
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    if (key !== 'z' && key !== 'y') return;
    const target = event.target;
    if (target.tagName === 'TEXTAREA' || (target.tagName === 'INPUT' && /^(text|search|number)$/.test(target.type))) return;
    event.preventDefault();
    if (key === 'y' || event.shiftKey) redo(); else undo();
  });
}

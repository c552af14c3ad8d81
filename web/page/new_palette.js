// The new palette as read, and as the user's edits have made it: the
// palette file that zukpal is given is the one chosen, or the edited one.
import { chosen } from './files.js';
import { stem } from './words.js';

export const edited = {
  base: null,     // the new palette as read: {colours: ["#rrggbb" x 256], count}
  colours: null,  // the palette as edited, 256 colours; null when it is as read
  file: null,     // the palette file of the edits, once made
  first: 0,       // the entries picked, from `first` (the one edited) to `last`
  last: 0,
};

// The palette as it now stands.
export function colours() {
  return edited.colours || edited.base.colours;
}

export function colourOf(entry) {
  return colours()[entry];
}

export function isEdited(entry) {
  return edited.colours !== null && edited.colours[entry] !== edited.base.colours[entry];
}

// The edited entries, from the lowest.
export function editedEntries() {
  if (!edited.colours) return [];
  return edited.colours.map((hex, i) => i).filter(isEdited);
}

// Takes the palette's new colours: the file is made again when asked for.
export function setColours(made) {
  const same = made.every((hex, i) => hex === edited.base.colours[i]);
  edited.colours = same ? null : [...made];
  edited.file = null;
}

// Forgets the edits, and with a new palette what was read of the old one.
export function forgetEdits(andBase) {
  edited.colours = null;
  edited.file = null;
  if (andBase) edited.base = null;
}

// The new palette as zukpal is given it: the file chosen, or the edited
// palette, written as a GIMP palette of the palette's own colours with the
// edited ones changed, so that it is the palette the downloads hold and
// what lies past it stays padding, for --fill to give colours. An edit past
// its colours makes the palette that long. 6-bit values widened by bit
// replication come back from the GIMP palette exact.
export function paletteFile() {
  if (!chosen.palette) return null;
  if (!edited.colours || !edited.base) return chosen.palette;
  if (!edited.file) edited.file = editedPalette();
  return edited.file;
}

// How many entries the edited palette holds.
export function editedCount() {
  return Math.max(edited.base.count, ...editedEntries().map((entry) => entry + 1));
}

// A name fit for the palette's Name line: one line, whatever the file's name holds.
function oneLine(text) {
  return text.replace(/[\u0000-\u001f\u007f]+/g, ' ').trim();
}

function editedPalette() {
  const name = chosen.palette.name;
  const lines = ['GIMP Palette', 'Name: ' + oneLine(stem(name) + ' (edited)'), 'Columns: 16', '#'];
  for (let i = 0; i < editedCount(); ++i) {
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(colourOf(i).substr(at, 2), 16));
    lines.push(`${r} ${g} ${b}\tindex ${i}`);
  }
  return new File([lines.join('\n') + '\n'], stem(name) + '-edited.gpl');
}

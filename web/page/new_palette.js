// The new palette as read, and the user's edits to it: the palette file
// that zukpal is given is the one chosen, or the edited one.
import { chosen } from './files.js';
import { stem } from './words.js';

export const edited = {
  edits: new Map(),  // entry -> "#rrggbb", the user's changes to the new palette
  file: null,        // the palette file of the edits, once made
  base: null,        // the new palette as read, before the edits: {colours, count}
  entry: 0,          // the entry being edited
};

// The palette as it now stands: as read, with the edits.
export function colourOf(entry) {
  return edited.edits.get(entry) || edited.base.colours[entry];
}

// Forgets the edits, and with a new palette what was read of the old one.
export function forgetEdits(andBase) {
  edited.edits.clear();
  edited.file = null;
  if (andBase) edited.base = null;
}

// The new palette as zukpal is given it: the file chosen, or the edited
// palette, written as a GIMP palette of all 256 entries as read (the
// padding included) with the edited ones changed, so that it is the
// palette the downloads hold. 6-bit values widened by bit replication come
// back from the GIMP palette exact.
export function paletteFile() {
  if (!chosen.palette) return null;
  if (edited.edits.size === 0 || !edited.base) return chosen.palette;
  if (!edited.file) edited.file = editedPalette();
  return edited.file;
}

function editedPalette() {
  const name = chosen.palette.name;
  const lines = ['GIMP Palette', 'Name: ' + stem(name) + ' (edited)', 'Columns: 16', '#'];
  for (let i = 0; i < 256; ++i) {
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(colourOf(i).substr(at, 2), 16));
    lines.push(`${r} ${g} ${b}\tindex ${i}`);
  }
  return new File([lines.join('\n') + '\n'], stem(name) + '-edited.gpl');
}

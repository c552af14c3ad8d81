// Choosing the two files: with their inputs, dropped on their boxes, or
// the new palette's colours pasted as hex codes.
import { $ } from './dom.js';
import { chosen, largestArchive, takeDrops } from './files.js';
import { forgetEdits } from './new_palette.js';
import { lumps } from './lump_list.js';
import { withdraw } from './downloads.js';
import { changed } from './refresh.js';

function showChosen(kind, file) {
  $(kind + '-chosen').textContent = file.name + ' (' + file.size.toLocaleString('en') + ' bytes)';
}

export function choose(kind, file) {
  if (!file) return;
  if (kind === 'archive') {
    // An archive larger than the page takes is refused before anything of it is read.
    chosen.refused = file.size > largestArchive ? file : null;
    if (chosen.refused) file = null;
  }
  chosen[kind] = file;
  showChosen(kind, file || chosen.refused);
  if (kind === 'archive') {
    lumps.lump = null;
    withdraw('download-archive', 'download-inserted', 'download-lump', 'download-picture');
    delete document.body.dataset.remapped;
    changed('index', 'report', 'preview', ...($('fill').checked ? ['palette'] : []));
  } else {
    forgetEdits(true);
    withdraw('download-archive', 'download-picture');
    delete document.body.dataset.remapped;
    changed('palette', 'report', 'preview');
  }
}

// The archive an insert wrote, in place of the one shown.
export function useArchive(file) {
  chosen.archive = file;
  showChosen('archive', file);
  withdraw('download-archive', 'download-lump', 'download-picture');
  delete document.body.dataset.remapped;
  changed('index', 'report', 'preview', ...($('fill').checked ? ['palette'] : []));
}

export function wireDrop(kind) {
  const input = $(kind);
  // The input let go of once taken, so that the same file chosen again (changed on the disk, say) is taken again.
  input.addEventListener('change', () => {
    choose(kind, input.files[0]);
    input.value = '';
  });
  takeDrops($(kind + '-drop'), (file) => choose(kind, file));
}

// Pasted hex codes, as a Lospec HEX file of them (a colour a line), which
// zukpal reads and judges as it would the file.
export function usePasted() {
  const words = $('paste').value.split(/[\s,;]+/).filter((word) => word !== '');
  const lines = words.map((word) => word.replace(/^#/, ''));
  choose('palette', new File([lines.join('\n') + '\n'], 'pasted.hex'));
}

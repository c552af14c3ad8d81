// The archive's own palette, and its colour-index lumps listed a page at a
// time, each with a thumbnail; picking one previews it.
import { $ } from './dom.js';
import { takeDrops } from './files.js';
import { changed } from './refresh.js';

// How many lumps a page of the lump browser holds: as many as a preview sheet.
const lumpsAPage = 64;

// The answer of page-lumps (a page of lumps), the archive's counts from it
// ({archive, blob}), --from of that page, the lump previewed ({name, bytes}),
// and what a PNG dropped on a lump does.
export const lumps = { page: null, counts: null, from: 1, lump: null, dropped: () => {} };

// The lump previewed, as a word of a command line: its name byte for byte.
export function lumpWord() {
  return { bytes: lumps.lump.bytes };
}

export function lumpName() {
  return lumps.lump.name;
}

// 256 counts of 8 bytes, least significant first, as page-report-again reads them.
export function countsBlob(uses) {
  const bytes = new DataView(new ArrayBuffer(8 * uses.length));
  uses.forEach((n, i) => bytes.setBigUint64(8 * i, BigInt(n), true));
  return new Blob([bytes.buffer]);
}

export function showOwnPalette(answer) {
  const box = $('own-swatches');
  if (box.children.length === 0) {
    for (let i = 0; i < 256; ++i) box.append(document.createElement('span'));
  }
  answer.palette.forEach((hex, i) => { box.children[i].style.background = hex; });
  $('own-note').textContent = answer.kinds['master palette'] === 0
    ? 'This archive holds no MAS lump: its colour indices stand for black, and a remap sends them all to the new palette\'s colour nearest to black.'
    : 'From the archive\'s first MAS lump: the colours its art uses now (step 0 of the workflow).';
  $('own-box').hidden = false;
}

function thumbnail(lump, pixels, at) {
  const [width, height] = lump.thumbnail;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.setAttribute('aria-hidden', 'true');
  canvas.getContext('2d').putImageData(new ImageData(pixels.slice(at, at + 4 * width * height), width, height), 0, 0);
  return canvas;
}

function shapeText(lump) {
  return lump.width + ' × ' + lump.rows + (lump.guessed ? ', width guessed' : ', width given');
}

export function showLumps(answer, pixels) {
  const list = $('lump-list');
  list.replaceChildren();
  let at = 0;
  for (const lump of answer.shown) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.bytes = lump.bytes;
    button.setAttribute('aria-pressed', String(lumps.lump !== null && lumps.lump.bytes === lump.bytes));
    button.append(thumbnail(lump, pixels, at));
    at += 4 * lump.thumbnail[0] * lump.thumbnail[1];
    const words = document.createElement('span');
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = lump.name;
    const facts = document.createElement('span');
    facts.className = 'facts';
    facts.textContent = lump.kind + ', ' + lump.size.toLocaleString('en') + ' bytes, ' + shapeText(lump);
    words.append(name, document.createElement('br'), facts);
    button.append(words);
    button.addEventListener('click', () => pickLump(lump, true));
    item.append(button);
    takeDrops(item, (file) => lumps.dropped(lump, file));
    list.append(item);
  }
  const last = answer.from + answer.shown.length - 1;
  const kinds = answer.kinds;
  $('lumps-note').textContent = (answer.found === 0 ? 'No colour-index lump (MXS, TIL or PAL) to draw. '
    : 'Colour-index lumps ' + answer.from + '-' + last + ' of ' + answer.found.toLocaleString('en') +
      (last < answer.found ? ' (--from ' + (last + 1) + ' shows the next ones). ' : '. ')) +
    answer.lumps.toLocaleString('en') + ' lumps in all: ' + kinds['master palette'] + ' master palette, ' +
    kinds['colour-index'] + ' colour-index, ' + kinds['palette-index'] + ' palette-index, ' + kinds.other + ' other.';
  $('lumps-previous').setAttribute('aria-disabled', String(answer.from <= 1));
  $('lumps-next').setAttribute('aria-disabled', String(last >= answer.found));
  $('lumps-box').hidden = false;
}

export function hideLumps() {
  lumps.page = null;
  $('own-box').hidden = true;
  $('lumps-box').hidden = true;
}

export function pickLump(lump, asked) {
  lumps.lump = { name: lump.name, bytes: lump.bytes };
  for (const button of $('lump-list').querySelectorAll('button')) {
    button.setAttribute('aria-pressed', String(button.dataset.bytes === lump.bytes));
  }
  if (asked) $('preview-box').scrollIntoView({ block: 'nearest' });
  changed('preview');
}

export function turnPage(step) {
  if (!lumps.page) return;
  const from = lumps.from + step * lumpsAPage;
  if (from < 1 || from > lumps.page.found) return;
  lumps.from = from;
  lumps.lump = null;
  changed('lumps');
}

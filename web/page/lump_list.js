// The archive's own palette, and its colour-index lumps listed a page at a
// time from the archive's index: found by name, sorted by name, size, kind
// or mean dE00, each with a thumbnail; picking one previews it.
import { $ } from './dom.js';
import { takeDrops } from './files.js';
import { changed, changedSoon } from './refresh.js';
import { findLumps } from './lump_index.js';
import { bytesText } from './words.js';

// How many lumps a page of the list holds: as many as a preview sheet.
export const lumpsAPage = 64;

// facts: the answer of page-index; counts: the archive's counts from it
// ({archive, blob}); entries: the index's entries that the search and the
// sort give, in their order; asked: what they were found for; page: the
// page shown, from 0; shown: the lumps on it, as page-lumps answered them,
// with their details from the index; lump: the lump previewed ({name,
// bytes, offset}); dropped: what a PNG dropped on a lump does.
export const lumps = {
  facts: null, counts: null, entries: null, asked: '', page: 0, shown: [], lump: null, dropped: () => {},
};

// The lump previewed, as a word of a command line: its name byte for byte.
export function lumpWord() {
  return { bytes: lumps.lump.bytes };
}

export function lumpName() {
  return lumps.lump.name;
}

// The search and the sort, as the list's fields have them.
function query() {
  return { text: $('lump-search').value.trim(), key: $('lump-sort').value,
    descending: $('lump-order').getAttribute('aria-pressed') === 'true' };
}

// The entries for the fields, found again only when they changed or when
// `again` (the mean dE00 behind a sort by it changed).
export async function entriesAsked(again) {
  const asked = query();
  const key = JSON.stringify(asked);
  if (!lumps.entries || lumps.asked !== key || (again && asked.key === 'de00')) {
    lumps.entries = await findLumps(asked.text, asked.key, asked.descending);
    if (lumps.asked !== key) lumps.page = 0;
    lumps.asked = key;
  }
  const pages = Math.max(1, Math.ceil(lumps.entries.length / lumpsAPage));
  lumps.page = Math.min(lumps.page, pages - 1);
  return lumps.entries.subarray(lumps.page * lumpsAPage, (lumps.page + 1) * lumpsAPage);
}

// 256 counts of 8 bytes, least significant first, as page-report-again reads them.
export function countsBlob(uses) {
  const bytes = new DataView(new ArrayBuffer(8 * uses.length));
  uses.forEach((n, i) => bytes.setBigUint64(8 * i, BigInt(n), true));
  return new Blob([bytes.buffer]);
}

export function showOwnPalette(facts) {
  const box = $('own-swatches');
  if (box.children.length === 0) {
    for (let i = 0; i < 256; ++i) box.append(document.createElement('span'));
  }
  facts.palette.forEach((hex, i) => { box.children[i].style.background = hex; });
  $('own-note').textContent = facts.kinds['master palette'] === 0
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


function factsText(lump) {
  return lump.kind + ', ' + bytesText(lump.size) + ', ' + lump.width + ' × ' + lump.rows +
    (lump.guessed ? ', width guessed' : ', width given');
}

function de00Text(details) {
  return details.de00 === null ? '' : 'mean ΔE00 ' + details.de00.toFixed(2);
}

// The page of lumps: page-lumps' answer for them, and their details from the index.
export function showLumps(answer, pixels, details) {
  const list = $('lump-list');
  list.replaceChildren();
  lumps.shown = answer.shown.map((lump, i) => Object.assign({}, lump, { offset: details[i].offset, entry: details[i].entry }));
  let at = 0;
  lumps.shown.forEach((lump, i) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.offset = String(lump.offset);
    button.dataset.bytes = lump.bytes;
    button.setAttribute('aria-pressed', String(lumps.lump !== null && lumps.lump.offset === lump.offset));
    button.append(thumbnail(lump, pixels, at));
    at += 4 * lump.thumbnail[0] * lump.thumbnail[1];
    const words = document.createElement('span');
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = lump.name;
    const facts = document.createElement('span');
    facts.className = 'facts';
    facts.textContent = factsText(lump);
    const score = document.createElement('span');
    score.className = 'score';
    score.textContent = de00Text(details[i]);
    words.append(name, document.createElement('br'), facts, document.createElement('br'), score);
    button.append(words);
    button.addEventListener('click', () => pickLump(lump, true));
    item.append(button);
    takeDrops(item, (file) => lumps.dropped(lump, file));
    list.append(item);
  });
  showPaging();
  $('lumps-box').hidden = false;
}

// The mean dE00 of the lumps shown, after a new report.
export function showScores(details) {
  [...$('lump-list').querySelectorAll('.score')].forEach((score, i) => {
    if (details[i]) score.textContent = de00Text(details[i]);
  });
}

function showPaging() {
  const facts = lumps.facts;
  const found = lumps.entries.length;
  const pages = Math.max(1, Math.ceil(found / lumpsAPage));
  const first = lumps.page * lumpsAPage + 1;
  const last = lumps.page * lumpsAPage + lumps.shown.length;
  const { text, key } = query();
  const what = text === '' ? 'Colour-index lumps ' : 'Colour-index lumps named *' + text + '*: ';
  const inOrder = text === '' && key === 'archive' && !query().descending;
  const kinds = facts.kinds;
  $('lumps-note').textContent = (facts.found === 0 ? 'No colour-index lump (MXS, TIL or PAL) to draw. '
    : found === 0 ? 'No colour-index lump is named *' + text + '*. '
      : what + first + '-' + last + ' of ' + found.toLocaleString('en') +
        (inOrder && last < found ? ' (--from ' + (last + 1) + ' shows the next ones). ' : '. ')) +
    facts.lumps.toLocaleString('en') + ' lumps in all: ' + kinds['master palette'] + ' master palette, ' +
    kinds['colour-index'] + ' colour-index, ' + kinds['palette-index'] + ' palette-index, ' + kinds.other + ' other.';
  $('lump-page').max = String(pages);
  if (document.activeElement !== $('lump-page')) $('lump-page').value = String(lumps.page + 1);
  $('lump-pages').textContent = 'of ' + pages.toLocaleString('en');
  $('lumps-previous').setAttribute('aria-disabled', String(lumps.page === 0));
  $('lumps-next').setAttribute('aria-disabled', String(lumps.page >= pages - 1));
}

export function hideLumps() {
  lumps.facts = null;
  lumps.entries = null;
  lumps.shown = [];
  $('own-box').hidden = true;
  $('lumps-box').hidden = true;
}

export function pickLump(lump, asked) {
  lumps.lump = { name: lump.name, bytes: lump.bytes, offset: lump.offset };
  for (const button of $('lump-list').querySelectorAll('button')) {
    button.setAttribute('aria-pressed', String(Number(button.dataset.offset) === lump.offset));
  }
  if (asked) $('preview-box').scrollIntoView({ block: 'nearest' });
  changed('preview');
}

function turnTo(page) {
  if (!lumps.entries) return;
  const pages = Math.max(1, Math.ceil(lumps.entries.length / lumpsAPage));
  const to = Math.max(0, Math.min(pages - 1, page));
  if (to === lumps.page) {
    showPaging();
    return;
  }
  lumps.page = to;
  changed('lumps');
}

export function wireLumpList() {
  $('lumps-previous').addEventListener('click', () => turnTo(lumps.page - 1));
  $('lumps-next').addEventListener('click', () => turnTo(lumps.page + 1));
  $('lump-page').addEventListener('change', () => turnTo(Number($('lump-page').value) - 1));
  $('lump-search').addEventListener('input', () => changedSoon('lumps'));
  // The largest and the worst matched first; names and kinds from A.
  $('lump-sort').addEventListener('change', () => {
    $('lump-order').setAttribute('aria-pressed', String(['size', 'de00'].includes($('lump-sort').value)));
    changed('lumps');
  });
  $('lump-order').addEventListener('click', () => {
    const pressed = $('lump-order').getAttribute('aria-pressed') !== 'true';
    $('lump-order').setAttribute('aria-pressed', String(pressed));
    changed('lumps');
  });
}

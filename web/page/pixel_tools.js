// What the canvas tells of a pixel: its place, its old index and colour,
// its new ones and their dE00 under the pointer; the eyedropper, which
// picks the entry under it (the new palette's in the after view, the old
// colour in the before view); and the legend of the heat's colours.
import { $ } from './dom.js';
import { drawn, pixelAt } from './canvas_view.js';

// The palettes and the pairs' dE00 of the lump drawn: {oldColours,
// newColours, pairs: Map("old,new" -> dE00)}.
const shown = { oldColours: null, newColours: null, pairs: new Map() };
let picked = { old: () => {}, entry: () => {} };

// The lump's answer from page-lump or page-art, and the palettes it was drawn with.
export function takeLump(lump, oldColours, newColours) {
  shown.oldColours = oldColours;
  shown.newColours = newColours;
  shown.pairs = new Map((lump.pairs || []).map(([o, n, d]) => [o + ',' + n, d]));
  if (lump.heat) showLegend(lump.heat, lump.dithered);
}

function chip(hex) {
  const span = document.createElement('span');
  span.className = 'chip';
  span.style.background = hex;
  return span;
}

// The pixel under the pointer, or the hint when there is none.
function readout(event) {
  const at = pixelAt(event.clientX, event.clientY);
  const box = $('readout');
  if (!at || !drawn.indices || !shown.oldColours) {
    box.textContent = 'Point at the picture for a pixel\'s colours.';
    return;
  }
  const i = at.y * drawn.width + at.x;
  const old = drawn.indices[i];
  box.replaceChildren('x ' + at.x + ', y ' + at.y + ' · old ' + old + ' ', chip(shown.oldColours[old]), ' ' + shown.oldColours[old]);
  if (!drawn.after || !shown.newColours) return;
  const made = drawn.indices[drawn.width * drawn.height + i];
  const de00 = shown.pairs.get(old + ',' + made);
  box.append(' → new ' + made + ' ', chip(shown.newColours[made]), ' ' + shown.newColours[made] +
    ' · ΔE00 ' + (de00 === undefined ? '?' : de00.toFixed(2)) + (at.after ? '' : ' (before the line)'));
}

function pickAt(event) {
  const at = pixelAt(event.clientX, event.clientY);
  if (!at || !drawn.indices) return;
  const i = at.y * drawn.width + at.x;
  if (at.after) picked.entry(drawn.indices[drawn.width * drawn.height + i]);
  else picked.old(drawn.indices[i]);
}

// The legend: the heat's colours along a bar, with its ticks; for a
// dithered lump, the heat is its blurred difference when the module draws it so.
function showLegend(heat, dithered) {
  const last = heat.ticks[heat.ticks.length - 1];
  const stops = heat.stops.map(([de00, hex]) => `${hex} ${(100 * de00) / last}%`);
  $('heat-bar').style.background = `linear-gradient(to right, ${stops.join(', ')})`;
  $('heat-bar').setAttribute('aria-label', 'from black at a dE00 of 0 to ' + heat.stops[heat.stops.length - 1][1] +
    ' at ' + last + '; past it ' + heat.beyond);
  $('heat-caption').textContent = heat.caption.replace(/^dE00/, 'ΔE00') + (dithered ? '. This lump is dithered: its heat is blurred.' : '');
  const ticks = $('heat-ticks');
  ticks.replaceChildren(...heat.ticks.map((tick) => {
    const label = document.createElement('span');
    label.style.left = (100 * tick) / last + '%';
    label.textContent = String(tick);
    return label;
  }));
}

// `old` takes an old colour picked in the before view, `entry` an entry of
// the new palette picked in the after view.
export function wirePixelTools(old, entry) {
  picked = { old, entry };
  const viewport = $('viewport');
  viewport.addEventListener('pointermove', readout);
  viewport.addEventListener('pointerleave', () => { $('readout').textContent = 'Point at the picture for a pixel\'s colours.'; });
  $('pick').addEventListener('click', () => {
    $('pick').setAttribute('aria-pressed', String(!picking()));
    viewport.classList.toggle('picking', picking());
  });
  new MutationObserver(() => viewport.classList.toggle('picking', picking())).observe($('pick'), { attributes: true });
  // With the eyedropper on, or with Alt held, a click picks.
  viewport.addEventListener('click', (event) => {
    if (picking() || event.altKey) pickAt(event);
  });
}

export const picking = () => $('pick').getAttribute('aria-pressed') === 'true';

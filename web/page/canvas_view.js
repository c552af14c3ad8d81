// The canvas: the lump chosen before and after the remap, from the
// module's own pixels, its pixels kept square, zoomed about the pointer from
// 1 x to 64 x with a pixel grid from 8 x, panned, and compared with a
// slider, side by side, or by a blink (B held, or pressed to toggle); each
// pixel's dE00 (H) in place of the remapped lump.
import { $ } from './dom.js';
import { changed } from './refresh.js';
import { saveSettings } from './settings.js';
import { bytesText } from './words.js';

// The lump drawn: its width and rows drawn, whether there is an after, and
// its indices, old then new ({width, height, after, indices}).
export const drawn = { width: 0, height: 0, after: false, indices: null, zoom: 0 };

const zooms = [1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 40, 48, 64];
const gridFrom = 8;  // the zoom from which each pixel is drawn framed
const sideGap = 8;   // pixels between before and after side by side

export function showPreview(lump, pixels, indices, after) {
  const fresh = lump.width !== drawn.width || lump.drawnRows !== drawn.height;
  Object.assign(drawn, { width: lump.width, height: lump.drawnRows, after, indices });
  const size = 4 * lump.width * lump.drawnRows;
  // Before, then after and the heat of each pixel's dE00 once there is a new palette.
  ['before', 'after', 'heat'].forEach((id, i) => {
    const canvas = $(id);
    canvas.width = lump.width;
    canvas.height = lump.drawnRows;
    if (i > 0 && !after) {
      canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
      return;
    }
    canvas.getContext('2d').putImageData(new ImageData(pixels.slice(i * size, (i + 1) * size), lump.width, lump.drawnRows), 0, 0);
  });
  $('heat-view').hidden = !after;
  $('lump-label').textContent = lump.label + ', ' + lump.kind + ', ' + bytesText(lump.size) +
    (after ? '' : ' (before the remap: choose a new palette to see it after)');
  if (document.activeElement !== $('lump-width')) $('lump-width').value = String(lump.width);
  $('lump-width').dataset.name = lump.name;
  if (fresh || drawn.zoom === 0) drawn.zoom = Number($('scale').value) || fitting();
  layout();
  $('stage').dataset.drawn = String(Number($('stage').dataset.drawn || 0) + 1);
  $('preview-box').hidden = false;
}

// The largest zoom that shows the lump whole across the viewport, up to 16.
function fitting() {
  const room = $('viewport').clientWidth - 2;
  const across = sideBySide() ? 2 * Math.max(drawn.width, 1) + sideGap : Math.max(drawn.width, 1);
  return Math.max(1, Math.min(16, Math.floor(room / across)));
}

export const beforeOnly = () => $('swap').getAttribute('aria-pressed') === 'true';
// Side by side, unless a blink shows before alone in the lump's place.
const sideBySide = () => $('mode-side').checked && !beforeOnly();
const heatShown = () => $('heat-view').getAttribute('aria-pressed') === 'true';

// Where each canvas stands in the stage, at the zoom.
function layout() {
  const z = drawn.zoom;
  const width = drawn.width * z;
  const height = drawn.height * z;
  const side = sideBySide() && drawn.after;
  const stage = $('stage');
  stage.style.width = (side ? 2 * width + sideGap : width) + 'px';
  stage.style.height = height + 'px';
  for (const id of ['before', 'after', 'heat']) {
    const canvas = $(id);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = side && id !== 'before' ? width + sideGap + 'px' : '0px';
  }
  const grid = $('pixel-grid');
  grid.hidden = z < gridFrom;
  grid.style.width = stage.style.width;
  grid.style.height = height + 'px';
  grid.style.backgroundSize = `${z}px ${z}px`;
  $('zoom-shown').textContent = z + '×';
  showLayers();
}

// The remapped lump or each pixel's dE00, after the line, beside the
// lump or, in a blink, in its place.
function showLayers() {
  const after = drawn.after;
  const side = sideBySide() && after;
  const heat = heatShown();
  $('after').hidden = !after || heat;
  $('heat').hidden = !after || !heat;
  const split = Number($('compare').value);
  const clip = side ? 'none' : beforeOnly() ? 'inset(0 0 0 100%)' : `inset(0 0 0 ${split}%)`;
  for (const id of ['after', 'heat']) $(id).style.clipPath = clip;
  $('split').hidden = !after || side;
  $('split').style.left = `calc(${beforeOnly() ? 100 : split}% - 1px)`;
  $('compare').setAttribute('aria-valuetext', split + '% before, ' + (100 - split) + '% after');
  $('heat-legend').hidden = !after || !heat;
}

// Zooms to `to`, keeping the picture's point under (x, y) of the viewport
// where it is; by default its middle.
function zoomTo(to, x = $('viewport').clientWidth / 2, y = $('viewport').clientHeight / 2) {
  const viewport = $('viewport');
  const z = Math.max(zooms[0], Math.min(zooms[zooms.length - 1], to));
  if (z === drawn.zoom) return;
  const ratio = z / drawn.zoom;
  const left = (viewport.scrollLeft + x) * ratio - x;
  const top = (viewport.scrollTop + y) * ratio - y;
  drawn.zoom = z;
  layout();
  viewport.scrollLeft = left;
  viewport.scrollTop = top;
}

function zoomBy(step, x, y) {
  const at = zooms.findIndex((z) => z >= drawn.zoom);
  const here = at < 0 ? zooms.length - 1 : at;
  const next = step > 0 ? (zooms[here] > drawn.zoom ? here : here + 1) : here - 1;
  zoomTo(zooms[Math.max(0, Math.min(zooms.length - 1, next))], x, y);
}

// --scale, the preview picture's, also sets the canvas's zoom.
export function showScale() {
  const value = Number($('scale').value);
  const text = value > 0 ? value + ' × ' + value : 'to fit';
  $('scale-shown').textContent = text;
  $('scale').setAttribute('aria-valuetext', text);
}

export function setScale(value) {
  $('scale').value = String(Math.max(0, Math.min(16, value)));
  showScale();
  if (drawn.width > 0) zoomTo(Number($('scale').value) || fitting());
  saveSettings();
}

export function showCompare() {
  if (drawn.width > 0) layout();
}

function toggle(id) {
  if ($(id).hidden) return;
  $(id).setAttribute('aria-pressed', String($(id).getAttribute('aria-pressed') !== 'true'));
  showLayers();
}

// The lump's width, set on the picture: --width NAME=W in the width field.
function setLumpWidth(width) {
  const name = $('lump-width').dataset.name;
  if (!name || !Number.isInteger(width) || width < 1 || width > 4096) return;
  const words = $('width').value.split(/[\s,]+/).filter((word) => word !== '' &&
    !(word.includes('=') && word.slice(0, word.lastIndexOf('=')).toUpperCase() === name.toUpperCase()));
  words.push(name + '=' + width);
  $('width').value = words.join(' ');
  $('lump-width').value = String(width);
  changed('lumps', 'preview');
}

// `picking` says whether a click picks a colour, in which case dragging does not pan.
export function wireCanvas(picking) {
  const viewport = $('viewport');
  $('zoom-in').addEventListener('click', () => zoomBy(1));
  $('zoom-out').addEventListener('click', () => zoomBy(-1));
  $('compare').addEventListener('input', () => { showLayers(); saveSettings(); });
  for (const id of ['mode-slider', 'mode-side']) $(id).addEventListener('change', () => layout());
  $('swap').addEventListener('click', () => {
    toggle('swap');
    layout();
  });
  $('heat-view').addEventListener('click', () => toggle('heat-view'));
  $('narrower').addEventListener('click', () => setLumpWidth(Number($('lump-width').value) - 1));
  $('wider').addEventListener('click', () => setLumpWidth(Number($('lump-width').value) + 1));
  $('lump-width').addEventListener('change', () => setLumpWidth(Number($('lump-width').value)));
  // B pressed toggles before and after; held, it shows before until let go.
  let blink = null;
  viewport.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const step = Math.max(16, Math.round(viewport.clientWidth / 10));
    const pans = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    if (event.key in pans) {
      event.preventDefault();
      viewport.scrollBy({ left: pans[event.key][0], top: pans[event.key][1], behavior: 'instant' });
      return;
    }
    if (event.key === 'b' || event.key === 'B') {
      event.preventDefault();
      if (event.repeat || blink) return;
      blink = { time: performance.now(), was: beforeOnly() };
      $('swap').setAttribute('aria-pressed', String(!blink.was));
      layout();
      return;
    }
    const keys = {
      '+': () => zoomBy(1), '=': () => zoomBy(1), '-': () => zoomBy(-1), h: () => toggle('heat-view'), H: () => toggle('heat-view'),
      i: () => toggle('pick'), I: () => toggle('pick'),
      '[': () => setLumpWidth(Number($('lump-width').value) - 1), ']': () => setLumpWidth(Number($('lump-width').value) + 1),
    };
    if (!(event.key in keys)) return;
    event.preventDefault();
    keys[event.key]();
  });
  viewport.addEventListener('keyup', (event) => {
    if ((event.key !== 'b' && event.key !== 'B') || !blink) return;
    if (performance.now() - blink.time > 300) {
      $('swap').setAttribute('aria-pressed', String(blink.was));
      layout();
    }
    blink = null;
  });
  // Ctrl and the wheel (or a pinch) zoom about the pointer.
  viewport.addEventListener('wheel', (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    const box = viewport.getBoundingClientRect();
    zoomBy(event.deltaY < 0 ? 1 : -1, event.clientX - box.left - viewport.clientLeft, event.clientY - box.top - viewport.clientTop);
  }, { passive: false });
  // Dragging pans.
  let drag = null;
  viewport.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || picking() || event.altKey) return;
    drag = { x: event.clientX, y: event.clientY, left: viewport.scrollLeft, top: viewport.scrollTop };
    viewport.setPointerCapture(event.pointerId);
    viewport.classList.add('panning');
  });
  viewport.addEventListener('pointermove', (event) => {
    if (!drag) return;
    viewport.scrollLeft = drag.left - (event.clientX - drag.x);
    viewport.scrollTop = drag.top - (event.clientY - drag.y);
  });
  const stop = () => {
    drag = null;
    viewport.classList.remove('panning');
  };
  viewport.addEventListener('pointerup', stop);
  viewport.addEventListener('pointercancel', stop);
  new ResizeObserver(() => { if (Number($('scale').value) === 0 && drawn.width > 0 && drawn.zoom === fitting()) layout(); }).observe(viewport);
}

// Which picture and which of its pixels lie under a point of the page:
// {x, y, after} or null.
export function pixelAt(clientX, clientY) {
  if (drawn.width === 0) return null;
  const box = $('stage').getBoundingClientRect();
  let px = (clientX - box.left) / drawn.zoom;
  const y = Math.floor((clientY - box.top) / drawn.zoom);
  let after = false;
  if (sideBySide() && drawn.after) {
    if (px >= drawn.width + sideGap / drawn.zoom) {
      px -= drawn.width + sideGap / drawn.zoom;
      after = !beforeOnly();
    } else if (px >= drawn.width) {
      return null;
    }
  } else if (drawn.after && !beforeOnly()) {
    after = px >= (drawn.width * Number($('compare').value)) / 100;
  }
  const x = Math.floor(px);
  if (x < 0 || y < 0 || x >= drawn.width || y >= drawn.height) return null;
  return { x, y, after };
}

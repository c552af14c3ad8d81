// The preview: the lump chosen before and after the remap, from the
// module's own pixels, zoomed with its pixels kept square, panned, compared
// with a slider or one at a time, and each pixel's dE00 in place of the
// remapped lump.
import { $ } from './dom.js';
import { changed } from './refresh.js';
import { saveSettings } from './settings.js';

const preview = { width: 0, height: 0 };

export function showPreview(lump, pixels, after) {
  preview.width = lump.width;
  preview.height = lump.drawnRows;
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
  $('split').hidden = !after;
  $('heat-view').hidden = !after;
  showLayers(after);
  $('lump-label').textContent = lump.label + ', ' + lump.kind + ', ' + lump.size.toLocaleString('en') + ' bytes' +
    (after ? '' : ' (before the remap: choose a new palette to see it after)');
  if (document.activeElement !== $('lump-width')) $('lump-width').value = String(lump.width);
  $('lump-width').dataset.name = lump.name;
  zoom();
  $('stage').dataset.drawn = String(Number($('stage').dataset.drawn || 0) + 1);
  $('preview-box').hidden = false;
}

// The remapped lump, or each pixel's dE00 in its place.
function showLayers(after = !$('split').hidden) {
  const heat = $('heat-view').getAttribute('aria-pressed') === 'true';
  $('after').hidden = !after || heat;
  $('heat').hidden = !after || !heat;
}

// The scale: --scale when given, otherwise the largest that shows the
// lump whole across the viewport, from 1 to 16.
function scale() {
  const given = Number($('scale').value);
  if (given > 0) return given;
  const room = $('viewport').clientWidth - 2;
  return Math.max(1, Math.min(16, Math.floor(room / Math.max(preview.width, 1))));
}

function zoom() {
  const s = scale();
  const width = preview.width * s;
  const height = preview.height * s;
  const stage = $('stage');
  stage.style.width = width + 'px';
  stage.style.height = height + 'px';
  for (const id of ['before', 'after', 'heat']) {
    $(id).style.width = width + 'px';
    $(id).style.height = height + 'px';
  }
  showCompare();
}

export function showScale() {
  const value = Number($('scale').value);
  const text = value > 0 ? value + ' × ' + value : 'to fit';
  $('scale-shown').textContent = text;
  $('scale').setAttribute('aria-valuetext', text);
}

export function setScale(value) {
  $('scale').value = String(Math.max(0, Math.min(16, value)));
  showScale();
  zoom();
  saveSettings();
}

function zoomBy(step) {
  setScale(Math.max(1, scale() + step));
}

// After on the right of the line, before on its left; or before alone.
export function showCompare() {
  const split = Number($('compare').value);
  const beforeOnly = $('swap').getAttribute('aria-pressed') === 'true';
  for (const id of ['after', 'heat']) $(id).style.clipPath = beforeOnly ? 'inset(0 0 0 100%)' : `inset(0 0 0 ${split}%)`;
  $('split').style.left = `calc(${beforeOnly ? 100 : split}% - 1px)`;
  $('compare').setAttribute('aria-valuetext', split + '% before, ' + (100 - split) + '% after');
}

function toggleHeat() {
  if ($('heat-view').hidden) return;
  const pressed = $('heat-view').getAttribute('aria-pressed') !== 'true';
  $('heat-view').setAttribute('aria-pressed', String(pressed));
  showLayers();
}

function swap() {
  const pressed = $('swap').getAttribute('aria-pressed') !== 'true';
  $('swap').setAttribute('aria-pressed', String(pressed));
  showCompare();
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

export function wirePreview() {
  const viewport = $('viewport');
  $('zoom-in').addEventListener('click', () => zoomBy(1));
  $('zoom-out').addEventListener('click', () => zoomBy(-1));
  $('compare').addEventListener('input', () => { showCompare(); saveSettings(); });
  $('swap').addEventListener('click', swap);
  $('heat-view').addEventListener('click', toggleHeat);
  $('narrower').addEventListener('click', () => setLumpWidth(Number($('lump-width').value) - 1));
  $('wider').addEventListener('click', () => setLumpWidth(Number($('lump-width').value) + 1));
  $('lump-width').addEventListener('change', () => setLumpWidth(Number($('lump-width').value)));
  viewport.addEventListener('keydown', (event) => {
    const step = Math.max(16, Math.round(viewport.clientWidth / 10));
    const pans = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    if (event.key in pans && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      viewport.scrollBy({ left: pans[event.key][0], top: pans[event.key][1], behavior: 'instant' });
      return;
    }
    const keys = {
      '+': () => zoomBy(1), '=': () => zoomBy(1), '-': () => zoomBy(-1), b: swap, B: swap, h: toggleHeat, H: toggleHeat,
      '[': () => setLumpWidth(Number($('lump-width').value) - 1), ']': () => setLumpWidth(Number($('lump-width').value) + 1),
    };
    if (!(event.key in keys) || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    keys[event.key]();
  });
  viewport.addEventListener('wheel', (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    zoomBy(event.deltaY < 0 ? 1 : -1);
  }, { passive: false });
  // Dragging pans.
  let drag = null;
  viewport.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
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
  new ResizeObserver(() => { if (Number($('scale').value) === 0) zoom(); }).observe(viewport);
}

// The options: zukpal's words from their fields, and the fields kept
// between visits in the browser's local storage.
import { $ } from './dom.js';

// The option's words, when its field holds anything.
export function option(name, id) {
  const value = $(id).value.trim();
  return value === '' ? [] : [name, value];
}

// What the report, the preview and the remap take alike.
export function remapOptions() {
  return [...option('--keep', 'keep'), ...option('--targets', 'targets'), ...mapOptions(), ...option('--transparent', 'transparent'),
    ...option('--distance', 'distance'), ...($('fill').checked ? ['--fill'] : []), ...option('--free', 'free'),
    ...ditherOptions()];
}

// --dither at its strength for the diffusion, the default method; a method
// of its own otherwise, which takes no strength.
function ditherOptions() {
  if (!$('dither').checked) return [];
  const method = $('dither-method').value;
  if (method === 'diffusion') return ['--dither=' + ($('dither-percent').value.trim() || '75')];
  return ['--dither-method', method];
}

// --map, once for each word of the field: "112-127=176-191 37=12".
export function mapOptions() {
  return words('map').flatMap((word) => ['--map', word]);
}

const words = (id) => $(id).value.split(/[\s]+/).filter((word) => word !== '');

// --width, once for each word of the field: "64", "HERO.MXS=32 SKY.PAL=320".
export function widthOptions() {
  return $('width').value.split(/[\s,]+/).filter((word) => word !== '').flatMap((word) => ['--width', word]);
}

export function drawingOptions() {
  return widthOptions();
}

export function scaleOptions() {
  const scale = Number($('scale').value);
  return scale > 0 ? ['--scale', String(scale)] : [];
}

const settingsKey = 'zukpal-page-settings';
const optionFields = ['keep', 'targets', 'map', 'distance', 'free', 'dither-method', 'dither-percent', 'width', 'scale', 'transparent',
  'insert-transparent'];
const settingFields = [...optionFields, 'compare'];
const settingChecks = ['fill', 'dither', 'insert-dither'];

// The options as they stand, for undo: each field's value or check.
export function optionState() {
  return Object.fromEntries([...optionFields.map((id) => [id, $(id).value]), ...settingChecks.map((id) => [id, $(id).checked])]);
}

export function setOptionState(state) {
  for (const [id, value] of Object.entries(state)) {
    if (typeof value === 'boolean') $(id).checked = value; else $(id).value = value;
  }
}

export function saveSettings() {
  const settings = {};
  for (const id of settingFields) settings[id] = $(id).value;
  for (const id of settingChecks) settings[id] = $(id).checked;
  try {
    localStorage.setItem(settingsKey, JSON.stringify(settings));
  } catch (error) {
    // Storage may be off (a private window, a page from the disk): the
    // settings then last as long as the page.
  }
}

export function loadSettings() {
  let settings = null;
  try {
    settings = JSON.parse(localStorage.getItem(settingsKey) || 'null');
  } catch (error) {
    settings = null;
  }
  if (!settings || typeof settings !== 'object') return;
  for (const id of settingFields) if (typeof settings[id] === 'string') $(id).value = settings[id];
  for (const id of settingChecks) if (typeof settings[id] === 'boolean') $(id).checked = settings[id];
}

// Every option back to its default, and nothing kept.
export function forgetSettings() {
  try {
    localStorage.removeItem(settingsKey);
  } catch (error) {
    // as above
  }
  for (const id of ['keep', 'targets', 'map', 'distance', 'free', 'width', 'transparent', 'insert-transparent']) $(id).value = '';
  $('scale').value = '0';
  $('compare').value = '50';
  $('dither-percent').value = '75';
  $('dither-method').value = 'diffusion';
  for (const id of settingChecks) $(id).checked = false;
}

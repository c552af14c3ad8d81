// Colours as the page works with them: "#rrggbb" text, 8-bit sRGB, the
// 6-bit levels a MAS palette holds, OKLab, HSV and HSL.

export function rgbOf(hex) {
  return [1, 3, 5].map((at) => parseInt(hex.substr(at, 2), 16));
}

export function hexOf(rgb) {
  return '#' + rgb.map((v) => Math.round(v).toString(16).padStart(2, '0')).join('');
}

// A 6-bit level as 8 bits, by bit replication, as zukpal shows it.
export const eightBit = (level) => (level << 2) | (level >> 4);

// The 6-bit level whose 8-bit value is nearest to `value` (0-255), the lower on a tie.
export function sixBit(value) {
  const low = Math.max(0, Math.min(63, Math.floor(value / 4)));
  const high = Math.min(63, low + 1);
  return Math.abs(eightBit(high) - value) < Math.abs(eightBit(low) - value) ? high : low;
}

// A colour as a MAS palette holds it: each component at its nearest 6-bit level.
export function sixBitHex(rgb) {
  return hexOf(rgb.map((v) => eightBit(sixBit(Math.max(0, Math.min(255, v))))));
}

// "#abc", "abcdef", " #ABCDEF ": the colour, lower-cased, or null.
export function hexFromText(text) {
  let hex = text.trim().toLowerCase().replace(/^#/, '');
  if (/^[0-9a-f]{3}$/.test(hex)) hex = [...hex].map((c) => c + c).join('');
  return /^[0-9a-f]{6}$/.test(hex) ? '#' + hex : null;
}

// A colour's text: black or white, whichever is more legible on it.
export function inkOn(hex) {
  const light = luminance(rgbOf(hex));
  return (light + 0.05) / 0.05 >= 1.05 / (light + 0.05) ? '#000' : '#fff';
}

function linear(value) {
  const c = value / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

function encoded(value) {
  const c = Math.max(0, Math.min(1, value));
  return 255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055);
}

function luminance([r, g, b]) {
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// OKLab, from Björn Ottosson's published matrices: {l, a, b}.
export function oklabOf(rgb) {
  const [r, g, b] = rgb.map(linear);
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {
    l: 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
    a: 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
    b: 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s,
  };
}

// Back to 8-bit sRGB, each component held within 0-255.
export function rgbOfOklab({ l, a, b }) {
  const cube = (v) => v * v * v;
  const lc = cube(l + 0.3963377774 * a + 0.2158037573 * b);
  const mc = cube(l - 0.1055613458 * a - 0.0638541728 * b);
  const sc = cube(l - 0.0894841775 * a - 1.2914855480 * b);
  return [
    4.0767416621 * lc - 3.3077115913 * mc + 0.2309699292 * sc,
    -1.2684380046 * lc + 2.6097574011 * mc - 0.3413193965 * sc,
    -0.0041960863 * lc - 0.7034186147 * mc + 1.7076147010 * sc,
  ].map(encoded);
}

// The hue angle in OKLab, 0-360, and the chroma.
export function oklchOf(rgb) {
  const { l, a, b } = oklabOf(rgb);
  return { l, c: Math.hypot(a, b), h: (Math.atan2(b, a) * 180 / Math.PI + 360) % 360 };
}

// HSV and HSL, hue 0-360, the rest 0-100.
export function hsvOf([r, g, b]) {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  return { h: hueOf(r, g, b, max, min), s: max === 0 ? 0 : 100 * (max - min) / max, v: 100 * max / 255 };
}

export function hslOf([r, g, b]) {
  const max = Math.max(r, g, b) / 255;
  const min = Math.min(r, g, b) / 255;
  const l = (max + min) / 2;
  const s = max === min ? 0 : (max - min) / (1 - Math.abs(2 * l - 1));
  return { h: hueOf(r, g, b, max * 255, min * 255), s: 100 * s, l: 100 * l };
}

function hueOf(r, g, b, max, min) {
  if (max === min) return 0;
  const d = max - min;
  const h = max === r ? (g - b) / d + (g < b ? 6 : 0) : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  return 60 * h;
}

// 8-bit sRGB from HSV, or from HSL.
export function rgbOfHsv({ h, s, v }) {
  const c = (v / 100) * (s / 100);
  return fromChroma(h, c, v / 100 - c);
}

export function rgbOfHsl({ h, s, l }) {
  const c = (1 - Math.abs(2 * (l / 100) - 1)) * (s / 100);
  return fromChroma(h, c, l / 100 - c / 2);
}

function fromChroma(h, c, m) {
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const [r, g, b] = h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
  return [r, g, b].map((v) => 255 * (v + m));
}

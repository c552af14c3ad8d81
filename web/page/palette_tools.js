// What the palette tools do to a palette, 256 colours as "#rrggbb": each
// tool gives the new colours, every one at a 6-bit level as a MAS palette
// holds it, and, when it moves entries, `order`, the entry each one was
// (order[j] is the old entry now at j).
import { oklabOf, oklchOf, rgbOf, rgbOfOklab, sixBitHex } from './colour.js';

// A ramp from entry `first` to entry `last`, both kept: the entries between
// evenly spaced in OKLab, then each taken to its 6-bit level.
export function ramp(colours, first, last) {
  const made = [...colours];
  const [low, high] = first <= last ? [first, last] : [last, first];
  const from = oklabOf(rgbOf(colours[low]));
  const to = oklabOf(rgbOf(colours[high]));
  for (let i = low + 1; i < high; ++i) {
    const t = (i - low) / (high - low);
    made[i] = sixBitHex(rgbOfOklab({ l: from.l + t * (to.l - from.l), a: from.a + t * (to.a - from.a), b: from.b + t * (to.b - from.b) }));
  }
  return { colours: made, order: null };
}

// The entries from `first` to `last` moved to begin at `to`, the others
// closing up around them.
export function move(colours, first, last, to) {
  const size = last - first + 1;
  const at = Math.max(0, Math.min(colours.length - size, to));
  const rest = [];
  for (let i = 0; i < colours.length; ++i) if (i < first || i > last) rest.push(i);
  const order = [...rest.slice(0, at), ...Array.from({ length: size }, (_, k) => first + k), ...rest.slice(at)];
  return { colours: order.map((i) => colours[i]), order };
}

// The entries from `first` to `last` sorted by `key`: 'hue' (OKLab's hue
// angle from red, the greys first from dark to light), 'lightness' (dark
// first) or 'use' (the most used first, `uses` giving each entry's); ties
// keep their order.
export function sortRange(colours, first, last, key, uses) {
  const grey = 0.02;  // an OKLab chroma below which a colour has no hue to speak of
  const keys = (i) => {
    const { l, c, h } = oklchOf(rgbOf(colours[i]));
    if (key === 'lightness') return [l];
    if (key === 'use') return [-uses[i]];
    return c < grey ? [0, l] : [1, h, l];
  };
  const range = Array.from({ length: last - first + 1 }, (_, k) => first + k).map((i) => ({ i, key: keys(i) }));
  range.sort((a, b) => {
    for (let k = 0; k < Math.max(a.key.length, b.key.length); ++k) {
      const d = (a.key[k] ?? 0) - (b.key[k] ?? 0);
      if (d !== 0) return d;
    }
    return a.i - b.i;
  });
  const order = Array.from({ length: colours.length }, (_, i) => i);
  range.forEach(({ i }, k) => { order[first + k] = i; });
  return { colours: order.map((i) => colours[i]), order };
}

// A list of entries, moved with them: entry order[j] is now j.
export function movedList(indices, order) {
  const moved = new Set();
  order.forEach((was, now) => { if (indices.has(was)) moved.add(now); });
  return moved;
}

// Names and lists as zukpal's command lines take them.

// A file name without its extension.
export function stem(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// A list of indices as zukpal reads it: "0-15,255".
export function listText(indices) {
  const sorted = [...indices].sort((a, b) => a - b);
  const parts = [];
  for (let i = 0; i < sorted.length;) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1] === sorted[j] + 1) ++j;
    parts.push(i === j ? String(sorted[i]) : sorted[i] + '-' + sorted[j]);
    i = j + 1;
  }
  return parts.join(',');
}

// A list of indices as zukpal reads it, such as "0-15,255": the indices, or
// null when it is not one.
export function parseList(text) {
  const indices = new Set();
  for (const part of text.split(',')) {
    const ends = /^(\d{1,3})(?:-(\d{1,3}))?$/.exec(part);
    if (!ends) return null;
    const low = Number(ends[1]);
    const high = ends[2] === undefined ? low : Number(ends[2]);
    if (high > 255 || low > high) return null;
    for (let i = low; i <= high; ++i) indices.add(i);
  }
  return indices;
}

// The field of --map's words, "112-127=176-191 37=12", as pairs [old, new]
// in the order given; null when a word is not LIST=LIST with as many entries
// on each side, or one on the right.
export function parseMaps(text) {
  const pairs = [];
  for (const word of text.split(/\s+/).filter((w) => w !== '')) {
    const sides = word.split('=');
    const olds = sides.length === 2 ? parseList(sides[0]) : null;
    const news = sides.length === 2 ? parseList(sides[1]) : null;
    if (!olds || !news || (news.size !== olds.size && news.size !== 1)) return null;
    const from = [...olds].sort((a, b) => a - b);
    const to = [...news].sort((a, b) => a - b);
    from.forEach((old, i) => pairs.push([old, to[news.size === 1 ? 0 : i]]));
  }
  return pairs;
}

// Pairs [old, new] as --map's words, runs that go up together as one.
export function mapsText(pairs) {
  const sorted = [...pairs].sort((a, b) => a[0] - b[0]);
  const parts = [];
  for (let i = 0; i < sorted.length;) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1][0] === sorted[j][0] + 1 && sorted[j + 1][1] === sorted[j][1] + 1) ++j;
    parts.push(i === j ? sorted[i][0] + '=' + sorted[i][1] : `${sorted[i][0]}-${sorted[j][0]}=${sorted[i][1]}-${sorted[j][1]}`);
    i = j + 1;
  }
  return parts.join(' ');
}

// A count of bytes as the page says it: "1 byte", "1,024 bytes".
export function bytesText(n) {
  return n.toLocaleString('en') + (n === 1 ? ' byte' : ' bytes');
}

// A command line as a shell would take it, for the user to copy. A word
// that is no string ({bytes}, a lump's name byte for byte) shows as `shown`
// says.
export function shellLine(words, shown) {
  return words.map((word) => {
    const text = typeof word === 'string' ? word : shown(word);
    return /^[\w@%+=:,./-]+$/.test(text) ? text : "'" + text.replace(/'/g, "'\\''") + "'";
  }).join(' ');
}

// A name fit for a file to download.
export function safeName(text) {
  return text.replace(/[^\w.-]+/g, '_');
}

export function hex2(n) {
  return n.toString(16).toUpperCase().padStart(2, '0');
}

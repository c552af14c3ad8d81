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

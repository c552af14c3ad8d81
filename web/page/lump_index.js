// The index of an archive's colour-index lumps, as page-index writes it
// (see src/web/page_index.cpp): searched by name, sorted by name, size,
// kind or mean dE00, and read a page at a time, in a Web Worker of its own,
// so that an archive of millions of lumps never holds the page up.

// The worker, started from this function's own text, as zukpal's is.
function indexWorker() {
  let index = null;

  // The records read into arrays, one entry a lump, in archive order.
  function load(bytes) {
    const data = new Uint8Array(bytes);
    let count = 0;
    let names = 0;
    let uses = 0;
    for (let at = 0; at < data.length; ++count) {
      const length = data[at + 13];
      const used = data[at + 14 + length] | (data[at + 15 + length] << 8);
      names += length;
      uses += used;
      at += 16 + length + 5 * used;
    }
    const entries = {
      count,
      offsets: new Float64Array(count),
      sizes: new Int32Array(count),
      kinds: new Uint8Array(count),
      nameStart: new Uint32Array(count + 1),
      names: new Uint8Array(names),
      useStart: new Uint32Array(count + 1),
      useIndex: new Uint8Array(uses),
      useCount: new Float64Array(uses),
    };
    const view = new DataView(bytes);
    let nameAt = 0;
    let useAt = 0;
    for (let at = 0, e = 0; e < count; ++e) {
      entries.offsets[e] = view.getUint32(at, true) + view.getUint32(at + 4, true) * 2 ** 32;
      entries.sizes[e] = view.getInt32(at + 8, true);
      entries.kinds[e] = data[at + 12];
      const length = data[at + 13];
      entries.nameStart[e] = nameAt;
      entries.names.set(data.subarray(at + 14, at + 14 + length), nameAt);
      nameAt += length;
      at += 14 + length;
      const used = view.getUint16(at, true);
      at += 2;
      entries.useStart[e] = useAt;
      for (let u = 0; u < used; ++u, at += 5, ++useAt) {
        entries.useIndex[useAt] = data[at];
        entries.useCount[useAt] = view.getUint32(at + 1, true);
      }
    }
    entries.nameStart[count] = nameAt;
    entries.useStart[count] = useAt;
    return entries;
  }

  // The entries whose names hold `needle` (upper-cased bytes), in archive order.
  function search(needle) {
    const { count, nameStart, names } = index;
    const found = new Uint32Array(count);
    if (needle.length === 0) {
      for (let e = 0; e < count; ++e) found[e] = e;
      return found;
    }
    let n = 0;
    const first = needle[0];
    for (let e = 0; e < count; ++e) {
      const last = nameStart[e + 1] - needle.length;
      for (let at = nameStart[e]; at <= last; ++at) {
        if (names[at] !== first) continue;
        let k = 1;
        while (k < needle.length && names[at + k] === needle[k]) ++k;
        if (k === needle.length) {
          found[n++] = e;
          break;
        }
      }
    }
    return found.slice(0, n);
  }

  // Each entry's mean dE00 by the report's rows: its indices' dE00 weighed
  // by their uses, the transparent index left out; NaN for a lump with
  // nothing but it.
  function scores(differences, transparent) {
    const { count, useStart, useIndex, useCount } = index;
    const mean = new Float64Array(count);
    for (let e = 0; e < count; ++e) {
      let sum = 0;
      let uses = 0;
      for (let u = useStart[e]; u < useStart[e + 1]; ++u) {
        if (useIndex[u] === transparent) continue;
        sum += useCount[u] * differences[useIndex[u]];
        uses += useCount[u];
      }
      mean[e] = uses > 0 ? sum / uses : NaN;
    }
    return mean;
  }

  function compareNames(a, b) {
    const { nameStart, names } = index;
    const aEnd = nameStart[a + 1];
    const bEnd = nameStart[b + 1];
    let i = nameStart[a];
    let j = nameStart[b];
    for (; i < aEnd && j < bEnd; ++i, ++j) if (names[i] !== names[j]) return names[i] - names[j];
    return (aEnd - i) - (bEnd - j);
  }

  // The kind a name's ending says: MXS, PAL, TIL, compared as text.
  function compareEndings(a, b) {
    const { nameStart, names } = index;
    for (let k = 3; k > 0; --k) {
      const x = names[nameStart[a + 1] - k];
      const y = names[nameStart[b + 1] - k];
      if (x !== y) return x - y;
    }
    return 0;
  }

  // A name's first six bytes as one number, which orders names as their
  // bytes do as far as they go: most names differ within them, and a
  // comparison of two numbers costs far less than one of two names.
  let prefixes = null;
  function namePrefixes() {
    if (prefixes) return prefixes;
    const { count, nameStart, names } = index;
    prefixes = new Float64Array(count);
    for (let e = 0; e < count; ++e) {
      let key = 0;
      for (let k = 0, at = nameStart[e]; k < 6; ++k, ++at) key = key * 256 + (at < nameStart[e + 1] ? names[at] : 0);
      prefixes[e] = key;
    }
    return prefixes;
  }

  function sorted(entries, key, descending, mean) {
    if (key === 'archive') return descending ? entries.reverse() : entries;
    const prefix = key === 'name' || key === 'kind' ? namePrefixes() : null;
    const byName = (a, b) => prefix[a] - prefix[b] || compareNames(a, b);
    const by = {
      name: byName,
      size: (a, b) => index.sizes[a] - index.sizes[b],
      kind: (a, b) => compareEndings(a, b) || byName(a, b),
      de00: (a, b) => (Number.isNaN(mean[a]) ? -1 : mean[a]) - (Number.isNaN(mean[b]) ? -1 : mean[b]),
    }[key];
    const sign = descending ? -1 : 1;
    return entries.sort((a, b) => sign * by(a, b) || a - b);
  }

  let mean = null;
  onmessage = (event) => {
    const asked = event.data;
    if (asked.load) {
      index = load(asked.load);
      mean = null;
      prefixes = null;
      postMessage({ id: asked.id, count: index.count });
      return;
    }
    if (asked.differences) mean = scores(asked.differences, asked.transparent);
    if (asked.forget) mean = null;
    if (asked.query) {
      const { needle, key, descending } = asked.query;
      const entries = sorted(search(needle), key === 'de00' && !mean ? 'archive' : key, descending, mean);
      postMessage({ id: asked.id, entries }, [entries.buffer]);
      return;
    }
    if (asked.details) {
      const names = new TextDecoder();
      const details = Array.from(asked.details, (e) => ({
        entry: e, offset: index.offsets[e], size: index.sizes[e], kind: index.kinds[e],
        name: names.decode(index.names.subarray(index.nameStart[e], index.nameStart[e + 1])),
        de00: mean && !Number.isNaN(mean[e]) ? mean[e] : null,
      }));
      postMessage({ id: asked.id, details });
      return;
    }
    postMessage({ id: asked.id });
  };
}

let worker = null;
let nextId = 1;
const waiting = new Map();

function ask(message, transfer = []) {
  if (!worker) {
    const url = URL.createObjectURL(new Blob(['(' + indexWorker.toString() + ')()'], { type: 'text/javascript' }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => {
      const resolve = waiting.get(event.data.id);
      waiting.delete(event.data.id);
      if (resolve) resolve(event.data);
    };
  }
  const id = nextId++;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    worker.postMessage(Object.assign({ id }, message), transfer);
  });
}

// Takes the records of page-index (an ArrayBuffer, handed over); the number of lumps.
export async function loadIndex(records) {
  return (await ask({ load: records }, [records])).count;
}

// Each lump's mean dE00 by a report's 256 rows (`differences`, their dE00),
// the transparent index (or -1) left out; with none, forgets them.
export async function scoreLumps(differences, transparent) {
  await ask(differences ? { differences: Float64Array.from(differences), transparent } : { forget: true });
}

// The lumps whose names hold `text` (as the messages show names,
// upper-cased), sorted by `key` (archive, name, size, kind, de00): their
// entries, a Uint32Array.
export async function findLumps(text, key, descending) {
  const needle = new TextEncoder().encode(text.toUpperCase());
  return (await ask({ query: { needle, key, descending } })).entries;
}

// Where each of these entries is, its name, size, kind and mean dE00.
export async function lumpDetails(entries) {
  return (await ask({ details: Array.from(entries) })).details;
}

// The art a user puts back: a folder dropped (its files, from every folder
// within it), several PNG images chosen or dropped, or a .zip of them,
// whose files are read from its central directory as PKWARE's APPNOTE lays
// it out, stored or deflated (the browser's own inflate). Each file comes
// as {name, file}, its name its path within the folder or the .zip.

// Whether this browser hands the page a dropped folder.
export const foldersDropped = typeof DataTransferItem !== 'undefined' && 'webkitGetAsEntry' in DataTransferItem.prototype;

function entriesOf(folder) {
  const reader = folder.createReader();
  const all = [];
  return new Promise((resolve, reject) => {
    const more = () => reader.readEntries((batch) => {
      if (batch.length === 0) {
        resolve(all);
        return;
      }
      all.push(...batch);
      more();
    }, reject);
    more();
  });
}

async function filesUnder(entry, prefix, into) {
  if (entry.isFile) {
    into.push({ name: prefix + entry.name, file: await new Promise((resolve, reject) => entry.file(resolve, reject)) });
    return;
  }
  for (const inner of await entriesOf(entry)) await filesUnder(inner, prefix + entry.name + '/', into);
}

// The files of a drop: a folder's, with their paths below it, or those dropped.
export async function droppedFiles(transfer) {
  const items = [...(transfer.items || [])].filter((item) => item.kind === 'file');
  const entries = foldersDropped ? items.map((item) => item.webkitGetAsEntry()).filter(Boolean) : [];
  if (entries.length === 1 && entries[0].isDirectory) {
    const files = [];
    for (const inner of await entriesOf(entries[0])) await filesUnder(inner, '', files);
    return { folder: entries[0].name, files };
  }
  return { folder: null, files: [...transfer.files].map((file) => ({ name: file.name, file })) };
}

const number = (view, at, size) => (size === 8 ? view.getUint32(at, true) + view.getUint32(at + 4, true) * 2 ** 32
  : size === 4 ? view.getUint32(at, true) : view.getUint16(at, true));

// The files of a .zip, or the fault that stops it: {files} or {fault}.
export async function zipFiles(zip) {
  const tail = Math.min(zip.size, 22 + 65535 + 20);
  const end = new DataView(await zip.slice(zip.size - tail).arrayBuffer());
  let at = -1;
  for (let i = tail - 22; i >= 0; --i) if (end.getUint32(i, true) === 0x06054b50) { at = i; break; }
  if (at < 0) return { fault: 'it holds no .zip end record' };
  let count = number(end, at + 10, 2);
  let size = number(end, at + 12, 4);
  let start = number(end, at + 16, 4);
  if (at >= 20 && end.getUint32(at - 20, true) === 0x07064b50) {
    const record = new DataView(await zip.slice(number(end, at - 12, 8), number(end, at - 12, 8) + 56).arrayBuffer());
    count = number(record, 32, 8);
    size = number(record, 40, 8);
    start = number(record, 48, 8);
  }
  const directory = new DataView(await zip.slice(start, start + size).arrayBuffer());
  const files = [];
  for (let p = 0, n = 0; n < count; ++n) {
    if (p + 46 > directory.byteLength || directory.getUint32(p, true) !== 0x02014b50) return { fault: 'its central directory is cut short' };
    const flags = number(directory, p + 8, 2);
    const method = number(directory, p + 10, 2);
    let packed = number(directory, p + 20, 4);
    let unpacked = number(directory, p + 24, 4);
    let offset = number(directory, p + 42, 4);
    const nameLength = number(directory, p + 28, 2);
    const extraLength = number(directory, p + 30, 2);
    const name = new TextDecoder(flags & 0x800 ? 'utf-8' : 'latin1').decode(new Uint8Array(directory.buffer, p + 46, nameLength));
    // ZIP64's extra field holds what did not fit, in this order.
    for (let e = p + 46 + nameLength; e + 4 <= p + 46 + nameLength + extraLength;) {
      const id = number(directory, e, 2);
      const length = number(directory, e + 2, 2);
      if (id === 1) {
        let f = e + 4;
        if (unpacked === 0xFFFFFFFF) { unpacked = number(directory, f, 8); f += 8; }
        if (packed === 0xFFFFFFFF) { packed = number(directory, f, 8); f += 8; }
        if (offset === 0xFFFFFFFF) offset = number(directory, f, 8);
      }
      e += 4 + length;
    }
    p += 46 + nameLength + extraLength + number(directory, p + 32, 2);
    if (name.endsWith('/')) continue;
    if (flags & 1) return { fault: name + ' is encrypted' };
    if (method !== 0 && method !== 8) return { fault: name + ' is packed by a method other than stored or deflated' };
    const local = new DataView(await zip.slice(offset, offset + 30).arrayBuffer());
    if (local.getUint32(0, true) !== 0x04034b50) return { fault: name + '\'s local header is not where the directory says' };
    const data = offset + 30 + number(local, 26, 2) + number(local, 28, 2);
    let blob = zip.slice(data, data + packed);
    if (method === 8) blob = await new Response(blob.stream().pipeThrough(new DecompressionStream('deflate-raw'))).blob();
    if (blob.size !== unpacked) return { fault: name + ' is not the size the directory says' };
    files.push({ name, file: new File([blob], name.slice(name.lastIndexOf('/') + 1)) });
  }
  return { files };
}

// The files the user chose, under the names zukpal is given them.

// The largest archive the page takes: it holds the archive in memory, in
// the worker, and the module counts its bytes in 32 bits.
export const largestArchive = 2 ** 31;

// The chosen File (or the archive an insert wrote), and the new palette as
// chosen: a File, or the pasted colours; the archive refused as too large.
export const chosen = { archive: null, palette: null, refused: null };

// Why the page takes no archive, when it refused the one chosen.
export function refusal() {
  const file = chosen.refused;
  return 'ERROR: ' + file.name + ' is ' + file.size.toLocaleString('en') + ' bytes: the page holds an archive of at most ' +
    largestArchive.toLocaleString('en') + ' bytes (2 GiB) in memory; remap this one with zukpal on the command line';
}

// The two files' names, either of them perhaps not chosen yet. Two files of
// one name get the palette into a folder.
export function fileNames(palette) {
  const archive = chosen.archive ? chosen.archive.name : null;
  let name = palette ? palette.name : null;
  if (name !== null && name === archive) name = 'palette/' + name;
  return { archive, palette: name };
}

// The files to mount for a run: the archive and `palette`, by their names.
export function mounted(palette) {
  const names = fileNames(palette);
  const files = {};
  if (names.archive) files[names.archive] = chosen.archive;
  if (names.palette) files[names.palette] = palette;
  return files;
}

// A file dropped on an element goes to use(file).
export function takeDrops(element, use) {
  takeFiles(element, (transfer) => use(transfer.files[0]));
}

// What is dropped on an element, whole, goes to use(dataTransfer): several
// files, or a folder.
export function takeFiles(element, use) {
  element.addEventListener('dragover', (event) => {
    event.preventDefault();
    element.classList.add('over');
  });
  element.addEventListener('dragleave', () => element.classList.remove('over'));
  element.addEventListener('drop', (event) => {
    event.preventDefault();
    element.classList.remove('over');
    use(event.dataTransfer);
  });
}

// The files the user chose, under the names zukpal is given them.

// The chosen File (or the archive an insert wrote), and the new palette as
// chosen: a File, or the pasted colours.
export const chosen = { archive: null, palette: null };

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
  element.addEventListener('dragover', (event) => {
    event.preventDefault();
    element.classList.add('over');
  });
  element.addEventListener('dragleave', () => element.classList.remove('over'));
  element.addEventListener('drop', (event) => {
    event.preventDefault();
    element.classList.remove('over');
    use(event.dataTransfer.files[0]);
  });
}

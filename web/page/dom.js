// The page's elements by id, and what it says to a screen reader.

export const $ = (id) => document.getElementById(id);

// The end of a step, said politely.
export function announce(text) {
  $('announce').textContent = text;
}

// An error, said at once.
export function alarm(text) {
  $('alarm').textContent = text;
}

// A 16 x 16 grid of cells, one for each palette entry, that one Tab
// reaches: the arrow keys, Home and End move within it; Enter, Space and a
// click act on a cell; pointing at one (or focusing it) tells `onPoint`.
import { $ } from './dom.js';

export function buildGrid(id, onKey, label, onPoint = () => {}) {
  const grid = $(id);
  const cells = [];
  for (let row = 0; row < 16; ++row) {
    const line = document.createElement('div');
    line.setAttribute('role', 'row');
    for (let column = 0; column < 16; ++column) {
      const cell = document.createElement('div');
      const index = row * 16 + column;
      cell.setAttribute('role', 'gridcell');
      cell.tabIndex = index === 0 ? 0 : -1;
      cell.dataset.index = String(index);
      cell.setAttribute('aria-label', label(index));
      line.append(cell);
      cells.push(cell);
    }
    grid.append(line);
  }
  grid.addEventListener('keydown', (event) => {
    const index = Number(event.target.dataset.index);
    if (Number.isNaN(index)) return;
    const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16, ArrowDown: 16 };
    let to = null;
    if (event.key in moves) to = index + moves[event.key];
    if (event.key === 'Home') to = event.ctrlKey ? 0 : index - (index % 16);
    if (event.key === 'End') to = event.ctrlKey ? 255 : index - (index % 16) + 15;
    if (to !== null) {
      event.preventDefault();
      if (to >= 0 && to < 256) moveFocus(cells, to);
      return;
    }
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onKey(index, event);
    }
  });
  grid.addEventListener('click', (event) => {
    const cell = event.target.closest('[role="gridcell"]');
    if (!cell) return;
    moveFocus(cells, Number(cell.dataset.index));
    onKey(Number(cell.dataset.index), event);
  });
  grid.addEventListener('focusin', (event) => onPoint(Number(event.target.dataset.index)));
  grid.addEventListener('mouseover', (event) => {
    const cell = event.target.closest('[role="gridcell"]');
    if (cell) onPoint(Number(cell.dataset.index));
  });
  return cells;
}

export function moveFocus(cells, to) {
  for (const cell of cells) if (cell.tabIndex === 0) cell.tabIndex = -1;
  cells[to].tabIndex = 0;
  cells[to].focus();
}

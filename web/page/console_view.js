// What zukpal said: its lines, the count of those left out, and every
// error, marked and scrolled into view; and the command line of the last
// run, for the user to copy.
import { $, alarm } from './dom.js';
import { shellLine } from './words.js';

// zukpal's lines, as the worker answers them.
export const note = (lines) => ({ console: { lines, omitted: 0, errors: [] } });

let consoleShown = '';

// Lines that name the page's own output devices, or the folder that a .zip
// is made of, are left out.
export function showConsole(answer, failed) {
  const box = $('console');
  const lines = answer.console.lines.filter((line) => !line.startsWith('wrote /out/') && !/^wrote \/tmp\/zip-\d+\//.test(line));
  // The same lines again (a refresh that changed nothing zukpal says) are left as they are.
  const shown = JSON.stringify([lines, answer.console.omitted, answer.console.errors, failed]);
  if (shown === consoleShown) return;
  consoleShown = shown;
  const omitted = answer.console.omitted;
  $('console-omitted').textContent = omitted > 0 ? omitted.toLocaleString('en') + ' earlier lines left out; the last ' +
    lines.length.toLocaleString('en') + ' follow.' : '';
  $('console-omitted').hidden = omitted === 0;
  box.replaceChildren();
  let lastError = null;
  lines.forEach((line, i) => {
    if (i > 0) box.append('\n');
    if (!line.startsWith('ERROR: ')) {
      box.append(line);
      return;
    }
    lastError = document.createElement('strong');
    lastError.className = 'error';
    lastError.textContent = line;
    box.append(lastError);
  });
  // An error the kept lines no longer hold is shown under them.
  const unseen = answer.console.errors.filter((error) => !lines.includes(error));
  $('console-errors').textContent = unseen.join('\n');
  $('console-errors').hidden = unseen.length === 0;
  box.classList.toggle('failed', failed);
  box.scrollTop = box.scrollHeight;
  if (failed) {
    const error = unseen.length > 0 ? $('console-errors') : lastError;
    if (error) error.scrollIntoView({ block: 'nearest' });
    alarm(answer.console.errors[answer.console.errors.length - 1] || lines[lines.length - 1] || 'zukpal failed');
  }
}

// The command line that did what the page shows; `shown` gives a word that
// is no string its text.
export function showCommand(words, shown) {
  $('command').textContent = shellLine(['zukpal', ...words], shown);
  $('command-box').hidden = false;
}

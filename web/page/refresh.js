// Keeping what the page shows current. A change asks for the steps it
// touches; they run one by one, in the order of `steps` (what the user
// looks at first, the downloads last), and a step whose inputs changed
// while it ran runs again, its stale answer dropped. The body's data
// attributes say how far it got: `generation` the newest change, `finished`
// the newest one all of whose steps have run, `state` loading, busy, ready,
// failed or remapped.
import { $ } from './dom.js';
import { showConsole } from './console_view.js';
import { workerStarted } from './worker_link.js';

const steps = ['index', 'lumps', 'report', 'preview', 'scores', 'palette'];
const versions = { index: 0, lumps: 0, palette: 0, report: 0, preview: 0, scores: 0 };
const dirty = new Set();
let generation = 0;
let running = false;
let stepOf = null;  // name -> async function (current), which runs the step

// The steps that failed as they last ran; whether a file is being written;
// what runs after every change (the settings saved).
export const activity = { failed: new Set(), writing: false, afterChange: () => {} };

export function setSteps(functions) {
  stepOf = functions;
}

export function changed(...names) {
  // A file that failed to be written is no longer the last word.
  activity.failed.delete('write');
  for (const name of names) {
    versions[name]++;
    dirty.add(name);
  }
  document.body.dataset.generation = String(++generation);
  activity.afterChange();
  if (workerStarted()) run();
}

// A step that a step's answer makes stale, run again within the same change.
export function alsoStale(name) {
  versions[name]++;
  dirty.add(name);
}

let typingTimer = 0;
export function changedSoon(...names) {
  clearTimeout(typingTimer);
  typingTimer = setTimeout(() => changed(...names), 250);
}

async function run() {
  if (running) return;
  running = true;
  settle();
  while (dirty.size > 0) {
    const name = steps.find((step) => dirty.has(step));
    dirty.delete(name);
    const version = versions[name];
    const current = () => version === versions[name];
    await stepOf[name](current);
    if (current()) showSaid();
  }
  running = false;
  document.body.dataset.finished = String(generation);
  settle();
}

export function settle() {
  const state = activity.writing || running ? 'busy' : activity.failed.size > 0 ? 'failed'
    : document.body.dataset.remapped ? 'remapped' : 'ready';
  document.body.dataset.state = state;
  if (state !== 'busy') $('progress-box').hidden = true;
}

// How far a run has got, once it has taken long enough to be worth showing;
// a bar that moves on its own when the run does not say.
export function showProgress(label) {
  return (progress) => {
    if (!running && !activity.writing) return;
    $('progress-box').hidden = false;
    if (progress.total > 0) {
      $('progress-label').textContent = label + ' ' + Math.floor((100 * progress.done) / progress.total) + '%';
      $('progress').value = progress.done / progress.total;
    } else {
      $('progress-label').textContent = label;
      $('progress').removeAttribute('value');
    }
  };
}

// What the console shows after a refresh: what each step that failed said,
// in the steps' order; when none failed, what the others had to say (the
// new palette's lines, what to choose next).
const said = new Map();  // step -> its answer

export function stepSaid(name, answer) {
  if (answer) said.set(name, answer);
  else said.delete(name);
}

// Marks the end of a step that failed.
export function stepFailed(name, answer) {
  activity.failed.add(name);
  stepSaid(name, answer);
}

// A step begins: nothing it said before stands.
export function stepBegins(name) {
  activity.failed.delete(name);
  said.delete(name);
}

function showSaid() {
  const order = ['index', 'lumps', 'palette', 'report', 'preview'];
  const failed = order.filter((step) => activity.failed.has(step) && said.has(step));
  // A fault of the archive that two steps met is shown once, as the later said it.
  const lastError = (step) => said.get(step).console.errors.slice(-1)[0];
  const faults = failed.filter((step, i) => !failed.slice(i + 1).some((later) => lastError(later) === lastError(step)));
  const shown = (faults.length > 0 ? faults : order.filter((step) => said.has(step))).map((step) => said.get(step));
  if (shown.length === 0) return;
  showConsole({ console: {
    lines: shown.flatMap((answer) => answer.console.lines),
    omitted: shown.reduce((sum, answer) => sum + answer.console.omitted, 0),
    errors: shown.flatMap((answer) => answer.console.errors),
  } }, failed.length > 0);
}

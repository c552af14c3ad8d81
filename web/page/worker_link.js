// The page's link to zukpal, which runs in a Web Worker (zukpal-worker.js),
// so that the page never freezes on a large archive.

let worker = null;
let nextId = 1;
const pending = new Map();  // id -> {resolve, onProgress, parts: {path: [Blob]}}
let held = () => [];  // the files the page still uses

// A progress bar shows for a run that takes longer than this, in milliseconds.
const quickRun = 300;

export function startWorker() {
  return new Promise((resolve, reject) => {
    try {
      // zukpal-worker.js, loaded by the page, holds the worker's code as a
      // function; a blob of its text starts from a page on the disk too.
      const code = new Blob(['(' + globalThis.zukpalWorker.toString() + ')()'], { type: 'text/javascript' });
      const url = URL.createObjectURL(code);
      worker = new Worker(url);
      URL.revokeObjectURL(url);
    } catch (error) {
      reject(error);
      return;
    }
    worker.onerror = (event) => reject(new Error(event.message || 'the worker did not start'));
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.ready) {
        resolve();
        return;
      }
      const waiting = pending.get(message.id);
      if (!waiting) return;
      if (message.progress) {
        waiting.progress(message.progress);
        return;
      }
      // A part of an output, made a part of its Blob as the run goes on.
      if (message.part) {
        const { path, bytes } = message.part;
        (waiting.parts[path] = waiting.parts[path] || []).push(new Blob([bytes]));
        worker.postMessage({ spare: bytes }, [bytes]);
        return;
      }
      pending.delete(message.id);
      waiting.resolve(message);
    };
  });
}

export function workerStarted() {
  return worker !== null;
}

// A key for each file handed to the worker, which keeps the files it has
// read by their keys as long as the page holds them: a file the user chose
// is read from the disk once.
const fileKeys = new WeakMap();
let nextKey = 1;
export function keyOf(file) {
  if (!fileKeys.has(file)) fileKeys.set(file, nextKey++);
  return fileKeys.get(file);
}

// `files` gives the files the page still uses; the worker lets the others go.
export function holdFiles(files) {
  held = files;
}

// Runs one command line in the worker: {status, console, outputs}, each
// output a Blob ('blob') or an ArrayBuffer ('bytes'). A worker whose module
// stopped (out of memory) is replaced by a new one. `onProgress` hears how
// far a run that takes longer than `quickRun` has got: {done, total}, with
// a total of 0 when the run does not say.
export async function zukpal(request, onProgress = () => {}) {
  const id = nextId++;
  request.keys = {};
  for (const [name, file] of Object.entries(request.files || {})) request.keys[name] = keyOf(file);
  request.hold = held().filter((file) => file).map(keyOf);
  const started = performance.now();
  let heard = false;
  const progress = (shown) => {
    if (performance.now() - started < quickRun) return;
    heard = true;
    onProgress(shown);
  };
  const slow = setTimeout(() => { if (!heard) onProgress({ done: 0, total: 0 }); }, quickRun);
  const waiting = { progress, parts: {} };
  const answer = await new Promise((resolve) => {
    waiting.resolve = resolve;
    pending.set(id, waiting);
    worker.postMessage(Object.assign({ id }, request));
  });
  clearTimeout(slow);
  for (const [path, kind] of Object.entries(request.outputs || {})) {
    if (kind !== 'blob' || !(path in answer.outputs)) continue;
    const last = answer.outputs[path];
    answer.outputs[path] = new Blob([...(waiting.parts[path] || []), new Uint8Array(last, 0, answer.sizes[path])]);
    if (last.byteLength > 0 && !answer.broken) worker.postMessage({ spare: last }, [last]);
  }
  if (answer.broken) {
    worker.terminate();
    await startWorker();
  }
  return answer;
}

// Asks the worker to make an output of `bytes` ready while the page waits
// on the user: the remap that follows takes memory that is there already.
export function warmOutputs(bytes) {
  worker.postMessage({ warm: bytes });
}

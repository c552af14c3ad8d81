// The page's link to zukpal, which runs in a Web Worker (zukpal-worker.js),
// so that the page never freezes on a large archive.

let worker = null;
let nextId = 1;
const pending = new Map();  // id -> {resolve, onProgress}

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
        if (waiting.onProgress) waiting.onProgress(message.progress);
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
// read by their keys: a file the user chose is read from the disk once.
const fileKeys = new WeakMap();
let nextKey = 1;
function keyOf(file) {
  if (!fileKeys.has(file)) fileKeys.set(file, nextKey++);
  return fileKeys.get(file);
}

// Runs one command line in the worker: {status, console, outputs}. A worker
// whose module stopped (out of memory) is replaced by a new one.
export async function zukpal(request, onProgress) {
  const id = nextId++;
  request.keys = {};
  for (const [name, file] of Object.entries(request.files || {})) request.keys[name] = keyOf(file);
  const answer = await new Promise((resolve) => {
    pending.set(id, { resolve, onProgress });
    worker.postMessage(Object.assign({ id }, request));
  });
  if (answer.broken) {
    worker.terminate();
    await startWorker();
  }
  return answer;
}

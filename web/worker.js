// zukpal in a Web Worker: linked in front of the module, so that the page's
// requests run zukpal's own command lines, the page never waits on them, and
// no file leaves the browser.
//
// A request from the page:
//   {id, files: {NAME: Blob}, argv: [...], outputs: [PATH...], watch: NAME, total: BYTES}
// The files are mounted in /in (read from the user's disk as needed, never
// copied), the working folder; each output is a device under /out whose
// bytes are streamed into a Blob as zukpal writes them. The answer:
//   {id, status, console: [LINE...], outputs: {PATH: Blob}, milliseconds}
// and on the way, when `total` is large, {id, progress: {done, total}}, of
// the bytes read from `watch` and written to the outputs.
'use strict';

Module.noInitialRun = true;
var zukLines = [];
Module.print = function (line) { zukLines.push(line); };
Module.printErr = Module.print;

var zukWaiting = [];
var zukReady = false;
Module.onRuntimeInitialized = function () {
  FS.mkdir('/in');
  FS.mkdir('/out');
  zukReady = true;
  postMessage({ ready: true });
  while (zukWaiting.length) zukRun(zukWaiting.shift());
};

self.onmessage = function (event) {
  if (zukReady) zukRun(event.data); else zukWaiting.push(event.data);
};

// Progress is worth showing above this size, every step of it.
var zukProgressFrom = 4 * 1024 * 1024;
var zukProgressStep = 1024 * 1024;
var zukNextDevice = 0;

function zukProgress(id, total) {
  var shown = 0;
  return function (done) {
    if (total < zukProgressFrom || done - shown < zukProgressStep) return;
    shown = done;
    postMessage({ id: id, progress: { done: done, total: total } });
  };
}

// The user's files, mounted again for each request (a mount is only a list
// of names). Each is read in slices of zukReadAhead bytes, of which zukpal's
// reads of 256 KiB take their part: every synchronous read of a file costs
// something of its own, and a 64 MiB archive read 256 KiB at a time took
// twice as long. Reads of `watch` report their progress.
var zukReadAhead = 8 * 1024 * 1024;

function zukSliceReader(node, progress) {
  var slice = null;
  var sliceStart = 0;
  return function (stream, buffer, offset, length, position) {
    var file = node.contents;
    if (position >= file.size) return 0;
    var end = Math.min(position + length, file.size);
    if (!slice || position < sliceStart || end > sliceStart + slice.length) {
      sliceStart = position;
      var sliceEnd = Math.min(file.size, position + Math.max(length, zukReadAhead));
      slice = new Uint8Array(WORKERFS.reader.readAsArrayBuffer(file.slice(position, sliceEnd)));
    }
    buffer.set(slice.subarray(position - sliceStart, end - sliceStart), offset);
    if (progress) progress(end);
    return end - position;
  };
}

function zukMount(request, progress) {
  if (FS.isMountpoint(FS.lookupPath('/in', { follow_mount: false }).node)) {
    FS.chdir('/');
    FS.unmount('/in');
  }
  var names = Object.keys(request.files || {});
  FS.mount(WORKERFS, { blobs: names.map(function (name) { return { name: name, data: request.files[name] }; }) }, '/in');
  FS.chdir('/in');
  names.forEach(function (name) {
    var node = FS.lookupPath('/in/' + name).node;
    node.stream_ops = Object.assign({}, WORKERFS.stream_ops, {
      read: zukSliceReader(node, name === request.watch ? progress : null)
    });
  });
}

// A device that keeps what is written to it, in order.
function zukOutput(path, chunks, progress) {
  if (FS.analyzePath(path).exists) FS.unlink(path);
  var device = FS.makedev(64, zukNextDevice++);
  var written = 0;
  FS.registerDevice(device, {
    open: function () {},
    close: function () {},
    read: function () { return 0; },
    write: function (stream, buffer, offset, length) {
      chunks.push(buffer.slice(offset, offset + length));
      written += length;
      progress(written);
      return length;
    },
    llseek: function (stream, offset) { return offset; }
  });
  FS.mkdev(path, 438 /* 0666 */, device);
}

function zukRun(request) {
  var total = request.total || 0;
  var progress = zukProgress(request.id, total);
  var answer = { id: request.id, console: [], outputs: {} };
  try {
    zukMount(request, progress);
    var chunks = {};
    (request.outputs || []).forEach(function (path) {
      chunks[path] = [];
      zukOutput(path, chunks[path], progress);
    });
    zukLines = [];
    var started = performance.now();
    var status = callMain(request.argv);
    _fflush(0);
    answer.milliseconds = performance.now() - started;
    answer.status = status & 255;
    answer.console = zukLines;
    (request.outputs || []).forEach(function (path) {
      if (chunks[path].length) answer.outputs[path] = new Blob(chunks[path]);
    });
  } catch (error) {
    answer.status = 255;
    answer.console = zukLines.concat(['ERROR: ' + error + (error.errno ? ' (errno ' + error.errno + ')' : '')]);
  }
  postMessage(answer);
}

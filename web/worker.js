// zukpal in a Web Worker: linked in front of the module, so that the page's
// requests run zukpal's own command lines, the page never waits on them, and
// no file leaves the browser.
//
// A request from the page:
//   {id, files: {NAME: Blob}, argv: [...], outputs: [PATH...], watch: NAME, total: BYTES}
// The files are mounted in /in (read from the user's disk as needed, never
// copied), the working folder; each output is a device under /out whose
// bytes are streamed into a Blob as zukpal writes them. The answer:
//   {id, status, console: [LINE...], outputs: {PATH: Blob}}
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
// of names); reads of `watch` report their progress.
function zukMount(request, progress) {
  if (FS.isMountpoint(FS.lookupPath('/in', { follow_mount: false }).node)) {
    FS.chdir('/');
    FS.unmount('/in');
  }
  var blobs = Object.keys(request.files || {}).map(function (name) {
    return { name: name, data: request.files[name] };
  });
  FS.mount(WORKERFS, { blobs: blobs }, '/in');
  FS.chdir('/in');
  if (!request.watch) return;
  var node = FS.lookupPath('/in/' + request.watch).node;
  var read = WORKERFS.stream_ops.read;
  node.stream_ops = Object.assign({}, WORKERFS.stream_ops, {
    read: function (stream, buffer, offset, length, position) {
      var got = read(stream, buffer, offset, length, position);
      progress(position + got);
      return got;
    }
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
    var status = callMain(request.argv);
    _fflush(0);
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

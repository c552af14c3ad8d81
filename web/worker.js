// zukpal in a Web Worker: linked in front of the module, so that the page's
// requests run zukpal's own command lines (and the page's own commands, on
// the same code: web/page_commands), the page never waits on them, and no
// file leaves the browser.
//
// A request from the page:
//   {id, files: {NAME: Blob}, keys: {NAME: KEY}, argv: [WORD...],
//    outputs: {PATH: 'blob' | 'bytes'}, watch: NAME, total: BYTES}
// A word is a string, or {bytes: 'hex digits'} for one given byte for byte
// (a lump's name in any encoding). The files are mounted in /in (read from
// the user's disk as needed; those with a key kept, see zukKeep), the
// working folder; each
// output is a device under /out that keeps what zukpal writes to it. The
// answer:
//   {id, status, console: {lines: [LINE...], omitted: N, errors: [LINE...]},
//    outputs: {PATH: Blob | ArrayBuffer}, milliseconds, readMilliseconds, broken}
// with the console's last lines (the count of those left out before them,
// and every ERROR: line, shown or not), and each output as a Blob for a
// download or as bytes, handed over. On the way, when `total` is large,
// {id, progress: {done, total}}, of the bytes read from `watch` and written
// to the outputs. `milliseconds` is the run's time, `readMilliseconds` the
// part of it spent waiting on the browser's reads of the files. `broken`
// says the module stopped (out of memory): the page starts a new worker.
'use strict';

Module.noInitialRun = true;
var zukReady = false;
var zukWaiting = [];
var zukConsole = null;

Module.onRuntimeInitialized = function () {
  FS.mkdir('/in');
  FS.mkdir('/out');
  zukCaptureConsole();
  zukReady = true;
  postMessage({ ready: true });
  while (zukWaiting.length) zukRun(zukWaiting.shift());
};

self.onmessage = function (event) {
  if (zukReady) zukRun(event.data); else zukWaiting.push(event.data);
};

// ---- the console ---------------------------------------------------------

// The most lines of a run kept for the page. A remap of an archive of
// millions of lumps prints a line for each: only the last ones are kept, as
// bytes, and only they are decoded.
var zukConsoleLines = 500;
var zukErrorsKept = 20;
var zukErrorStart = [69, 82, 82, 79, 82, 58, 32];  // "ERROR: "

function zukNewConsole() {
  // match: how much of "ERROR: " the current line has begun with, or -1
  // when it is no error; error: the pieces of an ERROR: line so far.
  return { chunks: [], kept: 0, lines: 0, errors: [], match: 0, error: null };
}

function zukErrorEnds(c) {
  var size = 0;
  c.error.forEach(function (piece) { size += piece.length; });
  var line = new Uint8Array(Math.min(size, 4096));
  var at = 0;
  c.error.forEach(function (piece) {
    line.set(piece.subarray(0, line.length - at), at);
    at = Math.min(line.length, at + piece.length);
  });
  if (c.errors.length < zukErrorsKept) c.errors.push(new TextDecoder().decode(line));
  c.error = null;
}

// Takes what zukpal wrote: counts its lines, notes each ERROR: line (which
// may come in several writes), and keeps enough of the last bytes to hold
// the last zukConsoleLines lines.
function zukConsoleWrite(bytes) {
  var c = zukConsole;
  var newlines = 0;
  var from = c.error ? 0 : -1;
  for (var i = 0; i < bytes.length; ++i) {
    var b = bytes[i];
    if (b === 10) {
      ++newlines;
      if (c.error) {
        c.error.push(bytes.slice(from, i));
        zukErrorEnds(c);
        from = -1;
      }
      c.match = 0;
    } else if (c.match >= 0) {
      if (b !== zukErrorStart[c.match]) {
        c.match = -1;
      } else if (++c.match === zukErrorStart.length) {
        c.match = -1;
        c.error = [Uint8Array.from(zukErrorStart)];
        from = i + 1;
      }
    }
  }
  if (c.error && from >= 0) c.error.push(bytes.slice(from));
  c.chunks.push({ bytes: bytes, newlines: newlines });
  c.kept += newlines;
  c.lines += newlines;
  while (c.chunks.length > 1 && c.kept - c.chunks[0].newlines > zukConsoleLines) c.kept -= c.chunks.shift().newlines;
}

function zukConsoleAnswer() {
  var c = zukConsole;
  if (c.error) zukErrorEnds(c);  // a last line without its end
  var size = 0;
  c.chunks.forEach(function (chunk) { size += chunk.bytes.length; });
  var all = new Uint8Array(size);
  var at = 0;
  c.chunks.forEach(function (chunk) { all.set(chunk.bytes, at); at += chunk.bytes.length; });
  var lines = new TextDecoder().decode(all).split('\n');
  var total = c.lines;
  if (lines[lines.length - 1] === '') lines.pop(); else ++total;  // a last line without its end
  lines = lines.slice(-zukConsoleLines);
  return { lines: lines, omitted: total - lines.length, errors: c.errors };
}

// Standard output and standard error go to the console above, each write
// whole: they are no terminal, so that the C library buffers them fully.
function zukCaptureConsole() {
  var ops = {
    write: function (stream, buffer, offset, length) {
      zukConsoleWrite(buffer.slice(offset, offset + length));
      return length;
    },
    read: function () { return 0; },
    llseek: function () { throw new FS.ErrnoError(70); }
  };
  [1, 2].forEach(function (fd) {
    var stream = FS.getStream(fd);
    stream.stream_ops = ops;
    stream.tty = undefined;
  });
}

// ---- the user's files ----------------------------------------------------

// Progress is worth showing above this size, every step of it.
var zukProgressFrom = 4 * 1024 * 1024;
var zukProgressStep = 1024 * 1024;

function zukProgress(id, total) {
  var shown = 0;
  return function (done) {
    if (total < zukProgressFrom || done - shown < zukProgressStep) return;
    shown = done;
    postMessage({ id: id, progress: { done: done, total: total } });
  };
}

// The user's files, mounted again for each request (a mount is only a list
// of names). Each is read in slices, of which zukpal's reads of 256 KiB take
// their part: every synchronous read of a file costs something of its own.
// A slice is twice the one before, from 256 KiB up to 64 MiB, so that a
// look at an archive's first lumps reads little, and a pass over it reads
// most of it 64 MiB at a time. Reads of `watch` report their progress.
//
// A file the page gives a key (one for each file the user chose) is kept
// in memory as far as it has been read, so that the next run on it (a
// change of an option, a remap) reads nothing again: the files of at most
// zukKeptBytes in all, the oldest let go first. A larger file is read again
// for each run.
var zukFirstSlice = 256 * 1024;
var zukLargestSlice = 64 * 1024 * 1024;
var zukKeptBytes = 256 * 1024 * 1024;
var zukKept = new Map();  // key -> {bytes, filled}: the first `filled` bytes are the file's
var zukReading = 0;  // milliseconds the run spent waiting on the browser's reads

function zukKeep(key, file) {
  if (key === undefined || file.size > zukKeptBytes) return null;
  var kept = zukKept.get(key);
  if (kept) {
    zukKept.delete(key);  // the newest again
  } else {
    var held = file.size;
    zukKept.forEach(function (other) { held += other.bytes.length; });
    for (var oldest of zukKept.keys()) {
      if (held <= zukKeptBytes) break;
      held -= zukKept.get(oldest).bytes.length;
      zukKept.delete(oldest);
    }
    kept = { bytes: new Uint8Array(file.size), filled: 0 };
  }
  zukKept.set(key, kept);
  return kept;
}

function zukSliceReader(node, kept, progress) {
  var slice = null;
  var sliceStart = 0;
  var next = zukFirstSlice;
  return function (stream, buffer, offset, length, position) {
    var file = node.contents;
    if (position >= file.size) return 0;
    var end = Math.min(position + length, file.size);
    if (kept && end <= kept.filled) {
      buffer.set(kept.bytes.subarray(position, end), offset);
      if (progress) progress(end);
      return end - position;
    }
    if (!slice || position < sliceStart || end > sliceStart + slice.length) {
      next = slice && position === sliceStart + slice.length ? Math.min(2 * next, zukLargestSlice) : zukFirstSlice;
      slice = null;
      sliceStart = position;
      var sliceEnd = Math.min(file.size, position + Math.max(length, next));
      var started = performance.now();
      slice = new Uint8Array(new FileReaderSync().readAsArrayBuffer(file.slice(position, sliceEnd)));
      zukReading += performance.now() - started;
      if (kept && sliceStart <= kept.filled && sliceStart + slice.length > kept.filled) {
        kept.bytes.set(slice.subarray(kept.filled - sliceStart), kept.filled);
        kept.filled = sliceStart + slice.length;
      }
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
    var kept = zukKeep((request.keys || {})[name], request.files[name]);
    node.stream_ops = Object.assign({}, WORKERFS.stream_ops, {
      read: zukSliceReader(node, kept, name === request.watch ? progress : null)
    });
  });
}

// ---- the outputs ---------------------------------------------------------

// What the worker holds of the outputs: none once each run has answered.
var zukHeld = { devices: 0, bytes: 0 };
self.zukHeld = function () { return { devices: zukHeld.devices, bytes: zukHeld.bytes }; };

// A device at `path` that keeps what is written to it, in order.
function zukOutput(path, minor, progress) {
  if (FS.analyzePath(path).exists) FS.unlink(path);
  var output = { path: path, device: FS.makedev(64, minor), chunks: [], size: 0 };
  FS.registerDevice(output.device, {
    open: function () {},
    close: function () {},
    read: function () { return 0; },
    write: function (stream, buffer, offset, length) {
      output.chunks.push(buffer.slice(offset, offset + length));
      output.size += length;
      zukHeld.bytes += length;
      progress(output.size);
      return length;
    },
    llseek: function (stream, offset) { return offset; }
  });
  FS.mkdev(path, 438 /* 0666 */, output.device);
  ++zukHeld.devices;
  return output;
}

// The output's bytes as one buffer.
function zukBytes(output) {
  var bytes = new Uint8Array(output.size);
  var at = 0;
  output.chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
  return bytes.buffer;
}

// Forgets the output: its device, its name, its bytes.
function zukRelease(output) {
  delete FS.devices[output.device];
  if (FS.analyzePath(output.path).exists) FS.unlink(output.path);
  zukHeld.bytes -= output.size;
  --zukHeld.devices;
  output.chunks = [];
}

// ---- a run ---------------------------------------------------------------

// main(argc, argv) with the words as given: strings as UTF-8, {bytes} as they are.
function zukMain(words) {
  var encoder = new TextEncoder();
  var taken = [];
  var put = function (bytes) {
    var at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    taken.push(at);
    return at;
  };
  var pointers = ['zukpal'].concat(words).map(function (word) {
    if (typeof word === 'string') return put(encoder.encode(word));
    var bytes = new Uint8Array(word.bytes.length / 2);
    for (var i = 0; i < bytes.length; ++i) bytes[i] = parseInt(word.bytes.substr(2 * i, 2), 16);
    return put(bytes);
  });
  var argv = _malloc(4 * (pointers.length + 1));
  taken.push(argv);
  pointers.push(0);
  HEAP32.set(pointers, argv >> 2);
  try {
    return _main(pointers.length - 1, argv);
  } catch (error) {
    if (error instanceof ExitStatus) return error.status;
    throw error;
  } finally {
    _fflush(0);
    taken.forEach(function (at) { _free(at); });
  }
}

function zukRun(request) {
  var progress = zukProgress(request.id, request.total || 0);
  var answer = { id: request.id, outputs: {} };
  var transfer = [];
  var outputs = [];
  zukConsole = zukNewConsole();
  try {
    zukMount(request, progress);
    Object.keys(request.outputs || {}).forEach(function (path, minor) {
      outputs.push(zukOutput(path, minor, progress));
    });
    var started = performance.now();
    zukReading = 0;
    answer.status = zukMain(request.argv) & 255;
    answer.milliseconds = performance.now() - started;
    answer.readMilliseconds = zukReading;
    outputs.forEach(function (output) {
      if (output.size === 0 && answer.status !== 0) return;
      if (request.outputs[output.path] === 'bytes') {
        answer.outputs[output.path] = zukBytes(output);
        transfer.push(answer.outputs[output.path]);
      } else {
        answer.outputs[output.path] = new Blob(output.chunks);
      }
    });
  } catch (error) {
    answer.status = 255;
    answer.broken = ABORT;
    zukConsoleWrite(new TextEncoder().encode((zukConsole.match === 0 ? '' : '\n') + 'ERROR: ' + error + (error.errno ? ' (errno ' + error.errno + ')' : '') + '\n'));
  }
  outputs.forEach(zukRelease);
  answer.console = zukConsoleAnswer();
  zukConsole = null;
  postMessage(answer, transfer);
}

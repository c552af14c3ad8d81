// zukpal in a Web Worker: linked in front of the module, so that the page's
// requests run zukpal's own command lines (and the page's own commands, on
// the same code: web/page_commands), the page never waits on them, and no
// file leaves the browser.
//
// A request from the page:
//   {id, files: {NAME: Blob}, keys: {NAME: KEY}, hold: [KEY...], argv: [WORD...],
//    outputs: {PATH: 'blob' | 'bytes'}, watch: NAME, total: BYTES}
// A word is a string, or {bytes: 'hex digits'} for one given byte for byte
// (a lump's name in any encoding). The files are mounted in /in, the
// working folder. A file with a key is read from the user's disk once and
// kept, as long as the page holds its key (`hold`, see zukKeep); each
// output is a device under /out that keeps what zukpal writes to it. The
// answer:
//   {id, status, console: {lines: [LINE...], omitted: N, errors: [LINE...]},
//    outputs: {PATH: ArrayBuffer}, sizes: {PATH: BYTES}, milliseconds, readMilliseconds, broken}
// with the console's last lines (the count of those left out before them,
// and every ERROR: line, shown or not), and each output's bytes handed over,
// never copied: a 'bytes' output whole, a 'blob' output in parts of
// zukPartBytes, each handed over as soon as it is full,
//   {id, part: {path, bytes: ArrayBuffer}},
// and its last part, the first `sizes[PATH]` bytes of the buffer, with the
// answer; the page makes the Blob of them. On the way, every
// zukProgressEvery milliseconds, {id, progress: {done, total}}, of the
// bytes read from `watch` and written to the outputs. `milliseconds` is the
// run's time, `readMilliseconds` the part of it spent waiting on the
// browser's reads of the files. `broken` says the module stopped (out of
// memory): the page starts a new worker.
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
  if (event.data.spare) {
    zukSpare(event.data.spare);
    return;
  }
  if (event.data.warm) {
    zukWarm(event.data.warm);
    return;
  }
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

// How often the page hears how far a run has got, in milliseconds.
var zukProgressEvery = 50;

function zukProgress(id, total) {
  var shown = performance.now();
  return function (done) {
    if (total === 0) return;
    var now = performance.now();
    if (now - shown < zukProgressEvery) return;
    shown = now;
    postMessage({ id: id, progress: { done: Math.min(done, total), total: total } });
  };
}

// The user's files, mounted again for each request (a mount is only a list
// of names). A file with a key is read once, in slices of zukSliceBytes, in
// order from its start as far as a run needs it, and its slices kept, so
// that the next run on it (a change of an option, a remap) reads nothing
// from the disk again; each slice is the browser's own buffer, never copied
// into another. A file is let go when the page no longer holds its key. A
// file without a key is read again for each run, a slice at a time.
var zukSliceBytes = 64 * 1024 * 1024;
var zukKept = new Map();  // key -> {slices: [Uint8Array], filled}: the first `filled` bytes of the file
var zukReading = 0;  // milliseconds the run spent waiting on the browser's reads

function zukLetGo(hold) {
  var held = new Set(hold || []);
  Array.from(zukKept.keys()).forEach(function (key) { if (!held.has(key)) zukKept.delete(key); });
  var kept = 0;
  zukKept.forEach(function (file) { kept += file.filled; });
  zukSpareParts.length = Math.min(zukSpareParts.length, Math.floor(kept / zukPartBytes));
}

function zukKeep(key) {
  if (key === undefined) return null;
  if (!zukKept.has(key)) zukKept.set(key, { slices: [], filled: 0 });
  return zukKept.get(key);
}

function zukReadSlice(file, from) {
  var started = performance.now();
  var slice = new Uint8Array(new FileReaderSync().readAsArrayBuffer(file.slice(from, Math.min(file.size, from + zukSliceBytes))));
  zukReading += performance.now() - started;
  return slice;
}

function zukSliceReader(node, kept, progress) {
  var slice = null;  // of a file not kept: the slice read last, and where it starts
  var sliceStart = 0;
  return function (stream, buffer, offset, length, position) {
    var file = node.contents;
    if (position >= file.size) return 0;
    var end = Math.min(position + length, file.size);
    var at = position;
    while (at < end) {
      var piece;
      var pieceStart;
      if (kept) {
        while (kept.filled <= at) {
          var read = zukReadSlice(file, kept.filled);
          kept.slices.push(read);
          kept.filled += read.length;
        }
        piece = kept.slices[Math.floor(at / zukSliceBytes)];
        pieceStart = Math.floor(at / zukSliceBytes) * zukSliceBytes;
      } else {
        if (!slice || at < sliceStart || at >= sliceStart + slice.length) {
          slice = zukReadSlice(file, at);
          sliceStart = at;
        }
        piece = slice;
        pieceStart = sliceStart;
      }
      var n = Math.min(end, pieceStart + piece.length) - at;
      buffer.set(piece.subarray(at - pieceStart, at - pieceStart + n), offset + (at - position));
      at += n;
    }
    if (progress) progress(end);
    return end - position;
  };
}

function zukMount(request, progress) {
  if (FS.isMountpoint(FS.lookupPath('/in', { follow_mount: false }).node)) {
    FS.chdir('/');
    FS.unmount('/in');
  }
  zukLetGo(request.hold);
  var names = Object.keys(request.files || {});
  FS.mount(WORKERFS, { blobs: names.map(function (name) { return { name: name, data: request.files[name] }; }) }, '/in');
  FS.chdir('/in');
  names.forEach(function (name) {
    var node = FS.lookupPath('/in/' + name).node;
    var kept = zukKeep((request.keys || {})[name]);
    node.stream_ops = Object.assign({}, WORKERFS.stream_ops, {
      read: zukSliceReader(node, kept, name === request.watch ? progress : null)
    });
  });
}

// ---- the outputs ---------------------------------------------------------

// What the worker holds of the outputs: none once each run has answered.
var zukHeld = { devices: 0, bytes: 0 };
self.zukHeld = function () { return { devices: zukHeld.devices, bytes: zukHeld.bytes }; };

// A 'blob' output is handed to the page in parts of zukPartBytes, each as
// soon as it is full. The page hands each part's buffer back once it has
// made a Blob of it: kept for the next runs, up to the size of the files
// kept, so that a remap after the first writes into memory that is there
// already. The part being filled of a 'bytes' output starts small and
// doubles, so that a small output takes little room.
var zukPartBytes = 16 * 1024 * 1024;
var zukFirstPartBytes = 64 * 1024;
var zukSpareParts = [];

// Made ready while the page waits on the user, for an output of `bytes`
// (a remap's, of the archive held): its parts, each page of them written
// once, so that the remap writes into memory the system has handed over
// already. At most zukWarmBytes, and no more than the files held.
var zukWarmBytes = 256 * 1024 * 1024;

function zukWarm(bytes) {
  var kept = 0;
  zukKept.forEach(function (file) { kept += file.filled; });
  var wanted = Math.min(bytes, kept, zukWarmBytes);
  while (zukSpareParts.length * zukPartBytes < wanted) {
    var part = new Uint8Array(zukPartBytes);
    for (var i = 0; i < part.length; i += 4096) part[i] = 1;
    zukSpareParts.push(part);
  }
}

function zukSpare(buffer) {
  var kept = 0;
  zukKept.forEach(function (file) { kept += file.filled; });
  if (buffer.byteLength === zukPartBytes && (zukSpareParts.length + 1) * zukPartBytes <= kept) {
    zukSpareParts.push(new Uint8Array(buffer));
  }
}

// A device at `path` that keeps what is written to it, in order: in parts,
// the one being filled last.
function zukOutput(request, path, minor, progress) {
  if (FS.analyzePath(path).exists) FS.unlink(path);
  var output = { path: path, device: FS.makedev(64, minor), parts: [], part: null, filled: 0, size: 0 };
  var blob = request.outputs[path] === 'blob';
  var room = function () {
    if (!output.part) {
      output.part = blob && zukSpareParts.length > 0 ? zukSpareParts.pop() : new Uint8Array(blob ? zukPartBytes : zukFirstPartBytes);
    } else if (output.part.length < zukPartBytes) {
      var larger = new Uint8Array(2 * output.part.length);
      larger.set(output.part);
      output.part = larger;
    } else {
      if (blob) {
        postMessage({ id: request.id, part: { path: path, bytes: output.part.buffer } }, [output.part.buffer]);
        zukHeld.bytes -= output.filled;
      } else {
        output.parts.push(output.part);
      }
      output.part = blob && zukSpareParts.length > 0 ? zukSpareParts.pop() : new Uint8Array(zukPartBytes);
      output.filled = 0;
    }
  };
  FS.registerDevice(output.device, {
    open: function () {},
    close: function () {},
    read: function () { return 0; },
    write: function (stream, buffer, offset, length) {
      var done = 0;
      while (done < length) {
        if (!output.part || output.filled === output.part.length) room();
        var n = Math.min(length - done, output.part.length - output.filled);
        output.part.set(buffer.subarray(offset + done, offset + done + n), output.filled);
        output.filled += n;
        done += n;
      }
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

// The last part of a 'blob' output, or the whole of a 'bytes' one, as one buffer.
function zukLastBytes(output, whole) {
  if (!whole) return output.part ? output.part.buffer : new ArrayBuffer(0);
  var parts = output.parts.concat(output.part ? [output.part.subarray(0, output.filled)] : []);
  if (parts.length === 1 && parts[0].length === parts[0].buffer.byteLength) return parts[0].buffer;
  var bytes = new Uint8Array(output.size);
  var at = 0;
  parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
  return bytes.buffer;
}

// Forgets the output: its device, its name, its bytes.
function zukRelease(output) {
  delete FS.devices[output.device];
  if (FS.analyzePath(output.path).exists) FS.unlink(output.path);
  zukHeld.bytes -= output.parts.reduce(function (sum, part) { return sum + part.length; }, 0) + output.filled;
  --zukHeld.devices;
  output.parts = [];
  output.part = null;
  output.filled = 0;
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
  var answer = { id: request.id, outputs: {}, sizes: {} };
  var transfer = [];
  var outputs = [];
  zukConsole = zukNewConsole();
  try {
    zukMount(request, progress);
    Object.keys(request.outputs || {}).forEach(function (path, minor) {
      outputs.push(zukOutput(request, path, minor, progress));
    });
    var started = performance.now();
    zukReading = 0;
    answer.status = zukMain(request.argv) & 255;
    answer.milliseconds = performance.now() - started;
    answer.readMilliseconds = zukReading;
    outputs.forEach(function (output) {
      if (output.size === 0 && answer.status !== 0) return;
      var bytes = zukLastBytes(output, request.outputs[output.path] === 'bytes');
      answer.outputs[output.path] = bytes;
      answer.sizes[output.path] = request.outputs[output.path] === 'bytes' ? output.size : output.filled;
      if (bytes.byteLength > 0) transfer.push(bytes);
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

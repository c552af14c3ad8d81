// The node tools' launcher, linked in front of the module. Node hands a
// signal to JavaScript only between two tasks of its event loop, which a run
// never leaves, so the tool runs in a worker thread and this thread stays
// free to take SIGINT, SIGTERM and SIGHUP. The worker tells it of each
// temporary file that it makes and of each that it commits or removes; on a
// signal this thread removes the files it was told of and ends the process
// by the signal, the worker with it, as the native tools end. It does not
// wait for the worker to stop first: a worker blocked on a FIFO would not.
// The worker's console goes straight to the process's descriptors, and its
// exit status is the process's. A command line that writes no file (no
// words, --version, --help, a command's --help) leaves nothing to remove:
// it runs on this thread, without the worker's start.
'use strict';

var zukThreads = require('worker_threads');
var zukWords = process.argv.slice(2);
var zukWritesNothing = zukWords.length === 0 ||
  (zukWords.length === 1 && ['--version', '--help', '-h'].indexOf(zukWords[0]) >= 0) ||
  (zukWords.length === 2 && ['--help', '-h'].indexOf(zukWords[1]) >= 0);

if (zukThreads.isMainThread && !zukWritesNothing) {
  // The module's own instance is never made on this thread.
  Module['instantiateWasm'] = function () { return {}; };
  Module['noInitialRun'] = true;
  (function () {
    var fs = require('fs');
    var files = new Map();
    var channel = new zukThreads.MessageChannel();
    function take(message) {
      if (message.remember !== undefined) files.set(message.remember, message.path);
      if (message.forget !== undefined) files.delete(message.forget);
    }
    channel.port1.on('message', take);
    // Node made standard output and error non-blocking, where they are
    // pipes: the worker's writes would then fail once a pipe is full, and
    // its lines be lost, where the native tools wait for the reader.
    [process.stdout, process.stderr].forEach(function (stream) {
      if (stream._handle && stream._handle.setBlocking) stream._handle.setBlocking(true);
    });
    var worker = new zukThreads.Worker(__filename, {
      argv: process.argv.slice(2),
      workerData: { port: channel.port2 },
      transferList: [channel.port2],
      stdin: false, stdout: false, stderr: false,
    });
    var ending = false;
    function end(signal) {
      if (ending) return;
      ending = true;
      // What the worker said before the signal and this thread has not read yet.
      for (var message; (message = zukThreads.receiveMessageOnPort(channel.port1));) take(message.message);
      files.forEach(function (path) {
        try { fs.unlinkSync(path); } catch (e) { /* committed or removed meanwhile */ }
      });
      // With its listener gone, the signal ends the process as it would have.
      process.removeAllListeners(signal);
      process.kill(process.pid, signal);
    }
    ['SIGINT', 'SIGTERM', 'SIGHUP'].forEach(function (signal) { process.on(signal, function () { end(signal); }); });
    worker.on('error', function (error) {
      console.error(error);
      process.exitCode = 1;
    });
    worker.on('exit', function (status) {
      if (ending) return;
      channel.port1.close();
      if (process.exitCode === undefined) process.exitCode = status;
    });
  })();
} else {
  // The WebAssembly beside this script, read whole: the module's own way of
  // fetching it fails under node's fetch.
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
  (function () {
    var port = zukThreads.isMainThread ? { postMessage: function () {} } : zukThreads.workerData.port;
    Module['zukRemoveOnSignal'] = function (id, path) { port.postMessage({ remember: id, path: path }); };
    Module['zukForgetRemoval'] = function (id) { port.postMessage({ forget: id }); };
  })();
}

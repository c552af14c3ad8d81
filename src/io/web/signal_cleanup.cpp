// Under node no signal reaches the module, which runs in a worker thread of
// the tool's launcher (web/node_tool.js): the launcher's own thread takes
// SIGINT, SIGTERM and SIGHUP, stops the worker, removes the files it was
// told of here and ends the process by the signal. Each file is told of
// once it is made, by its whole path. In the browser there is no signal, and
// nothing to tell.
#include "io/signal_cleanup.h"

#include <emscripten.h>

#include <cstdint>

namespace {

// clang-format off
EM_JS(void, host_remove_on_signal, (double id, int directory, const char* name), {
    if (typeof Module['zukRemoveOnSignal'] != 'function') return;
    var path = UTF8ToString(name);
    if (path[0] != '/') {
        var folder = directory == -100 ? FS.cwd() : FS.getStream(directory).path;
        path = folder + '/' + path;
    }
    Module['zukRemoveOnSignal'](id, path);
});

EM_JS(void, host_forget_removal, (double id), {
    if (typeof Module['zukForgetRemoval'] == 'function') Module['zukForgetRemoval'](id);
});
// clang-format on

zuk::removal_list<char> pending;

double id_of(const zuk::removal_entry* entry) {
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(entry));
}

}  // namespace

namespace zuk {

removal_entry* remove_on_signal(int directory, const char* name) {
    removal_entry* entry = pending.add(directory, name);
    if (entry != nullptr) host_remove_on_signal(id_of(entry), directory, name);
    return entry;
}

std::size_t files_to_remove_on_signal() { return pending.size(); }

void forget_removal(removal_entry* entry) {
    if (entry == nullptr) return;
    host_forget_removal(id_of(entry));
    removal_list<char>::forget(entry);
}

// The module runs on one thread, and a signal stops it only between calls.
cleanup_signals_deferred::cleanup_signals_deferred() { (void)before_; }
cleanup_signals_deferred::~cleanup_signals_deferred() = default;

}  // namespace zuk

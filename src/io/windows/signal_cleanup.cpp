#include "io/signal_cleanup.h"

#include <windows.h>

namespace zuk {
namespace {

removal_list<wchar_t> pending;

BOOL WINAPI remove_pending(DWORD) {
    // Each file was opened for deleting: it goes once its handle closes, as the process ends.
    pending.remove_all([](int, const wchar_t* name) { DeleteFileW(name); });
    return FALSE;  // the default handler then ends the process
}

}  // namespace

removal_entry* remove_on_signal(int, const wchar_t* name) {
    static const bool installed = SetConsoleCtrlHandler(remove_pending, TRUE) != 0;
    (void)installed;
    return pending.add(named_directory, name);
}

std::size_t files_to_remove_on_signal() { return pending.size(); }

void forget_removal(removal_entry* entry) { removal_list<wchar_t>::forget(entry); }

// The console's events come on a thread of their own, which nothing holds back.
cleanup_signals_deferred::cleanup_signals_deferred() { (void)before_; }
cleanup_signals_deferred::~cleanup_signals_deferred() = default;

}  // namespace zuk

#include "io/signal_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace zuk {
namespace {

static_assert(named_directory == AT_FDCWD);
static_assert(sizeof(sigset_t) <= 128);

removal_list<char> pending;

constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_pending(int signal_number) {
    pending.remove_all([](int directory, const char* name) { unlinkat(directory, name, 0); });
    // The handler was reset on delivery: the signal then ends the process as it would have.
    raise(signal_number);
}

void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal_number : cleanup_signals) {
        struct sigaction old {};
        sigaction(signal_number, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // nohup and the like: still ignored
        struct sigaction action {};
        action.sa_handler = remove_pending;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

removal_entry* remove_on_signal(int directory, const char* name) {
    install_handlers();
    return pending.add(directory, name);
}

std::size_t files_to_remove_on_signal() { return pending.size(); }

void forget_removal(removal_entry* entry) { removal_list<char>::forget(entry); }

cleanup_signals_deferred::cleanup_signals_deferred() {
    sigset_t deferred;
    sigemptyset(&deferred);
    for (const int signal_number : cleanup_signals) sigaddset(&deferred, signal_number);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &deferred, &before);
    std::memcpy(before_, &before, sizeof before);
}

cleanup_signals_deferred::~cleanup_signals_deferred() {
    sigset_t before;
    std::memcpy(&before, before_, sizeof before);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace zuk

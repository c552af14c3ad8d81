// The files to remove should a run be ended from outside before it could
// remove them itself: the temporary files of outputs not yet committed,
// however many are alive at once. SIGINT, SIGTERM and SIGHUP (on Windows
// Ctrl+C, Ctrl+Break and the console closing) remove them, then end the
// process as the signal would have. A signal that the parent had set to be
// ignored (nohup) stays ignored. Under node the tool's launcher removes them
// on the same signals.
#pragma once

#include <cstddef>
#include <filesystem>

#include "io/removal_list.h"

namespace zuk {

// The name of a file in a directory, as the system takes names.
using native_char = std::filesystem::path::value_type;

// A directory given by its name rather than an open descriptor: the name is
// then a path, relative to the working directory or absolute.
inline constexpr int named_directory = -100;

using removal_entry = removal_list<native_char>::entry;

// Remembers `name` in the open directory `directory` (or named_directory)
// for removal. The name must stay alive, unchanged, until it is forgotten.
// Null if there is no memory for it: the file is then only removed by the run.
removal_entry* remove_on_signal(int directory, const native_char* name);
// The file is committed or removed: nothing to do for it any more.
void forget_removal(removal_entry* entry);

// How many files a signal would remove now: for the tests, which see by it
// that a committed file is forgotten.
std::size_t files_to_remove_on_signal();

// While it lives, the cleanup signals wait, so that none lands between
// making a file and remembering it, or between renaming it and forgetting it.
class cleanup_signals_deferred {
  public:
    cleanup_signals_deferred();
    ~cleanup_signals_deferred();
    cleanup_signals_deferred(const cleanup_signals_deferred&) = delete;
    cleanup_signals_deferred& operator=(const cleanup_signals_deferred&) = delete;

  private:
    alignas(8) unsigned char before_[128];  // the signal mask before, where there is one
};

}  // namespace zuk

// A folder that a run writes files into, opened once: its name is looked up
// only then, and every file in it is looked at and made relative to what was
// opened, never through a symbolic link (or, on Windows, a reparse point)
// inside it. The files themselves are staged_outputs opened in it.
#pragma once

#include <cstdint>
#include <string>

#include "io/checked_calls.h"
#include "io/file_identity.h"

namespace zuk {

// What a folder holds under a name, a link not followed.
enum class entry_kind { none, regular, link, folder, device, fifo, other };

struct directory_entry {
    entry_kind kind = entry_kind::none;
    file_identity identity;  // of a regular file
};

class output_directory {
  public:
    output_directory() = default;
    ~output_directory();
    output_directory(const output_directory&) = delete;
    output_directory& operator=(const output_directory&) = delete;

    // Opens the folder at `path`, made first (with the folders it lies in)
    // when there is none. The path is taken as it is spelled: `art\` on
    // Linux is a folder of that name. False when it can't be opened as a
    // folder, the reason in `failure`.
    bool open(const char* path, io_failure& failure);

    // What the folder holds under `name` now.
    directory_entry look(const std::string& name) const;

    // Makes the new file `name` in the folder, for writing: a descriptor on
    // POSIX, a HANDLE on Windows, or -1 when it can't, as when anything of
    // that name is there already (a link included, which is not followed).
    std::intptr_t make_file(const std::string& name) const;
    // Renames `from` to `to` in the folder, replacing whatever holds `to`
    // (never what a link there leads to) only when `replace` is set.
    bool rename_file(const std::string& from, const std::string& to, bool replace) const;
    void remove_file(const std::string& name) const;

    // The folder's path as given, and the path of a file in it, for messages.
    const std::string& path() const { return path_; }
    std::string path_of(const std::string& name) const;

    // The system's handle of the open folder: a descriptor on POSIX, a HANDLE on Windows.
    std::intptr_t handle() const { return handle_; }

  private:
    std::string path_;
    std::intptr_t handle_ = -1;
};

}  // namespace zuk

// A file written for the user whole or not at all.
//
//   output_place place = look_at_output(path);   // what is there now, for the guards
//   staged_output out;
//   if (!out.open(place)) ...                     // couldn't open output file
//   out.write(bytes);  or  a pass over out.stream()
//   if (!out.commit()) ...                        // couldn't write output file
//
// The bytes go to a new temporary file beside the final file: beside a
// symbolic link's target, so that the link stays a link and the target is
// replaced. Its name is at most 255 bytes, however long the final name. It
// takes an existing file's mode and, where the process may give it, its
// owner. commit() renames it over the final name only once every byte is
// written and flushed. Anything short of that (a failed write, discard(),
// the object's end, SIGINT, SIGTERM or SIGHUP) removes it and leaves the old
// file as it was. Two runs onto one name each write a file of their own, so
// the name ends up holding one of them, whole.
//
// A name that exists and is no regular file (/dev/null, /dev/stdout; on
// Windows NUL and CON) is written in place, and never removed or replaced.
//
// A file in an output_directory is made relative to the open folder, and
// neither its temporary file nor its final name is ever reached through a
// link: it replaces a file already there only when asked to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "io/checked_calls.h"
#include "io/file_identity.h"
#include "io/input_file.h"
#include "io/signal_cleanup.h"

namespace zuk {

class output_directory;

enum class existing_file { none, regular, other };

struct output_place {
    std::string target;  // the name the bytes replace: the name given, or its link's final target
    existing_file existing = existing_file::none;
    file_identity identity;        // of the file there now
    bool write_protected = false;  // a regular file the user may not write
    bool standard_output = false;  // the output is standard output itself
    // The regular file there now, open for reading, so that what it holds is
    // read from the file that was looked at; null when it could not be opened,
    // as `failure` says.
    file_handle file;
    io_failure failure;
};

output_place look_at_output(const char* path);
// Standard output as the place of an output: written in place, never
// replaced or removed, and never closed.
output_place standard_output_place();

class staged_output {
  public:
    staged_output() = default;
    ~staged_output() { discard(); }
    staged_output(const staged_output&) = delete;
    staged_output& operator=(const staged_output&) = delete;

    // Makes the temporary file beside place.target, or opens a device in
    // place. False when it can't. The look at the file there is over then:
    // place.file is closed, since Windows replaces no file that is open.
    bool open(output_place& place);
    bool open(output_place&& place) { return open(place); }
    // Makes the temporary file of `name` in the open folder `directory`,
    // which must outlive this object; commit() then replaces a file already
    // there under that name only when `replace` is set, and fails otherwise.
    // False when it can't.
    bool open_in(const output_directory& directory, const std::string& name, bool replace);
    // The stream the bytes go to, for writers that need one; null before open().
    std::FILE* stream() const { return stream_; }
    // False if the write failed; commit() then fails too.
    bool write(std::span<const std::uint8_t> data);
    // Flushes and closes the stream and renames the temporary file over the
    // target. False if any of it failed, or any write before it: the
    // temporary file is then removed.
    bool commit();
    // Flushes and closes the stream, the temporary file kept but not yet in
    // place, so that several outputs can all be whole before the first is
    // renamed: commit() then only renames it. False, the temporary file
    // removed, as commit() fails.
    bool finish();
    // Removes the temporary file; the target stays as it was.
    void discard();
    // Why open(), write() or commit() failed: the first call that did, and its errno.
    io_failure failure() const { return failure_; }

  private:
    // Ends what was open, and sets the target a new file is written for.
    void start(const std::string& target, const output_directory* directory, bool replace);
    // Renames the temporary file over the target when `keep` is set,
    // otherwise (or when that fails) removes it. Whether it was kept.
    bool end_temporary(bool keep);
    // Each platform's part of end_temporary: the rename, which leaves errno
    // saying why it failed, and the removal.
    bool rename_temporary() const;
    void remove_temporary() const;
    // Keeps the first failure's reason, with errno as the call left it.
    void failed(io_call call) {
        if (!failure_) failure_ = failed_now(call);
    }

    std::FILE* stream_ = nullptr;
    bool standard_output_ = false;  // stream_ is stdout, which stays open
    bool failed_ = false;           // a write failed
    bool finished_ = false;         // finish() closed the stream, every byte written
    io_failure failure_;
    std::string target_;
    std::filesystem::path temporary_;  // empty when written in place
    // The folder the file is made in, or null; the final name is then
    // target_, relative to it, and so is temporary_.
    const output_directory* directory_ = nullptr;
    bool replace_ = true;               // the final name may be replaced
    removal_entry* removal_ = nullptr;  // where the signal handlers find the temporary name
};

}  // namespace zuk

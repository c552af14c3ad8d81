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
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "io/file_identity.h"

namespace zuk {

enum class existing_file { none, regular, other };

struct output_place {
    std::string target;         // the name the bytes replace: the name given, or its link's final target
    existing_file existing = existing_file::none;
    file_identity identity;     // of the file there now
    bool write_protected = false;  // a regular file the user may not write
};

output_place look_at_output(const char* path);

class staged_output {
public:
    staged_output() = default;
    ~staged_output() { discard(); }
    staged_output(const staged_output&) = delete;
    staged_output& operator=(const staged_output&) = delete;

    // Makes the temporary file beside place.target, or opens a device in
    // place. False when it can't.
    bool open(const output_place& place);
    // The stream the bytes go to, for writers that need one; null before open().
    std::FILE* stream() const { return stream_; }
    // False if the write failed.
    bool write(std::span<const std::uint8_t> data);
    // Flushes and closes the stream and renames the temporary file over the
    // target. False if any of it failed, or any write before it: the
    // temporary file is then removed.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

private:
    // Renames the temporary file over the target when `keep` is set,
    // otherwise (or when that fails) removes it. Whether it was kept.
    bool end_temporary(bool keep);

    std::FILE* stream_ = nullptr;
    std::string target_;
    std::filesystem::path temporary_;  // empty when written in place
    int slot_ = -1;          // where the signal handlers find the temporary name
};

}  // namespace zuk

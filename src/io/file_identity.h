// Which file an open stream is: its device and file number (on Windows, its
// volume and file ID). Guards compare these, never names, so that a link,
// another spelling of a path or a name swapped in between cannot fool them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zuk {

// Known for any file on POSIX, a pipe or a device included (a pipe as both
// the output and standard output is one pipe); on Windows for disk files.
struct file_identity {
    bool known = false;
    bool regular = false;  // a regular file, which can be read more than once
    std::uint64_t device = 0;
    std::uint64_t file = 0;
};

// Both are known and are one file.
inline bool same_file(const file_identity& a, const file_identity& b) {
    return a.known && b.known && a.device == b.device && a.file == b.file;
}

file_identity identity_of(std::FILE* stream);
// The path the system knows an open stream's file by, where it tells it
// (Linux does, through /proc); empty elsewhere. For the tests' messages.
std::string path_of(std::FILE* stream);
file_identity identity_of_standard_output();

}  // namespace zuk

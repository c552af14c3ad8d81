/*
 * Compares device and inode numbers, so another name for the same file matches; a failed lookup
 * gives false.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "io/same_file.h"

namespace zuk {

bool is_standard_output(const char* path) {
    struct stat file;
    struct stat out;
    if (stat(path, &file) != 0 || fstat(STDOUT_FILENO, &out) != 0) return false;
    return file.st_dev == out.st_dev && file.st_ino == out.st_ino;
}

}  // namespace zuk

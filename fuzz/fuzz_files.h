// What the whole-tool fuzz targets share: a scratch directory of their own,
// the files they write into it for each run, and the check of an invariant.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zuk::fuzzing {

// A directory under $TMPDIR made on first use, named after the target.
inline const std::string& work_dir(const char* target) {
    static const std::string dir = [target] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr ? base : "/tmp") + "/" + target + "-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return dir;
}

inline void write_file(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

// -1 when there is no such file.
inline long file_size(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

inline void require(bool holds, const char* what, const std::string& console) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\nconsole:\n%s\n", what, console.c_str());
    std::abort();
}

}  // namespace zuk::fuzzing

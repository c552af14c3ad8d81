// A file opened for reading in binary mode, closed when the handle goes.
#pragma once

#include <cstdio>
#include <memory>

namespace zuk {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

inline file_handle open_input(const char* path) { return file_handle(std::fopen(path, "rb")); }

}  // namespace zuk

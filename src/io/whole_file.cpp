#include "io/whole_file.h"

#include <cstdio>

namespace zuk {

whole_read read_whole_file(const char* path, std::size_t limit, std::vector<std::uint8_t>& data) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return whole_read::cannot_open;
    data.clear();
    std::uint8_t chunk[64 * 1024];
    whole_read result = whole_read::ok;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        data.insert(data.end(), chunk, chunk + got);
        if (data.size() > limit) {
            result = whole_read::too_large;
            break;
        }
        if (got < sizeof chunk) {
            if (std::ferror(file)) result = whole_read::cannot_read;
            break;
        }
    }
    std::fclose(file);
    return result;
}

bool write_whole_file(const char* path, std::span<const std::uint8_t> data) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // A close can succeed after an earlier flush failed, so both are checked.
    written = std::fflush(file) == 0 && !std::ferror(file) && written;
    return std::fclose(file) == 0 && written;
}

}  // namespace zuk

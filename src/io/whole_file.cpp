#include "io/whole_file.h"

#include <algorithm>

#include "io/input_file.h"

namespace zuk {

whole_read read_all(std::FILE* file, std::size_t limit, std::vector<std::uint8_t>& data,
                    io_failure* failure) {
    data.clear();
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        // One byte past the limit tells whether more follow.
        const std::size_t room = limit - data.size();
        const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        io_failure failed;
        const std::size_t got = read_bytes(file, chunk, want, failed);
        if (failed) {
            if (failure != nullptr) *failure = failed;
            return whole_read::cannot_read;
        }
        const std::size_t kept = std::min(got, limit - data.size());
        data.insert(data.end(), chunk, chunk + kept);
        if (kept < got) return whole_read::too_large;
        if (got < want) return whole_read::ok;
    }
}

whole_read read_whole_file(const char* path, std::size_t limit, std::vector<std::uint8_t>& data,
                           io_failure* failure) {
    const file_handle file = open_input(path, failure);
    if (!file) return whole_read::cannot_open;
    return read_all(file.get(), limit, data, failure);
}

}  // namespace zuk

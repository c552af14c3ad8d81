#include "archive/lump_data.h"

#include <cstring>

namespace zuk {

status short_read(const block_pass& pass) {
    return pass.read_failed() ? status::read_error : status::cut_short;
}

status pass_over(block_pass& pass, std::size_t count) {
    if (pass.seek_over(count)) return status::ok;
    return take_runs(pass, count, [](std::span<unsigned char>) {});
}

status read_bytes(block_pass& pass, std::span<unsigned char> destination) {
    std::size_t at = 0;
    return take_runs(pass, destination.size(), [&](std::span<unsigned char> run) {
        std::memcpy(destination.data() + at, run.data(), run.size());
        at += run.size();
    });
}

status replace_bytes(block_pass& pass, std::span<const unsigned char> replacement) {
    std::size_t at = 0;
    return take_runs(pass, replacement.size(), [&](std::span<unsigned char> run) {
        std::memcpy(run.data(), replacement.data() + at, run.size());
        at += run.size();
    });
}

}  // namespace zuk

#include "archive/lump_data.h"

#include <cstring>

#include "io/block_pass.h"

namespace zuk {

status short_read(const block_pass& pass) {
    return pass.read_failed() ? status::read_error : status::cut_short;
}

status pass_over(block_pass& pass, std::size_t count) {
    while (count > 0) {
        const std::span<unsigned char> bytes = pass.take(count);
        if (bytes.empty()) return short_read(pass);
        count -= bytes.size();
    }
    return status::ok;
}

status read_bytes(block_pass& pass, std::span<unsigned char> destination) {
    while (!destination.empty()) {
        const std::span<unsigned char> bytes = pass.take(destination.size());
        if (bytes.empty()) return short_read(pass);
        std::memcpy(destination.data(), bytes.data(), bytes.size());
        destination = destination.subspan(bytes.size());
    }
    return status::ok;
}

status replace_bytes(block_pass& pass, std::span<const unsigned char> replacement) {
    while (!replacement.empty()) {
        const std::span<unsigned char> bytes = pass.take(replacement.size());
        if (bytes.empty()) return short_read(pass);
        std::memcpy(bytes.data(), replacement.data(), bytes.size());
        replacement = replacement.subspan(bytes.size());
    }
    return status::ok;
}

}  // namespace zuk

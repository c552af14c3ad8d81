/*
 * Moves runs of bytes from a buffered reader to a writer or to memory, or past them, one piece at
 * a time. Each loop peeks at what the reader holds, takes no more than is still wanted, and
 * consumes it. An empty peek while bytes are still wanted ends the loop through short_read(), and
 * what was moved before that stays moved.
 */
#include "io/transfer.h"

#include <algorithm>
#include <cstring>

#include "io/byte_reader.h"
#include "io/byte_writer.h"

namespace zuk {

status short_read(const byte_reader& in) {
    return in.failed() ? status::read_error : status::cut_short;
}

status copy_bytes(byte_reader& in, byte_writer& out, std::size_t count) {
    while (count > 0) {
        const std::span<const unsigned char> source = in.peek();
        if (source.empty()) return short_read(in);
        const std::span<unsigned char> space = out.reserve();
        // With 10 bytes wanted, 4 to read and 100 free, the step is 4, and 6 remain for the next
        // round.
        const std::size_t step = std::min({count, source.size(), space.size()});
        std::memcpy(space.data(), source.data(), step);
        in.consume(step);
        out.commit(step);
        count -= step;
    }
    return status::ok;
}

// Drops one input byte for each byte it writes, so input and output advance by the same length.
status replace_bytes(byte_reader& in, byte_writer& out,
                     std::span<const unsigned char> replacement) {
    while (!replacement.empty()) {
        const std::size_t available = in.peek().size();
        if (available == 0) return short_read(in);
        const std::size_t step = std::min(available, replacement.size());
        in.consume(step);
        out.put(replacement.first(step));
        replacement = replacement.subspan(step);
    }
    return status::ok;
}

status read_bytes(byte_reader& in, std::span<unsigned char> destination) {
    while (!destination.empty()) {
        const std::span<const unsigned char> source = in.peek();
        if (source.empty()) return short_read(in);
        const std::size_t step = std::min(source.size(), destination.size());
        std::memcpy(destination.data(), source.data(), step);
        in.consume(step);
        destination = destination.subspan(step);
    }
    return status::ok;
}

status skip_bytes(byte_reader& in, std::size_t count) {
    while (count > 0) {
        const std::size_t available = in.peek().size();
        if (available == 0) return short_read(in);
        const std::size_t step = std::min(available, count);
        in.consume(step);
        count -= step;
    }
    return status::ok;
}

}  // namespace zuk

#include "archive/lump_replace.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"
#include "archive/size_field.h"
#include "io/block_pass.h"
#include "io/input_position.h"

namespace zuk {
namespace {

class find_visitor final : public lump_visitor {
public:
    find_visitor(const std::string& upper_name, lump_place& place) : upper_name_(upper_name), place_(place) {}

    // As the rewrite does, so that an archive it refuses is refused here too.
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        if (!place_.found && upper_name_ == lump.name) {
            place_.found = true;
            place_.kind = kind_of(lump.name);
            place_.size_at = lump.offset + std::strlen(lump.name) + 1;
            place_.data_bytes = byte_count(lump.size);
        }
        return pass_over(pass, byte_count(lump.size));
    }

private:
    const std::string& upper_name_;
    lump_place& place_;
};

// Passes `count` bytes of the archive, or to its end when `count` is none,
// from the stream's position, through a pass that writes them to `output`.
status copy_through(std::FILE* archive, std::FILE* output, pass_threads threads,
                    std::optional<std::uint64_t> count) {
    block_pass pass(archive, output, threads);
    status s = status::ok;
    if (count) {
        std::uint64_t left = *count;
        while (left > 0 && s == status::ok) {
            const std::span<unsigned char> run = pass.take(
                static_cast<std::size_t>(std::min<std::uint64_t>(left, block_pass::block_bytes)));
            if (run.empty()) s = short_read(pass);
            left -= run.size();
        }
    } else {
        while (!pass.take(block_pass::block_bytes).empty()) {
        }
        if (pass.read_failed()) s = status::read_error;
    }
    if (!pass.finish()) return status::write_error;
    return s;
}

bool put(std::FILE* output, std::span<const unsigned char> bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
}

bool put_size(std::FILE* output, std::size_t size) {
    unsigned char field[size_field_bytes];
    write_size(static_cast<std::int32_t>(size), field);
    return put(output, field);
}

}  // namespace

status find_lump(block_pass& pass, const std::string& upper_name, lump_place& place, lump_header& lump) {
    find_visitor visitor(upper_name, place);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

status write_with_lump(std::FILE* archive, std::FILE* output, pass_threads threads,
                       const lump_place& place, const std::string& name,
                       std::span<const unsigned char> indices) {
    if (!seek_input(archive, 0)) return status::read_error;
    if (!place.found) {
        const auto stored =
            std::span(reinterpret_cast<const unsigned char*>(name.c_str()), name.size() + 1);
        if (const status s = copy_through(archive, output, threads, std::nullopt); s != status::ok)
            return s;
        return put(output, stored) && put_size(output, indices.size()) && put(output, indices)
                   ? status::ok
                   : status::write_error;
    }
    if (const status s = copy_through(archive, output, threads, place.size_at); s != status::ok)
        return s;
    const std::uint64_t data_at = place.size_at + size_field_bytes;
    unsigned char header[pal_header_bytes];
    const std::size_t header_bytes = place.kind == lump_kind::palette_index ? pal_header_bytes : 0;
    if (!seek_input(archive, data_at)) return status::read_error;
    if (std::fread(header, 1, header_bytes, archive) != header_bytes) {
        return std::ferror(archive) != 0 ? status::read_error : status::cut_short;
    }
    if (!put_size(output, header_bytes + indices.size()) ||
        !put(output, std::span(header, header_bytes)) || !put(output, indices)) {
        return status::write_error;
    }
    if (!seek_input(archive, data_at + place.data_bytes)) return status::read_error;
    return copy_through(archive, output, threads, std::nullopt);
}

}  // namespace zuk

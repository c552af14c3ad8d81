#include "archive/lump_replace.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/lump_walk.h"
#include "archive/size_field.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/input_position.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

class find_visitor final : public lump_visitor {
  public:
    find_visitor(const std::string& upper_name, lump_place& place, std::size_t keep)
        : upper_name_(upper_name), place_(place), keep_(keep) {}

    // As the rewrite does, so that an archive it refuses is refused here too.
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        if (kind_of(lump.name) == lump_kind::master_palette) {
            place_.palette_blocks.push_back(lump.offset + std::strlen(lump.name) + 1 +
                                            size_field_bytes);
        }
        if (!place_.found && upper_name_ == lump.name) {
            place_.found = true;
            place_.kind = kind_of(lump.name);
            place_.size_at = lump.offset + std::strlen(lump.name) + 1;
            place_.data_bytes = byte_count(lump.size);
            const colour_index_bytes indices = colour_indices_of(place_.kind, lump.size);
            if (indices.any && indices.count <= keep_) {
                return take_indices(pass, indices, [&](std::span<unsigned char> run) {
                    place_.indices.insert(place_.indices.end(), run.begin(), run.end());
                });
            }
        }
        return pass_over(pass, byte_count(lump.size));
    }

  private:
    const std::string& upper_name_;
    lump_place& place_;
    std::size_t keep_;
};

// The colour areas of the MAS lumps, to put in place as the bytes pass: an
// area at an offset of the archive, and its new bytes.
struct palette_patches {
    const std::vector<std::uint64_t>* blocks = nullptr;  // none when null
    palette_colour_area area{};

    // Puts every area that overlaps `run`, which lies at `at` in the archive.
    void apply(std::span<unsigned char> run, std::uint64_t at) const {
        if (blocks == nullptr) return;
        for (const std::uint64_t block : *blocks) {
            const std::uint64_t from = block + palette_header_bytes;
            const std::uint64_t to = from + area.size();
            if (to <= at || from >= at + run.size()) continue;
            const std::uint64_t start = std::max(from, at);
            const std::uint64_t end = std::min<std::uint64_t>(to, at + run.size());
            std::memcpy(run.data() + (start - at), area.data() + (start - from),
                        static_cast<std::size_t>(end - start));
        }
    }
};

// Passes `count` bytes of the archive, or to its end when `count` is none,
// from `start`, through a pass that writes them to `output`, the patches put
// in place on the way.
status copy_through(std::FILE* archive, std::FILE* output, pass_threads threads,
                    std::uint64_t start, std::optional<std::uint64_t> count,
                    const palette_patches& patches, io_failure& failure) {
    if (!seek_input(archive, start)) {
        failure = failed_now(io_call::read);
        return status::read_error;
    }
    block_pass pass(archive, output, threads);
    status s = status::ok;
    std::uint64_t at = start;
    std::uint64_t left = count ? *count : std::numeric_limits<std::uint64_t>::max();
    while (left > 0) {
        const std::span<unsigned char> run = pass.take(
            static_cast<std::size_t>(std::min<std::uint64_t>(left, block_pass::block_bytes)));
        if (run.empty()) {
            if (count) {
                s = short_read(pass);
            } else if (pass.read_failed()) {
                s = status::read_error;
            }
            break;
        }
        patches.apply(run, at);
        at += run.size();
        left -= run.size();
    }
    const bool finished = pass.finish();
    failure = pass.failure();
    return finished ? s : status::write_error;
}

bool put(std::FILE* output, std::span<const unsigned char> bytes) {
    return write_bytes(output, bytes.data(), bytes.size());
}

bool put_size(std::FILE* output, std::size_t size) {
    unsigned char field[size_field_bytes];
    write_size(static_cast<std::int32_t>(size), field);
    return put(output, field);
}

}  // namespace

status find_lump(block_pass& pass, const std::string& upper_name, lump_place& place,
                 lump_header& lump, std::size_t keep) {
    find_visitor visitor(upper_name, place, keep);
    const status s = walk_lumps(pass, visitor, lump);
    return s == status::archive_end ? status::ok : s;
}

status write_with_lump(std::FILE* archive, std::FILE* output, pass_threads threads,
                       const lump_place& place, const std::string& name,
                       std::span<const unsigned char> indices, const palette* colours,
                       io_failure* failed) {
    io_failure ignored;
    io_failure& failure = failed != nullptr ? *failed : ignored;
    palette_patches patches;
    if (colours != nullptr) {
        patches.blocks = &place.palette_blocks;
        patches.area = encode_colours(*colours);
    }
    if (!place.found) {
        const auto stored =
            std::span(reinterpret_cast<const unsigned char*>(name.c_str()), name.size() + 1);
        if (const status s =
                copy_through(archive, output, threads, 0, std::nullopt, patches, failure);
            s != status::ok) {
            return s;
        }
        if (put(output, stored) && put_size(output, indices.size()) && put(output, indices))
            return status::ok;
        failure = failed_now(io_call::write);
        return status::write_error;
    }
    if (const status s = copy_through(archive, output, threads, 0, place.size_at, patches, failure);
        s != status::ok) {
        return s;
    }
    const std::uint64_t data_at = place.size_at + size_field_bytes;
    unsigned char header[pal_header_bytes];
    const std::size_t header_bytes = place.kind == lump_kind::palette_index ? pal_header_bytes : 0;
    if (!seek_input(archive, data_at)) {
        failure = failed_now(io_call::read);
        return status::read_error;
    }
    bool read_failed = false;
    if (read_bytes(archive, header, header_bytes, read_failed) != header_bytes) {
        if (!read_failed) return status::cut_short;
        failure = failed_now(io_call::read);
        return status::read_error;
    }
    if (!put_size(output, header_bytes + indices.size()) ||
        !put(output, std::span(header, header_bytes)) || !put(output, indices)) {
        failure = failed_now(io_call::write);
        return status::write_error;
    }
    return copy_through(archive, output, threads, data_at + place.data_bytes, std::nullopt, patches,
                        failure);
}

}  // namespace zuk

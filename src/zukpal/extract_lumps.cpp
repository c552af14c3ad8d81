#include "zukpal/extract_lumps.h"

#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/input_position.h"
#include "pictures/png_encoding.h"

namespace zuk {

encoded_lump encode_lump(index_lump_sample& lump, const extract_choices& choices,
                         const palette& colours, const old_colour_distances& distances) {
    encoded_lump out;
    out.name = lump.name;
    out.index_bytes = lump.index_bytes;
    out.taken = lump.first.size();
    out.shape =
        shape_of(choices.shapes, lump.name, width_sample(lump.first), lump.index_bytes, distances);
    out.rows = lump.index_bytes / out.shape.width;
    const std::size_t kept = out.rows * out.shape.width;
    if (lump.first.size() == lump.index_bytes)
        out.tail.assign(lump.first.begin() + static_cast<std::ptrdiff_t>(kept), lump.first.end());
    if (out.rows == 0) return out;
    const std::span<const unsigned char> indices = std::span(lump.first).first(kept);
    out.png =
        encode_indexed_png(out.shape.width, static_cast<std::uint32_t>(out.rows), indices, colours,
                           choices.png.transparent, choose_encoding(indices, choices.png.level));
    return out;
}

void say_shape(const encoded_lump& lump, bool shape) {
    if (shape) {
        write_message(say::lump_shape(lump.name.c_str(), lump.shape.width,
                                      static_cast<std::uint32_t>(lump.rows), lump.shape.guessed));
    }
    const std::size_t kept = lump.rows * lump.shape.width;
    if (kept < lump.index_bytes)
        write_message(say::left_out_bytes(lump.name.c_str(), lump.index_bytes - kept));
}

bool walk_again(archive_source& source, const archive_walk& walk, archive_progress& progress,
                bool seeking) {
    std::FILE* file = source.file.get();
    if (!seek_input(file, 0)) return progress.ended(status::read_error, {.input = source.path});
    return walk_open_archive(file, source.path,
                             seeking ? pass_threads::none : threads_for_archive(file), walk,
                             progress);
}

bool take_index_lumps(archive_source& source, const sample_request& request, const char* name,
                      index_samples& samples, archive_progress& progress, bool seeking) {
    if (!walk_again(
            source,
            [&](block_pass& pass, lump_header& lump) {
                return sample_index_lumps(pass, request, samples, lump);
            },
            progress, seeking)) {
        return false;
    }
    if (samples.lumps.empty()) {
        write_message(say::no_index_lump(name, source.path));
        return false;
    }
    return true;
}

}  // namespace zuk

#include "archive/palette_loading.h"


#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/lump_data.h"
#include "archive/palette_search.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"

namespace zuk {
namespace {

// What the start of a palette file says it is, when it is another program's.
status foreign_kind(std::span<const unsigned char> start) {
    switch (foreign_palette_kind(start)) {
        case foreign_palette::gimp:
            return status::mas_file_is_gimp;
        case foreign_palette::jasc:
            return status::mas_file_is_jasc;
        case foreign_palette::png:
            return status::mas_file_is_png;
        case foreign_palette::none:
            break;
    }
    return status::ok;
}

// The palette file's first block, checked: a palette of another program's,
// a file shorter than a block, and a colour value above 63 are refused, in
// that order, so that a short GIMP palette is named for what it is.
status read_palette_file(block_pass& pass, palette& into, int& bad_colour) {
    say::reading_mas(static_cast<std::int32_t>(palette_block_bytes));
    palette_block block{};
    const status read = read_bytes(pass, block);
    if (read == status::read_error) return status::cannot_read_mas_file;
    // The pass began at the file's start: its position is the bytes read.
    const auto got = static_cast<std::size_t>(pass.position());
    if (const status kind = foreign_kind(std::span(block).first(got)); kind != status::ok) return kind;
    if (read == status::cut_short) return status::mas_file_too_short;
    const palette colours = decode_palette(block);
    bad_colour = first_entry_above_six_bits(colours);
    if (bad_colour >= 0) return status::mas_file_not_six_bit;
    into = colours;
    return status::ok;
}

}  // namespace

bool load_new_palette(const char* path, palette& into) {
    const file_handle file = open_input(path);
    if (!file) return report(status::cannot_open_mas_file, {.palette = path});
    block_pass pass(file.get(), nullptr, pass_threads::none);
    // The palette file is one block; whatever follows it is ignored.
    int bad_colour = 0;
    const status s = read_palette_file(pass, into, bad_colour);
    return report(s, {.palette = path, .number = bad_colour});
}

bool load_old_palette(const char* archive_path, palette& into) {
    const file_handle file = open_archive(archive_path);
    if (!file) return false;
    block_pass pass(file.get(), nullptr, pass_threads::none);
    lump_header lump;
    return report(read_old_palette(pass, into, lump), {.input = archive_path, .lump = lump.name});
}

}  // namespace zuk

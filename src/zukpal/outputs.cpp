#include "zukpal/outputs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive/faults.h"
#include "archive/lump_header.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/same_file.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"

namespace zuk {
namespace {

// The first bytes of a file: enough to tell each kind.
std::vector<std::uint8_t> start_of(const char* path, std::size_t count) {
    std::vector<std::uint8_t> start(count);
    const file_handle file = open_input(path);
    if (!file) return {};
    start.resize(std::fread(start.data(), 1, count, file.get()));
    return start;
}

// A file zukremap takes as its palette file.
bool is_mas_palette(const std::vector<std::uint8_t>& start) {
    if (start.size() < palette_block_bytes || foreign_palette_kind(start) != foreign_palette::none) return false;
    palette_block block;
    std::copy_n(start.begin(), block.size(), block.begin());
    return first_entry_above_six_bits(decode_palette(block)) < 0;
}

// A first lump header that reads as one, whole or cut short with the file:
// an earlier output that stopped at damage is still an archive.
bool is_lump_archive(const char* path) {
    const file_handle file = open_input(path);
    if (!file) return false;
    block_pass pass(file.get(), nullptr, pass_threads::none);
    lump_header header;
    const status s = read_lump_header(pass, header);
    return s == status::ok || s == status::cut_short;
}

bool holds_kind(const char* path, output_kind kind) {
    switch (kind) {
        case output_kind::mas_palette:
            return is_mas_palette(start_of(path, palette_block_bytes));
        case output_kind::gimp_palette:
            return foreign_palette_kind(start_of(path, 16)) == foreign_palette::gimp;
        case output_kind::png_image:
            return looks_like_png(start_of(path, 8));
        case output_kind::lump_archive:
            return is_lump_archive(path);
    }
    return false;
}

const char* kind_name(output_kind kind) {
    switch (kind) {
        case output_kind::mas_palette:
            return "a MAS palette file";
        case output_kind::gimp_palette:
            return "a GIMP palette";
        case output_kind::png_image:
            return "a PNG image";
        case output_kind::lump_archive:
            return "a lump archive";
    }
    return "";
}

}  // namespace

bool may_overwrite(const char* path, output_kind kind, bool force) {
    if (force || what_exists(path) != existing_file::regular) return true;
    if (start_of(path, 1).empty() || holds_kind(path, kind)) return true;
    say::not_overwriting(path, kind_name(kind));
    return false;
}

bool refuse_same_file(const char* input, const char* output) {
    return same_file(input, output) && !report(status::input_is_output, {.input = input, .output = output});
}

bool write_output(const char* path, std::span<const std::uint8_t> data) {
    if (write_output_file(path, data)) return true;
    say::cannot_write_output_file(path);
    return false;
}

}  // namespace zuk

#include "zukpal/outputs.h"

#include <cstdio>
#include <vector>

#include "console/faults.h"
#include "archive/lump_data.h"
#include "archive/lump_walk.h"
#include "console/console.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/input_file.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"

namespace zuk {
namespace {

// The first bytes of a file, and one more when there are: enough to tell each kind.
std::vector<std::uint8_t> start_of(const char* path, std::size_t count) {
    std::vector<std::uint8_t> start(count + 1);
    const file_handle file = open_input(path);
    if (!file) return {};
    start.resize(std::fread(start.data(), 1, start.size(), file.get()));
    return start;
}

// Passes over every lump, looking at nothing inside.
class lump_skipper final : public lump_visitor {
public:
    bool reads_into(lump_kind) const override { return false; }
    status visit(block_pass& pass, const lump_header& lump) override { return pass_over(pass, byte_count(lump.size)); }
};

// The whole file walks as lumps, to its very end.
bool is_lump_archive(const char* path) {
    const file_handle file = open_input(path);
    if (!file) return false;
    block_pass pass(file.get(), nullptr, pass_threads::none);
    lump_skipper skipper;
    lump_header lump;
    return walk_lumps(pass, skipper, lump) == status::archive_end;
}

bool holds_kind(const char* path, output_kind kind) {
    switch (kind) {
        case output_kind::mas_palette: {
            const std::vector<std::uint8_t> start = start_of(path, palette_block_bytes);
            return is_mas_palette_file(start);
        }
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

bool may_replace(const output_place& place, const char* path, output_kind kind, bool force) {
    if (force || place.existing != existing_file::regular) return true;
    if (place.write_protected) {
        say::write_protected(path);
        return false;
    }
    const char* target = place.target.c_str();
    if (start_of(target, 0).empty() || holds_kind(target, kind)) return true;
    say::not_overwriting(path, kind_name(kind));
    return false;
}

bool output_is_input(const output_place& place, const char* output, const char* input, const file_identity& identity) {
    return same_file(place.identity, identity) && !report(status::input_is_output, {.input = input, .output = output});
}

bool may_write_picture(const output_place& place, const char* path, const char* archive,
                       const file_identity& archive_identity, const char* palette_path,
                       const file_identity& palette_identity, bool force) {
    return !output_is_input(place, path, archive, archive_identity) &&
           !output_is_input(place, path, palette_path, palette_identity) &&
           may_replace(place, path, output_kind::png_image, force);
}

bool write_output(const char* path, const output_place& place, std::span<const std::uint8_t> data) {
    // The lines so far go first, should the output be the console itself (/dev/stdout).
    std::fflush(console());
    staged_output output;
    if (output.open(place) && output.write(data) && output.commit()) return true;
    report(status::write_error, {.output = path});
    return false;
}

}  // namespace zuk

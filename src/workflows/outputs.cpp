#include "workflows/outputs.h"

#include <cstdio>
#include <vector>

#include "archive/lump_data.h"
#include "archive/lump_walk.h"
#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/input_file.h"
#include "io/process_setup.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"

namespace zuk {
namespace {

// The first bytes of the open file, and one more when there are: enough to tell each kind.
// A read that failed leaves them empty, its reason in `failure`.
std::vector<std::uint8_t> start_of(std::FILE* file, std::size_t count, io_failure& failure) {
    std::vector<std::uint8_t> start(count + 1);
    start.resize(read_bytes(file, start.data(), start.size(), failure));
    if (!failure) return start;
    return {};
}

// The most of a text palette looked at to tell its kind: its first lines.
constexpr std::size_t largest_text_look = 64 * 1024;

// Passes over every lump, looking at nothing inside.
class lump_skipper final : public lump_visitor {
  public:
    bool reads_into(lump_kind) const override { return false; }
    status visit(block_pass& pass, const lump_header& lump) override {
        return pass_over(pass, byte_count(lump.size));
    }
};

// The whole file walks as lumps, to its very end.
bool is_lump_archive(std::FILE* file, io_failure& failure) {
    block_pass pass(file, nullptr, pass_threads::none);
    lump_skipper skipper;
    lump_header lump;
    const bool whole = walk_lumps(pass, skipper, lump) == status::archive_end;
    failure = pass.failure();
    return whole;
}

// What the open file holds, read once from its start; a read that failed
// says so in `failure`.
bool holds_kind(std::FILE* file, output_kind kind, io_failure& failure) {
    switch (kind) {
        case output_kind::mas_palette:
            return is_mas_palette_file(start_of(file, palette_block_bytes, failure));
        case output_kind::gimp_palette:
        case output_kind::jasc_palette: {
            const palette_kind_row* start = kind_by_start(start_of(file, 16, failure));
            return start != nullptr &&
                   start->kind == (kind == output_kind::gimp_palette ? palette_kind::gimp
                                                                     : palette_kind::jasc);
        }
        case output_kind::hex_palette: {
            const palette_kind_row* row =
                recognised_kind(start_of(file, largest_text_look, failure));
            return row != nullptr && row->kind == palette_kind::hex;
        }
        case output_kind::act_palette: {
            const palette_kind_row* row = recognised_kind(start_of(file, 772, failure));
            return row != nullptr &&
                   (row->kind == palette_kind::act || row->kind == palette_kind::raw_rgb);
        }
        case output_kind::png_image:
            return looks_like_png(start_of(file, 8, failure));
        case output_kind::lump_archive:
            return is_lump_archive(file, failure);
    }
    return false;
}

const char* kind_name(output_kind kind) {
    switch (kind) {
        case output_kind::mas_palette:
            return "a MAS palette file";
        case output_kind::gimp_palette:
            return "a GIMP palette";
        case output_kind::jasc_palette:
            return "a JASC-PAL palette";
        case output_kind::hex_palette:
            return "a Lospec HEX palette";
        case output_kind::act_palette:
            return "an Adobe colour table";
        case output_kind::png_image:
            return "a PNG image";
        case output_kind::lump_archive:
            return "a lump archive";
    }
    return "";
}

}  // namespace

output_kind output_kind_of(palette_kind kind) {
    switch (kind) {
        case palette_kind::jasc:
            return output_kind::jasc_palette;
        case palette_kind::hex:
            return output_kind::hex_palette;
        case palette_kind::act:
            return output_kind::act_palette;
        case palette_kind::png:
            return output_kind::png_image;
        case palette_kind::mas:
            return output_kind::mas_palette;
        case palette_kind::gimp:
        case palette_kind::paint_net:
        case palette_kind::aseprite:
        case palette_kind::swatch_exchange:
        case palette_kind::riff:
        case palette_kind::animator_pro:
        case palette_kind::animator:
        case palette_kind::raw_rgb:
            break;
    }
    return output_kind::gimp_palette;
}

message replace_refusal(const output_place& place, const char* path, output_kind kind, bool force) {
    if (force || place.existing != existing_file::regular) return message(message_kind::fault);
    if (place.write_protected) return say::write_protected(path);
    if (!place.file) return say::unreadable_output(path, place.failure.error);
    io_failure failure;
    if (size_of(place.file.get()) == 0 || holds_kind(place.file.get(), kind, failure)) {
        return message(message_kind::fault);
    }
    if (failure) return say::unreadable_output(path, failure.error);
    return say::not_overwriting(path, kind_name(kind));
}

message same_file_fault(const output_place& place, const char* output, const char* input,
                        const file_identity& identity) {
    if (!same_file(place.identity, identity)) return message(message_kind::fault);
    return fault_message(status::input_is_output, {.input = input, .output = output});
}

message picture_refusal(const output_place& place, const char* path, const char* archive,
                        const file_identity& archive_identity, const char* palette_path,
                        const file_identity& palette_identity, bool force) {
    message refusal = same_file_fault(place, path, archive, archive_identity);
    if (refusal.empty()) refusal = same_file_fault(place, path, palette_path, palette_identity);
    if (refusal.empty()) refusal = replace_refusal(place, path, output_kind::png_image, force);
    return refusal;
}

bool write_output(const char* path, output_place& place, std::span<const std::uint8_t> data) {
    // The lines so far go first, should the output be the console itself (/dev/stdout).
    flush_console();
    staged_output output;
    if (output.open(place) && output.write(data) && output.commit()) return true;
    // A reader of standard output that went away took what it wanted.
    if (place.standard_output && reader_went_away(output.failure().error)) return true;
    write_fault(status::write_error, {.output = path, .error = output.failure().error});
    return false;
}

bool write_output_in(const output_directory& folder, const std::string& name, bool replace,
                     std::span<const std::uint8_t> data) {
    flush_console();
    staged_output output;
    if (output.open_in(folder, name, replace) && output.write(data) && output.commit()) return true;
    write_fault(status::write_error,
                {.output = folder.path_of(name).c_str(), .error = output.failure().error});
    return false;
}

bool commit_output(staged_output& staged, const char* path, bool to_standard_output) {
    if (!staged.commit() && !(to_standard_output && reader_went_away(staged.failure().error)))
        return write_fault(status::write_error, {.output = path, .error = staged.failure().error});
    write_message(say::wrote(path));
    return true;
}

}  // namespace zuk

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "archive/lump_handlers.h"
#include "archive/lump_name.h"
#include "archive/lump_replace.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/file_identity.h"
#include "io/input_file.h"
#include "io/input_position.h"
#include "io/process_setup.h"
#include "io/processors.h"
#include "io/staged_output.h"
#include "io/whole_file.h"
#include "palette/art_mapping.h"
#include "palette/index_list.h"
#include "palette/palette_fill.h"
#include "palette/srgb.h"
#include "pictures/png_decoding.h"
#include "workflows/art_rows.h"
#include "workflows/dither_options.h"
#include "workflows/lump_background.h"
#include "workflows/lump_shapes.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/picture_options.h"
#include "workflows/remap_options.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// The largest lump whose background is looked for: a sprite's is far smaller.
constexpr std::size_t largest_sprite = 16 * 1024 * 1024;

// Reads the art from `file`, opened as `path`, onto the palette, the rows
// mapped on a thread of their own where there are processors for it; prints
// why it can't. A transparent pixel without its index stops the mapping,
// and is said once the lump is placed (art.transparent_at).
bool read_art(const char* path, std::FILE* file, int open_error, art_rows& art,
              unsigned processors) {
    if (file == nullptr) {
        write_message(
            say::read_fault(whole_read::cannot_open, read_subject::png_file, path, open_error));
        return false;
    }
    const png_outcome outcome = decode_png(file, art, processors);
    if (outcome.fault == png_fault::none) art.finish();
    return png_was_read(path, outcome);
}

// Where the lump is, and whether art may go there; prints why not. The
// archive is walked again from its start, through the descriptor it was
// opened with.
bool place_lump(const archive_source& source, const std::string& name, lump_place& place,
                archive_progress& progress) {
    const char* archive = source.path;
    const std::string upper = upper_cased(name);
    if (!seek_input(source.file.get(), 0))
        return progress.ended(status::read_error, {.input = archive});
    if (!walk_open_archive(
            source.file.get(), archive, threads_for_archive(source.file.get()),
            [&](block_pass& pass, lump_header& lump) {
                return find_lump(pass, upper, place, lump, largest_sprite);
            },
            progress)) {
        return false;
    }
    if (!place.found) {
        if (kind_of(upper.c_str()) == lump_kind::colour_index) return true;
        write_message(say::new_lump_kind(upper.c_str(), archive));
        return false;
    }
    if (place.kind == lump_kind::colour_index || place.kind == lump_kind::palette_index)
        return true;
    write_message(say::not_an_index_lump(upper.c_str(), archive));
    return false;
}

// The indices that the art's pixels should not land on inside the art: the
// old lump's transparent background, and those that --keep lists. Says so
// for each that some do, unless --transparent keeps opaque pixels off it.
void say_holes(const char* name, const char* art_path, const art_rows& art, const lump_place& place,
               const palette& colours, const index_set& kept,
               const std::optional<int>& transparent) {
    std::optional<int> background;
    if (!place.indices.empty()) {
        const std::size_t bytes = place.indices.size();
        const std::uint32_t width = bytes == std::size_t{art.width} * art.height
                                        ? art.width
                                        : guess_width(place.indices, bytes, colours);
        background = background_index(place.indices, width);
    }
    for (int index = 0; index < palette_colours; ++index) {
        const bool is_background = background == index;
        if ((!is_background && !kept.test(static_cast<std::size_t>(index))) || transparent == index)
            continue;
        const std::size_t holes =
            enclosed_pixels(art.indices, art.width, static_cast<unsigned char>(index));
        if (holes > 0)
            write_message(say::pixels_on_transparent(name, holes, art_path, index, is_background));
    }
}

}  // namespace

int insert_command(const command_line& line) {
    if (line.all) return insert_all_command(line);
    const std::string& name = line.operands[1];
    const char* art_path =
        is_standard(line.operands[2]) ? standard_input_name : line.operands[2].c_str();
    const char* output = shown_operand(line.operands[3]);
    art_options options;
    index_set kept;
    if (!read_art_options(line, options, kept) || !fill_options_given(line, "--fill") ||
        standard_input_twice({&line.operands[0], &line.operands[2]}))
        return exit_failed;
    const std::size_t length = line.operands[1].size();
    if (length == 0 || length >= static_cast<std::size_t>(max_name_bytes)) {
        write_message(say::bad_lump_name(line.operands[1].c_str()));
        return exit_failed;
    }
    // The archive is opened once: every read of it, to its end, goes through this descriptor.
    archive_source source = open_archive_operand(line.operands[0]);
    const char* archive = source.path;
    io_failure art_failure;
    const file_handle art_file = open_input_operand(line.operands[2], art_failure);
    const file_identity art_identity = art_file ? identity_of(art_file.get()) : file_identity{};
    console_progress progress = walk_progress(line);
    if (archive_refused(source, "insert") ||
        console_is_archive_or_palette(&source, nullptr, progress) ||
        (art_file && console_is_input_file(art_path, art_identity, progress))) {
        return exit_failed;
    }
    palette colours{};
    if (!load_old_palette(source, colours, progress)) return exit_failed;
    art_rows art(colours, options);
    lump_place place;
    if (line.fill) {
        // The palette is filled for every pixel before the first is mapped:
        // the picture is held whole.
        rgba_picture picture;
        if (!art_file) {
            write_message(say::read_fault(whole_read::cannot_open, read_subject::png_file, art_path,
                                          art_failure.error));
            return exit_failed;
        }
        if (!png_was_read(art_path, decode_png(art_file.get(), picture)) ||
            !place_lump(source, name, place, progress) ||
            !fill_for_new_art(line, source, options, colours, progress, [&](art_colours& weighed) {
                add_picture_pixels(picture, weighed);
                return true;
            })) {
            return exit_failed;
        }
        mapped_art mapped = map_art(picture, colours, options);
        if (!mapped.ok) {
            write_message(
                say::transparent_without_option(art_path, mapped.bad_x, mapped.bad_y, true));
            return exit_failed;
        }
        art.width = picture.width;
        art.height = picture.height;
        art.indices = std::move(mapped.indices);
    } else {
        if (!read_art(art_path, art_file.get(), art_failure.error, art, usable_processors()) ||
            !place_lump(source, name, place, progress)) {
            return exit_failed;
        }
        if (art.transparent_at) {
            write_message(say::transparent_without_option(art_path, art.transparent_at->first,
                                                          art.transparent_at->second,
                                                          art.transparent_is_first));
            return exit_failed;
        }
    }
    const std::string upper = upper_cased(name);
    write_message(say::inserted(upper.c_str(), art.width, art.height, art_path));
    say_holes(upper.c_str(), art_path, art, place, colours, kept, options.transparent);
    const std::size_t bytes =
        (place.kind == lump_kind::palette_index ? pal_header_bytes : 0) + art.indices.size();
    if (!place.found) {
        write_message(say::new_lump(upper.c_str(), bytes));
    } else if (bytes != place.data_bytes) {
        write_message(say::lump_resized(upper.c_str(), bytes, place.data_bytes));
    }
    output_place out = look_at_output_operand(line.operands[3]);
    if (!write_fault(same_file_fault(out, output, archive, source.identity)) ||
        !write_fault(same_file_fault(out, output, art_path, art_identity)) ||
        !write_fault(replace_refusal(out, output, output_kind::lump_archive, line.force))) {
        return exit_failed;
    }
    // The lines so far go first, should the output be the console itself (/dev/stdout).
    flush_console();
    staged_output staged;
    io_failure failure;
    const bool opened = staged.open(out);
    const status written =
        opened ? write_with_lump(source.file.get(), staged.stream(),
                                 threads_for_archive(source.file.get()), place, name, art.indices,
                                 line.fill ? &colours : nullptr, &failure)
               : status::cannot_open_output_file;
    if (!opened) failure = staged.failure();
    if (written == status::write_error && out.standard_output && reader_went_away(failure.error)) {
        staged.discard();
        write_message(say::wrote(output));
        return exit_success;
    }
    if (written != status::ok) {
        staged.discard();
        write_fault(written, {.input = archive,
                              .output = output,
                              .lump = upper_cased(name).c_str(),
                              .error = failure.error});
        return exit_failed;
    }
    return commit_output(staged, output, out.standard_output) ? exit_success : exit_failed;
}

}  // namespace zuk

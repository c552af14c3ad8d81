#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "palette/index_dither.h"
#include "pictures/png_encoding.h"
#include "pictures/preview_picture.h"
#include "zukpal/commands.h"
#include "zukpal/dither_options.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/new_palette.h"
#include "zukpal/palette_filling.h"
#include "zukpal/outputs.h"
#include "zukpal/picture_options.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// The most lumps a contact sheet shows.
constexpr std::size_t sheet_lumps = 64;
constexpr std::uint32_t largest_scale = 16;
constexpr std::uint32_t most_rows = 4096;
// The largest picture drawn: its pixels are held in memory, three bytes each.
constexpr std::uint32_t longest_side = 16384;
constexpr std::uint64_t most_pixels = 32 * 1024 * 1024;

bool within_bound(const picture_size& size) {
    return size.width <= longest_side && size.height <= longest_side &&
           std::uint64_t{size.width} * size.height <= most_pixels;
}

// A whole number from `low` to `high`, or false.
bool read_number(const std::string& text, std::uint32_t low, std::uint32_t high,
                 std::uint32_t& value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && value >= low && value <= high;
}

struct preview_request {
    preview_options drawing;
    std::uint32_t from = 1;  // the first colour-index lump drawn, counted from 1
    std::uint32_t rows = 0;  // --rows; 0 when not given
};

bool read_preview_request(const command_line& line, preview_request& request) {
    std::uint32_t value = 0;
    if (line.scale) {
        if (!read_number(*line.scale, 1, largest_scale, request.drawing.scale)) {
            say::bad_scale(line.scale->c_str());
            return false;
        }
    }
    if (line.transparent) {
        if (!read_number(*line.transparent, 0, palette_colours - 1, value)) {
            say::bad_transparent(line.transparent->c_str());
            return false;
        }
        request.drawing.transparent = static_cast<int>(value);
    }
    if (line.from &&
        !read_number(*line.from, 1, std::numeric_limits<std::int32_t>::max(), request.from)) {
        say::bad_from(line.from->c_str());
        return false;
    }
    if (line.rows) {
        if (!read_number(*line.rows, 1, most_rows, request.rows)) {
            say::bad_rows(line.rows->c_str());
            return false;
        }
        if (!line.lump) {
            say::rows_without_lump();
            return false;
        }
    }
    return true;
}

// Each lump sampled at its width, cut to the rows drawn, and dithered as
// the remap would dither it; prints its line.
std::vector<preview_image> shaped_images(index_samples& samples, const lump_shapes& shapes,
                                         const palette& old_colours, std::uint32_t rows_asked,
                                         const dither_request& dither, index_dither* dithering) {
    std::vector<preview_image> images;
    for (index_lump_sample& sample : samples.lumps) {
        const lump_shape shape =
            shape_of(shapes, sample.name, sample.first, sample.index_bytes, old_colours);
        const std::size_t rows_drawn = rows_asked > 0 ? rows_asked : preview_row_limit;
        const std::size_t drawn = std::min(sample.first.size(), rows_drawn * shape.width);
        sample.first.resize(drawn);
        const auto rows = static_cast<std::uint32_t>((drawn + shape.width - 1) / shape.width);
        say::lump_shape(sample.name.c_str(), shape.width, rows, shape.guessed);
        const bool at_limit = rows_asked == 0 && drawn < sample.index_bytes;
        images.push_back({sample.name, std::move(sample.first), sample.index_bytes, shape.width,
                          shape.guessed, at_limit});
        if (dithering != nullptr && sample.kind == lump_kind::colour_index &&
            dithers(dither, sample.name, shape)) {
            preview_image& image = images.back();
            image.dithered = image.indices;
            dithering->lump(image.dithered, shape.width);
        }
    }
    return images;
}

// The drawing options with the scale settled: the one given, or the default
// brought down, as far as 1, until the picture fits. Prints the message and
// returns false when it does not fit.
bool fit_scale(const std::vector<preview_image>& images, const std::string& title,
               const std::string& note, preview_options& drawing) {
    const bool scale_given = drawing.scale > 0;
    if (!scale_given) drawing.scale = default_scale(images);
    picture_size size = preview_size(images, title, note, drawing);
    while (!scale_given && drawing.scale > 1 && !within_bound(size)) {
        --drawing.scale;
        size = preview_size(images, title, note, drawing);
    }
    if (within_bound(size)) return true;
    say::picture_too_large(size.width, size.height);
    return false;
}

}  // namespace

int preview_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    if (!line.png) {
        say::needs_option("preview", "--png FILE");
        return exit_failure;
    }
    const char* picture_path = line.png->c_str();
    remap_choices choices;
    lump_shapes shapes;
    preview_request asked;
    dither_request dither;
    int level = default_png_level;
    if (!read_remap_choices(line, choices) || !read_preview_request(line, asked) ||
        !read_png_level(line, level) || !read_lump_shapes(line.widths, line.shapes, shapes) ||
        !read_dither_request(line, dither) || !fill_options_given(line, "--fill")) {
        return exit_failure;
    }
    remap_inputs inputs;
    console_progress progress = walk_progress(line);
    if (!load_remap_inputs(archive, new_path,
                           line.targets || line.fill ? padding_note::left_out : padding_note::see_report,
                           inputs, progress) ||
        (line.fill && !fill_for_archive(line, archive, new_path, inputs.old_colours, inputs.new_count, choices,
                                        inputs.new_colours, progress))) {
        return exit_failure;
    }
    const palette& old_colours = inputs.old_colours;
    const palette& new_colours = inputs.new_colours;

    sample_request request;
    request.skip = asked.from - 1;
    request.lumps = line.lump ? 1 : sheet_lumps;
    if (line.lump) request.only = upper_cased(*line.lump);
    // --rows reads enough for that many rows of the widest lump.
    if (asked.rows > 0) request.bytes = std::size_t{asked.rows} * widest_lump;
    index_samples samples;
    if (!walk_archive(
            archive,
            [&](block_pass& pass, lump_header& lump) {
                return sample_index_lumps(pass, request, samples, lump);
            },
            progress)) {
        return exit_failure;
    }
    if (samples.found == 0) {
        say::no_index_lump(line.lump ? line.lump->c_str() : nullptr, archive);
        return exit_failure;
    }
    if (samples.lumps.empty()) {
        say::from_past_the_end(static_cast<int>(asked.from), archive,
                               static_cast<int>(samples.found));
        return exit_failure;
    }
    std::optional<index_dither> dithering;
    if (dither.on) dithering.emplace(old_colours, new_colours, choices, dither.strength);
    const std::vector<preview_image> images = shaped_images(
        samples, shapes, old_colours, asked.rows, dither, dithering ? &*dithering : nullptr);
    const int first = static_cast<int>(asked.from);
    const int last = first + static_cast<int>(images.size()) - 1;
    const int found = static_cast<int>(samples.found);
    const int next = last < found ? last + 1 : 0;
    std::string note = images.size() == 1
                           ? "showing 1 colour-index lump"
                           : "showing " + std::to_string(images.size()) + " colour-index lumps";
    if (static_cast<int>(images.size()) < found) {
        note = say::lumps_shown_text(first, last, found, next);
        say::lumps_shown(first, last, found, next);
    }
    std::string title = "Preview of " + base_name(archive) + " onto " + base_name(new_path) +
                        " by " + distance_title(choices.distance);
    if (dither.on) title += ", dithered at " + std::to_string(dither.percent) + "%";
    const std::string options = remap_options_text(line);
    if (!options.empty()) title += ", " + options;
    preview_options drawing = asked.drawing;
    if (!fit_scale(images, title, note, drawing)) return exit_failure;
    const output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    const preview drawn =
        draw_preview(images, old_colours, new_colours,
                     build_maptable(old_colours, new_colours, choices), title, note, drawing);
    const std::vector<std::uint8_t> png = encode_png(drawn.picture, level);
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk

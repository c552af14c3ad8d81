#include <algorithm>
#include <array>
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
#include "zukpal/outputs.h"
#include "zukpal/palette_filling.h"
#include "zukpal/picture_options.h"
#include "zukpal/preview_sheet.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// The most lumps a contact sheet shows; fewer when they do not all fit
// within the bound.
constexpr std::size_t sheet_lumps = 64;
constexpr std::uint32_t largest_scale = 16;
constexpr std::uint32_t most_rows = 4096;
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
    request.drawing.heat = line.heat;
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

// Each lump sampled at its width, cut to the rows drawn, dithered as the
// remap would dither it, with its mean dE00.
std::vector<preview_image> shaped_images(index_samples& samples, const lump_shapes& shapes,
                                         const palette& old_colours, const palette& new_colours,
                                         std::uint32_t rows_asked,
                                         const std::array<double, palette_colours>& differences,
                                         int transparent, const dither_request& dither,
                                         index_dither* dithering) {
    std::vector<preview_image> images;
    for (index_lump_sample& sample : samples.lumps) {
        const lump_shape shape =
            shape_of(shapes, sample.name, sample.first, sample.index_bytes, old_colours);
        const std::size_t rows_drawn = rows_asked > 0 ? rows_asked : preview_row_limit;
        const std::size_t drawn =
            std::min<std::size_t>(sample.first.size(), rows_drawn * std::size_t{shape.width});
        sample.first.resize(drawn);
        const bool at_limit = rows_asked == 0 && drawn < sample.index_bytes;
        images.push_back({sample.name, std::move(sample.first), sample.index_bytes, shape.width,
                          shape.guessed, at_limit,
                          mean_difference(sample.uses, differences, transparent)});
        if (dithering != nullptr && sample.kind == lump_kind::colour_index &&
            dithers(dither, sample.name, shape)) {
            preview_image& image = images.back();
            image.dithered = image.indices;
            dithering->lump(image.dithered, shape.width);
            // The dither's own pairs, over the rows it dithered.
            image.mean_de00 = mean_difference(image.indices, image.dithered, old_colours,
                                              new_colours, transparent);
        }
    }
    return images;
}

std::uint32_t rows_in(std::size_t indices, std::uint32_t width) {
    return static_cast<std::uint32_t>((indices + width - 1) / width);
}

// The lump's line: its whole shape, and how many rows are drawn when not all.
void say_shape(const preview_image& image) {
    const std::uint32_t rows = rows_in(image.index_bytes, image.width);
    const std::uint32_t drawn = rows_in(image.indices.size(), image.width);
    say::lump_shape(image.label.c_str(), image.width, rows, image.guessed,
                    drawn < rows ? drawn : 0);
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
    if (!load_remap_inputs(
            archive, new_path,
            line.targets || line.fill ? padding_note::left_out : padding_note::see_report, inputs,
            progress) ||
        (line.fill && !fill_for_archive(line, inputs.archive, new_path, inputs.old_colours,
                                        inputs.new_count, choices, inputs.new_colours, progress))) {
        return exit_failure;
    }
    const palette& old_colours = inputs.old_colours;
    const palette& new_colours = inputs.new_colours;

    sample_request request;
    request.skip = asked.from - 1;
    request.lumps = line.lump ? 1 : sheet_lumps;
    request.count_uses = true;
    if (line.lump) request.only = upper_cased(*line.lump);
    // --rows reads enough for that many rows of the widest lump.
    if (asked.rows > 0) request.bytes = std::size_t{asked.rows} * widest_lump;
    index_samples samples;
    if (!walk_archive_again(
            inputs.archive.file.get(), archive,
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
    const remap_table table = build_maptable(old_colours, new_colours, choices);
    std::optional<index_dither> dithering;
    if (dither.on) dithering.emplace(old_colours, new_colours, choices, dither.strength);
    std::vector<preview_image> images =
        shaped_images(samples, shapes, old_colours, new_colours, asked.rows,
                      remap_differences(old_colours, new_colours, table), asked.drawing.transparent,
                      dither, dithering ? &*dithering : nullptr);
    const int first = static_cast<int>(asked.from);
    const int found = static_cast<int>(samples.found);
    std::string title = "Preview of " + base_name(archive) + " onto " + base_name(new_path) +
                        " by " + distance_title(choices.distance);
    if (dither.on) title += ", dithered at " + std::to_string(dither.percent) + "%";
    const std::string options = remap_options_text(line);
    if (!options.empty()) title += ", " + options;
    preview_options drawing = asked.drawing;
    const sheet_plan plan = plan_sheet(images, title, first, found, drawing);
    if (!plan.fits) {
        const preview_image& alone = images.front();
        say_shape(alone);
        const int from_next = !line.lump && first < found ? first + 1 : 0;
        say::picture_too_large(plan.too_large.width, plan.too_large.height, plan.advice,
                               alone.label.c_str(), plan.advised, from_next);
        return exit_failure;
    }
    drawing.scale = plan.scale;
    for (const preview_image& image : images) say_shape(image);
    const std::string note = sheet_note(images.size(), first, found);
    if (static_cast<int>(images.size()) < found) say::lumps_shown(note.c_str());
    output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    const preview drawn =
        draw_preview(images, old_colours, new_colours, table, title, note, drawing);
    const std::vector<std::uint8_t> png = encode_png(drawn.picture, level);
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk

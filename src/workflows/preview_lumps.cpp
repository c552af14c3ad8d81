#include "workflows/preview_lumps.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "archive/archive_file.h"
#include "archive/lump_name.h"
#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "palette/blurred_difference.h"
#include "palette/remap_report.h"
#include "palette/srgb.h"
#include "workflows/palette_filling.h"
#include "workflows/remap_options.h"

namespace zuk {
namespace {

constexpr std::uint32_t largest_scale = 16;
constexpr std::uint32_t most_rows = 4096;

// A whole number from `low` to `high`, or false.
bool read_number(const std::string& text, std::uint32_t low, std::uint32_t high,
                 std::uint32_t& value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && value >= low && value <= high;
}

std::uint32_t rows_in(std::size_t indices, std::uint32_t width) {
    return static_cast<std::uint32_t>((indices + width - 1) / width);
}

}  // namespace

bool read_preview_request(const command_line& line, preview_request& request) {
    if (line.scale) {
        if (!read_number(*line.scale, 1, largest_scale, request.drawing.scale)) {
            write_message(say::bad_scale(line.scale->c_str()));
            return false;
        }
    }
    std::optional<int> transparent;
    if (!read_transparent(line, transparent)) return false;
    if (transparent) request.drawing.transparent = *transparent;
    request.drawing.heat = line.heat;
    if (line.from &&
        !read_number(*line.from, 1, std::numeric_limits<std::int32_t>::max(), request.from)) {
        write_message(say::bad_from(line.from->c_str()));
        return false;
    }
    if (line.rows) {
        if (!read_number(*line.rows, 1, most_rows, request.rows)) {
            write_message(say::bad_rows(line.rows->c_str()));
            return false;
        }
        if (!line.lump) {
            write_message(say::rows_without_lump());
            return false;
        }
    }
    return true;
}

bool set_up_preview(const command_line& line, archive_progress& progress, preview_setup& setup) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    remap_inputs& inputs = setup.inputs;
    if (!read_remap_choices(line, setup.choices) || !read_preview_request(line, setup.asked) ||
        !read_png_level(line, setup.png_level) ||
        !read_lump_shapes(line.widths, line.shapes, setup.shapes) ||
        !read_dither_request(line, setup.dither) || !read_table_request(line, setup.tables) ||
        !fill_options_given(line, "--fill")) {
        return false;
    }
    return load_remap_inputs(
               archive, new_path,
               line.targets || line.fill ? padding_note::left_out : padding_note::see_report,
               inputs, progress, "preview") &&
           (!line.fill ||
            fill_for_archive(line, inputs.archive, new_path, inputs.old_colours, inputs.new_count,
                             setup.choices, inputs.new_colours, progress));
}

bool sample_preview_lumps(const archive_source& archive, const command_line& line,
                          const preview_request& asked, const preview_sampling& sampling,
                          index_samples& samples, archive_progress& progress) {
    sample_request request;
    request.skip = asked.from - 1;
    request.lumps = line.lump ? 1 : sampling.lumps;
    request.count_uses = true;
    request.stop_once_taken = !sampling.whole_archive;
    request.count_all = sampling.count_all;
    if (line.lump) request.only = upper_cased(*line.lump);
    // --rows reads enough for that many rows of the widest lump.
    if (asked.rows > 0) request.bytes = std::size_t{asked.rows} * widest_lump;
    // The lumps after those taken are only counted, by their size fields,
    // seeking over their data; counting every index reads them all.
    const auto walk = sampling.count_all ? walk_archive_again : walk_archive_again_seeking;
    if (!walk(
            archive.file.get(), archive.path,
            [&](block_pass& pass, lump_header& lump) {
                return sample_index_lumps(pass, request, samples, lump);
            },
            progress)) {
        return false;
    }
    if (samples.found == 0) {
        if (!sampling.one_is_needed) return true;
        write_message(say::no_index_lump(line.lump ? line.lump->c_str() : nullptr, archive.path));
        return false;
    }
    if (samples.lumps.empty()) {
        write_message(say::from_past_the_end(static_cast<int>(asked.from), archive.path,
                                             static_cast<int>(samples.found)));
        return false;
    }
    return true;
}

// A dithered lump's blurred differences, and their mean over the pixels
// that are not transparent.
void blur_dithered(preview_image& image, const palette& old_colours, const palette& new_colours,
                   int transparent) {
    const std::size_t rows = image.indices.size() / image.width;
    const std::size_t n = rows * image.width;
    const auto shown = [&](std::span<const unsigned char> indices, const palette& colours) {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            const colour c = display_colour(colours[indices[i]]);
            rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        }
        return rgb;
    };
    const std::vector<double> differences = blurred_differences(
        shown(image.indices, old_colours), shown(image.dithered, new_colours), image.width, rows);
    image.blurred.assign(image.indices.size(), 0.0f);
    difference_sum sum;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        image.blurred[i] = static_cast<float>(differences[i]);
        if (image.indices[i] == transparent) continue;
        sum.total += differences[i];
        ++sum.pixels;
    }
    if (sum.pixels > 0) image.blurred_de00 = sum.mean();
}

// Each lump sampled at its width, cut to the rows drawn, dithered as the
// remap would dither it, with its mean dE00.
std::vector<preview_image> shaped_images(index_samples& samples, const lump_shapes& shapes,
                                         const palette& old_colours, const palette& new_colours,
                                         std::uint32_t rows_asked,
                                         const std::array<double, palette_colours>& differences,
                                         int transparent, const dither_request& dither,
                                         index_dither* dithering, const rewrite_tables* tables,
                                         const remap_table* remap) {
    std::vector<preview_image> images;
    const old_colour_distances distances(old_colours);
    for (index_lump_sample& sample : samples.lumps) {
        const std::span<const unsigned char> whole[] = {sample.first};
        const lump_shape shape =
            shape_of(shapes, sample.name, whole, sample.index_bytes, distances);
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
            // A lump drawn in part is dithered as far as it is drawn: as a
            // torus only when it is drawn whole.
            lump_dither how = dither_of(dither, sample.name, shape);
            how.wrap = how.wrap && drawn == sample.index_bytes;
            dithering->lump(image.dithered, shape.width, how);
            // The dither's own pairs, over the rows it dithered, and what
            // the eye sees of them from a step back.
            image.mean_de00 = mean_difference(image.indices, image.dithered, old_colours,
                                              new_colours, transparent);
            blur_dithered(image, old_colours, new_colours, transparent);
        }
        if (tables != nullptr && remap != nullptr && sample.kind == lump_kind::palette_index &&
            rekeys(*tables, sample.name.c_str(), sample.size)) {
            preview_image& image = images.back();
            image.dithered = rekeyed_rows(image.indices, tables->key, index_table_of(*remap));
            image.mean_de00 = mean_difference(image.indices, image.dithered, old_colours,
                                              new_colours, transparent);
        }
    }
    return images;
}

void say_shape(const preview_image& image) {
    const std::uint32_t rows = rows_in(image.index_bytes, image.width);
    const std::uint32_t drawn = rows_in(image.indices.size(), image.width);
    write_message(say::lump_shape(image.label.c_str(), image.width, rows, image.guessed,
                                  drawn < rows ? drawn : 0));
}

}  // namespace zuk

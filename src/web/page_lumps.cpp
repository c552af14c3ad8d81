#include <algorithm>
#include <optional>
#include <string>

#include "archive/archive_file.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/input_position.h"
#include "palette/bestfit.h"
#include "palette/ciede2000.h"
#include "palette/remap_report.h"
#include "palette/srgb.h"
#include "pictures/preview_picture.h"
#include "web/json_text.h"
#include "web/page_answers.h"
#include "workflows/lump_shapes.h"
#include "workflows/new_palette.h"
#include "workflows/preview_lumps.h"
#include "workflows/remap_options.h"

namespace zuk {
namespace {

// Three 8-bit components as "#rrggbb".
std::string hex_text_8(const std::uint8_t* c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex = "#";
    for (int i = 0; i < 3; ++i) hex += {digits[c[i] >> 4], digits[c[i] & 15]};
    return hex;
}

// The longest side of a lump's thumbnail.
constexpr std::uint32_t thumbnail_side = 64;

// A name's bytes as hexadecimal digits: the page hands a name back to the
// module byte for byte, whatever its encoding.
std::string hex_bytes(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += {digits[byte >> 4], digits[byte & 15]};
    }
    return hex;
}

// The image shrunk to fit thumbnail_side a side, each pixel the nearest of
// the image's; the pixels past its last index stay clear.
void append_thumbnail(std::vector<std::uint8_t>& rgba, const rgb_picture& picture,
                      std::size_t pixels, std::uint32_t& width, std::uint32_t& height) {
    const std::uint32_t longest = std::max({picture.width, picture.height, thumbnail_side});
    width = std::max<std::uint32_t>(1, picture.width * thumbnail_side / longest);
    height = std::max<std::uint32_t>(1, picture.height * thumbnail_side / longest);
    rgb_picture shrunk = blank_picture(width, height, 0);
    std::vector<bool> drawn(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t from = std::size_t{y * picture.height / height} * picture.width +
                                     x * picture.width / width;
            const std::size_t to = std::size_t{y} * width + x;
            std::copy_n(&picture.pixels[3 * from], 3, &shrunk.pixels[3 * to]);
            drawn[to] = from < pixels;
        }
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const std::uint8_t* p = &shrunk.pixels[3 * i];
        rgba.insert(rgba.end(), {p[0], p[1], p[2], static_cast<std::uint8_t>(drawn[i] ? 255 : 0)});
    }
}

// The lump's fields: its shape from the image, its kind and size from the
// sample, whose indices the image holds now.
void lump_fields(json_text& json, const preview_image& image, const index_lump_sample& sample) {
    const auto rows =
        static_cast<std::int64_t>((image.index_bytes + image.width - 1) / image.width);
    json.key("name").string(image.label).key("bytes").string(hex_bytes(image.label));
    json.key("kind").string(kind_label(sample.kind)).key("size").number(sample.size);
    json.key("indexBytes").number(static_cast<std::int64_t>(image.index_bytes));
    json.key("width").number(image.width).key("rows").number(rows);
    json.key("drawnRows")
        .number(static_cast<std::int64_t>((image.indices.size() + image.width - 1) / image.width));
    json.key("guessed").boolean(image.guessed).key("label").string(preview_label(image));
}

// The uses and the first indices of the lumps whose headers are `at`, each
// read from its offset through a stream of its own on the open archive.
bool sample_lumps_at(const archive_source& archive, std::span<const std::uint64_t> at,
                     const sample_request& request, index_samples& samples,
                     archive_progress& progress) {
    const file_handle again = read_again(archive.file.get());
    if (!again) return progress.ended(status::read_error, {.input = archive.path});
    for (const std::uint64_t offset : at) {
        index_samples here;
        if (!seek_input(again.get(), offset) || !walk_open_archive(
                                                    again.get(), archive.path, pass_threads::none,
                                                    [&](block_pass& pass, lump_header& lump) {
                                                        return sample_index_lump_here(pass, request,
                                                                                      here, lump);
                                                    },
                                                    progress)) {
            return false;
        }
        if (here.lumps.empty()) {
            write_message(say::no_index_lump_at(offset, archive.path));
            return false;
        }
        samples.lumps.push_back(std::move(here.lumps.front()));
        ++samples.found;
    }
    return true;
}

// The lumps `at` (or with none, those that `line` and `asked` choose), as
// the preview takes them: every index counted, the first kept.
bool sample_page_lumps(const archive_source& archive, const command_line& line,
                       std::span<const std::uint64_t> at, const preview_request& asked,
                       const preview_sampling& sampling, index_samples& samples,
                       archive_progress& progress) {
    if (at.empty()) {
        return sample_preview_lumps(archive, line, asked, sampling, samples, progress);
    }
    sample_request request;
    request.lumps = 1;
    request.count_uses = true;
    request.stop_once_taken = true;
    if (asked.rows > 0) request.bytes = std::size_t{asked.rows} * widest_lump;
    return sample_lumps_at(archive, at, request, samples, progress);
}

// The heat image's colours for its legend: {"caption", "ticks": [...],
// "stops": [[dE00, "#rrggbb"], ...], "beyond": "#rrggbb"}, the stops a
// tenth of a tick apart, as the preview's own legend draws its bar.
void heat_legend(json_text& json) {
    json.key("heat").begin_object().key("caption").string(heat_caption);
    json.key("ticks").begin_array();
    for (const double tick : heat_ticks) json.number(tick, 1);
    json.end_array().key("stops").begin_array();
    for (std::size_t k = 0; k + 1 < heat_ticks.size(); ++k) {
        for (int step = 0; step < 10 || (k + 2 == heat_ticks.size() && step == 10); ++step) {
            const double de00 = heat_ticks[k] + step * (heat_ticks[k + 1] - heat_ticks[k]) / 10;
            std::uint8_t c[3];
            heat_colour(de00, c);
            json.begin_array().number(de00, 2).string(hex_text_8(c)).end_array();
        }
    }
    const std::uint8_t* beyond = heat_beyond;
    json.end_array().key("beyond").string(hex_text_8(beyond)).end_object();
}

}  // namespace

// {"shown": [{"name", "bytes", "kind", "size", "indexBytes", "width", "rows",
//  "drawnRows", "guessed", "label", "thumbnail": [width, height]}, ...]}
// and the thumbnails' pixels one after another.
int page_lumps(const command_line& line, std::span<const std::uint64_t> at) {
    const char* archive = line.operands[0].c_str();
    lump_shapes shapes;
    preview_request asked;
    archive_source source;
    palette colours{};
    console_progress progress(console_progress::lines::faults_only,
                              console_progress::reasons::shown);
    if (!read_preview_request(line, asked) || !read_lump_shapes(line.widths, line.shapes, shapes) ||
        !load_archive_palette(archive, source, colours, progress)) {
        return exit_failed;
    }
    index_samples samples;
    if (!sample_page_lumps(source, line, at, asked, {}, samples, progress)) return exit_failed;
    // Before a new palette, the old colours stand for both: no figure of a remap is drawn.
    const remap_table unchanged = build_maptable(colours, colours, {});
    std::vector<preview_image> images =
        shaped_images(samples, shapes, colours, colours, 0, {}, no_transparent, {}, nullptr);
    for (preview_image& image : images) {
        image.mean_de00.reset();
        say_shape(image);
    }

    json_text json;
    std::vector<std::uint8_t> thumbnails;
    json.begin_object().key("shown").begin_array();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const preview_image& image = images[i];
        const rgb_picture before = draw_lump(image, 1, lump_image::before, colours, colours,
                                             unchanged, asked.drawing.transparent);
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        append_thumbnail(thumbnails, before, image.indices.size(), width, height);
        json.begin_object();
        lump_fields(json, image, samples.lumps[i]);
        json.key("thumbnail").begin_array().number(width).number(height).end_array().end_object();
    }
    json.end_array().end_object();
    return write_answer(line.operands[1], json.text()) && write_answer(line.operands[2], thumbnails)
               ? exit_success
               : exit_failed;
}

// {"name", "bytes", "kind", "size", "indexBytes", "width", "rows", "drawnRows",
//  "guessed", "label", "meanDe00", "blurredDe00" (a dithered lump's)}, and the pixels: width x
//  drawnRows before
// the remap, then as many after it, then as many of each pixel's dE00 (the
// preview's heat), the last two with a new palette only.
int page_lump(const command_line& line, bool new_palette, std::span<const std::uint64_t> at) {
    const char* archive = line.operands[0].c_str();
    const std::size_t answers = new_palette ? 2 : 1;
    console_progress progress(console_progress::lines::faults_only,
                              console_progress::reasons::shown);
    preview_setup setup;
    const bool set_up = new_palette
                            ? set_up_preview(line, progress, setup)
                            : read_preview_request(line, setup.asked) &&
                                  read_lump_shapes(line.widths, line.shapes, setup.shapes) &&
                                  load_archive_palette(archive, setup.inputs.archive,
                                                       setup.inputs.old_colours, progress);
    if (!set_up) return exit_failed;
    const remap_inputs& inputs = setup.inputs;
    index_samples samples;
    if (!sample_page_lumps(inputs.archive, line, at, setup.asked,
                           {.lumps = 1, .whole_archive = false}, samples, progress)) {
        return exit_failed;
    }
    const palette& old_colours = inputs.old_colours;
    const palette& new_colours = new_palette ? inputs.new_colours : inputs.old_colours;
    const remap_table table = build_maptable(old_colours, new_colours, setup.choices);
    std::optional<index_dither> dithering;
    if (new_palette && setup.dither.on) {
        dithering.emplace(old_colours, new_colours, setup.choices, setup.dither.strength);
    }
    const int transparent = setup.asked.drawing.transparent;
    std::optional<rewrite_tables> rekeyed;
    if (new_palette && setup.tables.rekey)
        rekeyed = rewrite_tables_of(setup.tables, old_colours, new_colours, setup.choices);
    std::vector<preview_image> images =
        shaped_images(samples, setup.shapes, old_colours, new_colours, setup.asked.rows,
                      remap_differences(old_colours, new_colours, table), transparent, setup.dither,
                      dithering ? &*dithering : nullptr, rekeyed ? &*rekeyed : nullptr, &table);
    preview_image& image = images.front();
    if (!new_palette) image.mean_de00.reset();
    say_shape(image);

    // Each pixel's old index, and with a new palette its new one, as the
    // remap writes it; and the dE00 of each pair of them that the pixels hold.
    std::vector<std::uint8_t> indices(image.indices.begin(), image.indices.end());
    std::vector<bool> paired(palette_colours * palette_colours);
    json_text json;
    json.begin_object();
    lump_fields(json, image, samples.lumps.front());
    if (new_palette && image.mean_de00) json.key("meanDe00").number(*image.mean_de00, 2);
    if (new_palette && image.blurred_de00) json.key("blurredDe00").number(*image.blurred_de00, 2);
    if (new_palette) {
        json.key("dithered").boolean(!image.dithered.empty()).key("pairs").begin_array();
        for (std::size_t i = 0; i < image.indices.size(); ++i) {
            const unsigned char old_index = image.indices[i];
            const unsigned char new_index =
                image.dithered.empty() ? static_cast<unsigned char>(table[old_index] & 0xFF)
                                       : image.dithered[i];
            indices.push_back(new_index);
            if (paired[old_index * palette_colours + new_index]) continue;
            paired[old_index * palette_colours + new_index] = true;
            json.begin_array().number(old_index).number(new_index);
            json.number(colour_difference(old_colours[old_index], new_colours[new_index]), 2);
            json.end_array();
        }
        json.end_array();
        heat_legend(json);
    }
    json.end_object();
    // Before, and with a new palette after and the heat of each pixel's dE00.
    std::vector<std::uint8_t> pixels;
    for (const lump_image which : {lump_image::before, lump_image::after, lump_image::heat}) {
        if (which != lump_image::before && !new_palette) break;
        append_rgba(pixels,
                    draw_lump(image, 1, which, old_colours, new_colours, table, transparent),
                    image.indices.size());
    }
    return write_answer(line.operands[answers], json.text()) &&
                   write_answer(line.operands[answers + 1], pixels) &&
                   write_answer(line.operands[answers + 2], indices)
               ? exit_success
               : exit_failed;
}

}  // namespace zuk

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "palette/blurred_difference.h"
#include "palette/index_dither.h"
#include "palette/remap_report.h"
#include "pictures/png_encoding.h"
#include "pictures/report_picture.h"
#include "zukpal/commands.h"
#include "zukpal/dither_options.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/palette_filling.h"
#include "zukpal/picture_options.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// The rows of each lump that the dither's figures look at, as a preview draws.
constexpr std::size_t preview_rows = 512;

// Counts the colour indices of the whole archive; prints the message of a fault.
bool count_archive(const archive_source& archive, use_counts& counts, archive_progress& progress) {
    return walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) { return count_indices(pass, counts, lump); },
        progress);
}

// The lump's indices, whole rows of them, as 8-bit sRGB through `colours`.
std::vector<std::uint8_t> shown(std::span<const unsigned char> indices, const palette& colours) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(indices.size() * 3);
    for (const unsigned char i : indices) {
        const colour& c = colours[i];
        for (const std::uint8_t v : {c.red, c.green, c.blue})
            rgb.push_back(eight_bit(std::min<std::uint8_t>(v, 63)));
    }
    return rgb;
}

// What the dither does to the lumps it dithers, seen from a step back: the
// blurred difference from the old art, by the table and dithered, over the
// rows a preview draws of each lump. Prints each lump's shape, then the
// figures. False, with the fault told, when the walk fails.
bool say_dither_result(const archive_source& archive, const lump_shapes& shapes,
                       const dither_request& dither, const palette& old_colours,
                       const palette& new_colours, const remap_choices& choices,
                       archive_progress& progress) {
    const remap_table table = build_maptable(old_colours, new_colours, choices);
    index_dither dithering(old_colours, new_colours, choices, dither.strength);
    difference_sum nearest, dithered;
    int lumps = 0;
    sample_request sampled;
    const bool walked = walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) {
            return visit_index_lump_samples(
                pass, sampled,
                [&](index_lump_sample& sample) {
                    if (sample.kind != lump_kind::colour_index) return;
                    const lump_shape shape = shape_of(shapes, sample.name, sample.first,
                                                      sample.index_bytes, old_colours);
                    if (!dithers(dither, sample.name, shape)) return;
                    ++lumps;
                    const std::size_t rows =
                        std::min(sample.first.size() / shape.width, preview_rows);
                    say::lump_shape(sample.name.c_str(), shape.width,
                                    static_cast<std::uint32_t>(rows), shape.guessed);
                    std::vector<unsigned char> indices(
                        sample.first.begin(),
                        sample.first.begin() + static_cast<std::ptrdiff_t>(rows * shape.width));
                    const std::vector<std::uint8_t> old_art = shown(indices, old_colours);
                    std::vector<unsigned char> by_table(indices);
                    for (unsigned char& i : by_table)
                        i = static_cast<unsigned char>(table[i] & 0xFF);
                    dithering.lump(indices, shape.width);
                    nearest.add(blurred_difference(old_art, shown(by_table, new_colours),
                                                   shape.width, rows));
                    dithered.add(blurred_difference(old_art, shown(indices, new_colours),
                                                    shape.width, rows));
                },
                lump);
        },
        progress);
    if (walked) say::dither_result(dither.percent, lumps, nearest.mean(), dithered.mean());
    return walked;
}

// Where the new palette was padded: how many of the art's pixels land on
// the padding, and the mean dE00 of a remap that leaves the padding out.
void say_padding_cost(const remap_report& report, int count, const palette& old_colours,
                      const palette& new_colours, const remap_choices& choices) {
    std::uint64_t landed = 0;
    for (const remap_entry& entry : report.entries) {
        if (!entry.kept && entry.new_index >= count) landed += entry.uses;
    }
    remap_choices without = choices;
    for (int i = count; i < palette_colours; ++i)
        without.targets.reset(static_cast<std::size_t>(i));
    double mean_without = report.weighted_mean_de00;
    if (without.targets.any()) {
        use_counts uses{};
        for (std::size_t i = 0; i < uses.size(); ++i) uses[i] = report.entries[i].uses;
        mean_without = build_remap_report(old_colours, new_colours,
                                          build_maptable(old_colours, new_colours, without), uses,
                                          choices.distance, choices.keep)
                           .weighted_mean_de00;
    }
    say::padding_cost(count, landed, report.counted_uses, report.weighted_mean_de00, mean_without);
}

}  // namespace

int report_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    const char* picture_path = line.png ? line.png->c_str() : nullptr;
    remap_choices choices;
    dither_request dither;
    lump_shapes shapes;
    int level = default_png_level;
    if (!read_remap_choices(line, choices) || !read_png_level(line, level) ||
        !read_dither_request(line, dither) || !fill_options_given(line, "--fill") ||
        !read_lump_shapes(line.widths, line.shapes, shapes)) {
        return exit_failure;
    }
    remap_inputs inputs;
    use_counts counts{};
    console_progress progress = walk_progress(line);
    if (!load_remap_inputs(archive, new_path,
                           line.targets || line.fill ? padding_note::left_out : padding_note::bare,
                           inputs, progress) ||
        (line.fill && !fill_for_archive(line, inputs.archive, new_path, inputs.old_colours,
                                        inputs.new_count, choices, inputs.new_colours, progress)) ||
        !count_archive(inputs.archive, counts, progress)) {
        return exit_failure;
    }
    const palette& old_colours = inputs.old_colours;
    const palette& new_colours = inputs.new_colours;
    const remap_report report = build_remap_report(
        old_colours, new_colours, build_maptable(old_colours, new_colours, choices), counts,
        choices.distance, choices.keep);
    if (!line.summary) {
        say::report_header();
        for (std::size_t i = 0; i < report.entries.size(); ++i) {
            say::report_row(static_cast<int>(i), report.entries[i], report.total_uses);
        }
    }
    say::report_summary(report);
    if (!line.targets && !line.fill && inputs.new_count < palette_colours) {
        say_padding_cost(report, inputs.new_count, old_colours, new_colours, choices);
    }
    if (dither.on && !say_dither_result(inputs.archive, shapes, dither, old_colours, new_colours,
                                        choices, progress)) {
        return exit_failure;
    }
    if (picture_path == nullptr) return exit_success;
    output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    // The padding the fill has not given colours to.
    index_set padding = padding_of(inputs);
    index_set filled;
    if (line.fill && read_free_entries(line, inputs.new_count, filled)) padding &= ~filled;
    const std::vector<std::uint8_t> png =
        encode_png(remap_picture(report, base_name(archive), base_name(new_path),
                                 remap_options_text(line), padding),
                   level);
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "io/processors.h"
#include "palette/blurred_difference.h"
#include "palette/ciede2000.h"
#include "palette/dither_method.h"
#include "palette/index_dither.h"
#include "palette/remap_report.h"
#include "palette/srgb.h"
#include "pictures/png_encoding.h"
#include "pictures/preview_picture.h"
#include "pictures/report_picture.h"
#include "workflows/dither_options.h"
#include "workflows/lump_shapes.h"
#include "workflows/new_palette.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/picture_options.h"
#include "workflows/remap_options.h"
#include "workflows/report_building.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// The lump's indices, whole rows of them, as 8-bit sRGB through `colours`.
std::vector<std::uint8_t> shown(std::span<const unsigned char> indices, const palette& colours) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(indices.size() * 3);
    for (const unsigned char i : indices) {
        const colour c = display_colour(colours[i]);
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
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
    difference_sum nearest, dithered, nearest_plain, dithered_plain;
    // The plain difference of each pair of an old colour and a new one, once.
    std::vector<double> pairs(palette_colours * palette_colours, -1);
    const auto plain = [&](std::span<const unsigned char> old_indices,
                           std::span<const unsigned char> new_indices) {
        difference_sum sum;
        for (std::size_t i = 0; i < old_indices.size(); ++i) {
            double& d = pairs[std::size_t{old_indices[i]} * palette_colours + new_indices[i]];
            if (d < 0)
                d = colour_difference(old_colours[old_indices[i]], new_colours[new_indices[i]]);
            sum.total += d;
            ++sum.pixels;
        }
        return sum;
    };
    int lumps = 0;
    const bool walked = walk_dithered_lumps(
        archive, shapes, dither, old_colours, progress, usable_processors(),
        [&](index_lump_sample& sample, const lump_shape& shape, bool dithers_it) {
            if (!dithers_it) return;
            ++lumps;
            const std::size_t rows = std::min(sample.first.size() / shape.width, preview_row_limit);
            write_message(say::lump_shape(sample.name.c_str(), shape.width,
                                          static_cast<std::uint32_t>(rows), shape.guessed));
            const std::vector<unsigned char> old_indices(
                sample.first.begin(),
                sample.first.begin() + static_cast<std::ptrdiff_t>(rows * shape.width));
            std::vector<unsigned char> indices(old_indices);
            const std::vector<std::uint8_t> old_art = shown(indices, old_colours);
            std::vector<unsigned char> by_table(indices);
            for (unsigned char& i : by_table) i = static_cast<unsigned char>(table[i] & 0xFF);
            lump_dither how = dither_of(dither, sample.name, shape);
            how.wrap = how.wrap && indices.size() == sample.index_bytes;
            dithering.lump(indices, shape.width, how);
            nearest.add(
                blurred_difference(old_art, shown(by_table, new_colours), shape.width, rows));
            dithered.add(
                blurred_difference(old_art, shown(indices, new_colours), shape.width, rows));
            nearest_plain.add(plain(old_indices, by_table));
            dithered_plain.add(plain(old_indices, indices));
        });
    if (!walked) return false;
    const std::string how = dither_how(dither);
    write_message(say::dither_result(how.c_str(), lumps, {nearest.mean(), nearest_plain.mean()},
                                     {dithered.mean(), dithered_plain.mean()}));
    return true;
}

// What each archive's report sums to: the bytes of the colours counted, and
// the means over them.
struct pooled_figures {
    std::uint64_t bytes = 0;
    double distance_sum = 0, de00_sum = 0;
    double largest_de00 = 0;
    void add(const remap_report& report) {
        const auto uses = static_cast<double>(report.counted_uses);
        bytes += report.counted_uses;
        distance_sum += report.weighted_mean_distance * uses;
        de00_sum += report.weighted_mean_de00 * uses;
        largest_de00 = std::max(largest_de00, report.largest_used_de00);
    }
    double mean_distance() const {
        return bytes > 0 ? distance_sum / static_cast<double>(bytes) : 0;
    }
    double mean_de00() const { return bytes > 0 ? de00_sum / static_cast<double>(bytes) : 0; }
};

// report ARCHIVE... NEWPALETTE: a table for each archive, each from its own
// old palette, and the total of them all; with --summary a line each. The
// fill is chosen once for all the art; --png draws the total, of one old
// palette.
int several_report(const command_line& line, archive_progress& progress) {
    built_report built;
    if (!read_report_options(line, built)) return exit_failed;
    remap_choices& choices = built.choices;
    const std::span<const std::string> archives(line.operands.data(), line.operands.size() - 1);
    const char* new_path = line.operands.back().c_str();
    several_inputs inputs;
    if (!load_several_inputs(
            archives, new_path,
            line.targets || line.fill ? padding_note::left_out : padding_note::bare, inputs,
            progress, "report")) {
        return exit_failed;
    }
    bool one_palette = true;
    for (const archive_input& input : inputs.archives)
        one_palette = one_palette && input.old_colours == inputs.archives.front().old_colours;
    if (line.png && !one_palette) {
        write_message(say::picture_of_several_palettes());
        return exit_failed;
    }
    if (line.fill && !fill_for_inputs(line, inputs, new_path, choices, progress))
        return exit_failed;
    const palette& new_colours = inputs.new_colours;
    use_counts all_uses{};
    pooled_figures total;
    for (archive_input& input : inputs.archives) {
        use_counts counts{};
        light_table_samples tables;
        if (!count_archive_indices(input.archive, counts, progress, &tables)) return exit_failed;
        for (std::size_t i = 0; i < counts.size(); ++i) all_uses[i] += counts[i];
        const palette& old_colours = input.old_colours;
        const remap_report report = build_remap_report(
            old_colours, new_colours, build_maptable(old_colours, new_colours, choices), counts,
            choices.distance, choices.keep, mapped_old_indices(choices));
        total.add(report);
        if (line.summary) {
            write_message(say::report_archive_line(input.archive.path, report));
            continue;
        }
        write_message(say::report_archive_heading(input.archive.path));
        write_message(say::report_header());
        for (std::size_t i = 0; i < report.entries.size(); ++i)
            write_message(
                say::report_row(static_cast<int>(i), report.entries[i], report.total_uses));
        write_message(say::report_summary(report));
        write_message(
            padding_cost_line(line, inputs.new_count, old_colours, new_colours, choices, report));
        if (built.dither.on && !say_dither_result(input.archive, built.shapes, built.dither,
                                                  old_colours, new_colours, choices, progress)) {
            return exit_failed;
        }
        say_light_tables(tables, built.tables, old_colours, new_colours, choices, counts);
    }
    const palette& first_colours = inputs.archives.front().old_colours;
    // One old palette: the total is the report of every archive's counts.
    const remap_report whole = build_remap_report(
        first_colours, new_colours, build_maptable(first_colours, new_colours, choices), all_uses,
        choices.distance, choices.keep, mapped_old_indices(choices));
    if (line.summary) {
        write_message(say::report_total_line(inputs.archives.size(), total.bytes, total.mean_de00(),
                                             total.largest_de00));
    } else if (one_palette) {
        write_message(say::report_total_heading(inputs.archives.size()));
        write_message(say::report_summary(whole));
    } else {
        write_message(say::report_pooled_total(inputs.archives.size(), total.bytes,
                                               total.mean_distance(), total.mean_de00(),
                                               total.largest_de00));
    }
    if (!line.png) return exit_success;
    std::string names;
    for (std::size_t i = 0; i < archives.size(); ++i)
        names += (i == 0                     ? ""
                  : i + 1 == archives.size() ? " and "
                                             : ", ") +
                 base_name(archives[i].c_str());
    const bool written = write_picture(line, inputs, picture_kind::report, built.png_level, [&] {
        index_set padding = padding_of(inputs);
        index_set filled;
        if (line.fill && read_free_entries(line, inputs.new_count, filled)) padding &= ~filled;
        return remap_picture(whole, names, base_name(new_path), remap_options_text(line), padding);
    });
    return written ? exit_success : exit_failed;
}

}  // namespace

int report_command(const command_line& line) {
    // The picture on standard output: the table and the summary go to standard error.
    if (line.png && is_standard(*line.png)) set_console_streams(console_streams::all_on_error);
    console_progress progress = walk_progress(line);
    progress.set_negative_sizes(console_progress::negative_sizes::warned);
    if (line.operands.size() > 2) return several_report(line, progress);
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    built_report built;
    if (!build_report(line, progress, built)) return exit_failed;
    const palette& old_colours = built.inputs.old_colours;
    const palette& new_colours = built.inputs.new_colours;
    const remap_report& report = built.report;
    if (!line.summary) {
        write_message(say::report_header());
        for (std::size_t i = 0; i < report.entries.size(); ++i) {
            write_message(
                say::report_row(static_cast<int>(i), report.entries[i], report.total_uses));
        }
    }
    write_message(say::report_summary(report));
    write_message(better_distance_line(line, built));
    write_message(padding_cost_line(line, built));
    if (built.dither.on && !say_dither_result(built.inputs.archive, built.shapes, built.dither,
                                              old_colours, new_colours, built.choices, progress)) {
        return exit_failed;
    }
    use_counts uses{};
    for (std::size_t i = 0; i < uses.size(); ++i) uses[i] = report.entries[i].uses;
    say_light_tables(built.table_samples, built.tables, old_colours, new_colours, built.choices,
                     uses);
    if (!line.png) return exit_success;
    const bool written =
        write_picture(line, built.inputs, picture_kind::report, built.png_level, [&] {
            // The padding the fill has not given colours to.
            index_set padding = padding_of(built.inputs);
            index_set filled;
            if (line.fill && read_free_entries(line, built.inputs.new_count, filled))
                padding &= ~filled;
            return remap_picture(report, base_name(archive), base_name(new_path),
                                 remap_options_text(line), padding);
        });
    return written ? exit_success : exit_failed;
}

}  // namespace zuk

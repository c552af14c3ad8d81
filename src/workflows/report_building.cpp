#include "workflows/report_building.h"

#include "console/messages.h"
#include "workflows/palette_filling.h"
#include "workflows/remap_options.h"

namespace zuk {

bool read_report_options(const command_line& line, built_report& built) {
    return read_remap_choices(line, built.choices) && read_png_level(line, built.png_level) &&
           read_dither_request(line, built.dither) && read_table_request(line, built.tables) &&
           fill_options_given(line, "--fill") &&
           read_lump_shapes(line.widths, line.shapes, built.shapes);
}

bool build_report(const command_line& line, archive_progress& progress, built_report& built,
                  const use_counts* counted) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    remap_choices& choices = built.choices;
    remap_inputs& inputs = built.inputs;
    if (!read_report_options(line, built)) return false;
    use_counts counts{};
    if (!load_remap_inputs(archive, new_path,
                           line.targets || line.fill ? padding_note::left_out : padding_note::bare,
                           inputs, progress, "report") ||
        (line.fill && !fill_for_archive(line, inputs.archive, new_path, inputs.old_colours,
                                        inputs.new_count, choices, inputs.new_colours, progress)) ||
        (counted == nullptr &&
         !count_archive_indices(inputs.archive, counts, progress, &built.table_samples))) {
        return false;
    }
    if (counted != nullptr) counts = *counted;
    built.report =
        build_remap_report(inputs.old_colours, inputs.new_colours,
                           build_maptable(inputs.old_colours, inputs.new_colours, choices), counts,
                           choices.distance, choices.keep, mapped_old_indices(choices));
    return true;
}

message better_distance_line(const command_line& line, const built_report& built) {
    if (built.choices.distance == colour_distance::ciede2000 || line.fill)
        return message(message_kind::data);
    const remap_report& report = built.report;
    remap_choices by_ciede2000 = built.choices;
    by_ciede2000.distance = colour_distance::ciede2000;
    use_counts uses{};
    for (std::size_t i = 0; i < uses.size(); ++i) uses[i] = report.entries[i].uses;
    const palette& old_colours = built.inputs.old_colours;
    const palette& new_colours = built.inputs.new_colours;
    const double lower = build_remap_report(old_colours, new_colours,
                                            build_maptable(old_colours, new_colours, by_ciede2000),
                                            uses, by_ciede2000.distance, by_ciede2000.keep)
                             .weighted_mean_de00;
    // As the figures are shown: a gain that rounds to nothing is none.
    if (!(report.weighted_mean_de00 - lower >= 0.005)) return message(message_kind::data);
    std::string command = "zukpal remap " + line.operands[0] + " " + line.operands[1] + " OUT.zuk";
    const std::string options = remap_options_text(line);
    if (!options.empty()) command += " " + options;
    if (line.transparent) command += " --transparent " + *line.transparent;
    command += " --distance ciede2000";
    return say::better_distance(report.weighted_mean_de00, lower, command);
}

message padding_cost_line(const command_line& line, const built_report& built) {
    return padding_cost_line(line, built.inputs.new_count, built.inputs.old_colours,
                             built.inputs.new_colours, built.choices, built.report);
}

message padding_cost_line(const command_line& line, int count, const palette& old_colours,
                          const palette& new_colours, const remap_choices& choices,
                          const remap_report& report) {
    if (line.targets || line.fill || count >= palette_colours) return message(message_kind::data);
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
        mean_without =
            build_remap_report(old_colours, new_colours,
                               build_maptable(old_colours, new_colours, without), uses,
                               choices.distance, choices.keep, mapped_old_indices(choices))
                .weighted_mean_de00;
    }
    return say::padding_cost(count, landed, report.counted_uses, report.weighted_mean_de00,
                             mean_without);
}

}  // namespace zuk

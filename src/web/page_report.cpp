#include <optional>
#include <vector>

#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "io/input_file.h"
#include "io/whole_file.h"
#include "palette/index_list.h"
#include "palette/srgb.h"
#include "web/json_text.h"
#include "web/page_answers.h"
#include "workflows/report_building.h"

namespace zuk {
namespace {

void index_array(json_text& json, const index_set& indices) {
    json.begin_array();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices.test(i)) json.number(static_cast<std::int64_t>(i));
    }
    json.end_array();
}

// The counts of an earlier walk over the archive, as the page hands them
// back: 256 counts of 8 bytes, least significant byte first. None when the
// file is not that: the archive is then counted again.
std::optional<use_counts> read_counts(const std::string& path) {
    const file_handle file = open_input(path.c_str());
    std::vector<std::uint8_t> bytes;
    if (!file || read_all(file.get(), 8 * palette_colours + 1, bytes) != whole_read::ok ||
        bytes.size() != 8 * palette_colours) {
        return std::nullopt;
    }
    use_counts counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (std::size_t b = 8; b-- > 0;) counts[i] = counts[i] << 8 | bytes[8 * i + b];
    }
    return counts;
}

}  // namespace

// {"headings": [...], "rows": [{"cells": [...], "old", "new", "oldHex", "newHex",
//  "distance", "de00", "uses", "kept"}, ...], "keep": [...], "targets": [...],
//  "palette": {"colours": ["#rrggbb", ...], "count"}, "summary": {...}}
int page_report(const command_line& line) {
    console_progress progress(console_progress::lines::faults_only,
                              console_progress::reasons::shown);
    built_report built;
    std::optional<use_counts> counted;
    if (line.command == "page-report-again") counted = read_counts(line.operands[3]);
    if (!build_report(line, progress, built, counted ? &*counted : nullptr)) return exit_failed;
    const remap_choices& choices = built.choices;
    const remap_inputs& inputs = built.inputs;
    const remap_report& report = built.report;
    const std::string summary = say::report_summary(report).text() +
                                better_distance_line(line, built).text() +
                                padding_cost_line(line, built).text();

    json_text json;
    json.begin_object().key("headings").begin_array();
    for (std::size_t column = 0; column < say::report_column_count; ++column)
        json.string(say::report_heading(column));
    json.end_array().key("rows").begin_array();
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        const remap_entry& entry = report.entries[i];
        const int old_index = static_cast<int>(i);
        json.begin_object().key("cells").begin_array();
        for (std::size_t column = 0; column < say::report_column_count; ++column) {
            json.string(say::report_cell(column, old_index, entry, report.total_uses).data());
        }
        json.end_array();
        json.key("old").number(old_index).key("oldHex").string(hex_text(entry.old_colour).data());
        json.key("new")
            .number(entry.new_index)
            .key("newHex")
            .string(hex_text(entry.new_colour).data());
        json.key("distance").number(entry.distance).key("de00").number(entry.de00, 4);
        json.key("uses")
            .number(static_cast<std::int64_t>(entry.uses))
            .key("kept")
            .boolean(entry.kept)
            .key("mapped")
            .boolean(entry.mapped);
        json.end_object();
    }
    json.end_array();
    json.key("keep");
    index_array(json, choices.keep);
    json.key("targets");
    index_array(json, choices.targets);
    // --map's pairs, each an old index and the new entry it is sent to.
    json.key("map").begin_array();
    for (std::size_t i = 0; i < choices.mapped.size(); ++i) {
        if (choices.mapped[i] < 0) continue;
        json.begin_array().number(static_cast<int>(i)).number(choices.mapped[i]).end_array();
    }
    json.end_array();
    json.key("palette").begin_object().key("colours").begin_array();
    for (const colour& c : inputs.new_colours) json.string(hex_text(c).data());
    json.end_array().key("count").number(inputs.new_count).end_object();
    json.key("summary").begin_object().key("text").string(summary);
    json.key("weightedMeanDe00").number(report.weighted_mean_de00, 4);
    json.key("largestUsedDe00").number(report.largest_used_de00, 4);
    json.key("weightedMeanDistance").number(report.weighted_mean_distance, 4);
    json.key("largestUsedDistance").number(report.largest_used_distance);
    json.key("usedColours").number(report.used_colours);
    json.key("countedUses").number(static_cast<std::int64_t>(report.counted_uses));
    json.key("worst").begin_array();
    for (const int worst : report.worst_used) json.number(worst);
    json.end_array().end_object().end_object();
    return write_answer(line.operands[2], json.text()) ? exit_success : exit_failed;
}

}  // namespace zuk

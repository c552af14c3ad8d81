#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/file_name.h"
#include "palette/remap_report.h"
#include "pictures/png_encoding.h"
#include "pictures/report_picture.h"
#include "zukpal/commands.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/picture_options.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// Counts the colour indices of the whole archive; prints the message of a fault.
bool count_archive(const char* archive, use_counts& counts, archive_progress& progress) {
    return walk_archive(
        archive, [&](block_pass& pass, lump_header& lump) { return count_indices(pass, counts, lump); }, progress);
}

}  // namespace

int report_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const char* new_path = line.operands[1].c_str();
    const char* picture_path = line.png ? line.png->c_str() : nullptr;
    remap_choices choices;
    int level = default_png_level;
    if (!read_remap_choices(line, choices) || !read_png_level(line, level)) return exit_failure;
    remap_inputs inputs;
    use_counts counts{};
    console_progress progress = walk_progress(line);
    if (!load_remap_inputs(archive, new_path, line.targets.has_value(), inputs, progress) ||
        !count_archive(archive, counts, progress)) {
        return exit_failure;
    }
    const palette& old_colours = inputs.old_colours;
    const palette& new_colours = inputs.new_colours;
    const remap_report report =
        build_remap_report(old_colours, new_colours, build_maptable(old_colours, new_colours, choices), counts,
                           choices.distance, choices.keep);
    if (!line.summary) {
        say::report_header();
        for (std::size_t i = 0; i < report.entries.size(); ++i) {
            say::report_row(static_cast<int>(i), report.entries[i], report.total_uses);
        }
    }
    say::report_summary(report);
    if (picture_path == nullptr) return exit_success;
    const output_place place = look_at_output(picture_path);
    if (!may_write_picture(place, picture_path, archive, inputs.archive.identity, new_path,
                           inputs.palette_file.identity, line.force)) {
        return exit_failure;
    }
    const std::vector<std::uint8_t> png = encode_png(
        remap_picture(report, base_name(archive), base_name(new_path), remap_options_text(line)),
        level);
    if (png.empty() || !write_output(picture_path, place, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

}  // namespace zuk

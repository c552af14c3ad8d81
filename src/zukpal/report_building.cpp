#include "zukpal/report_building.h"

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "console/console_progress.h"
#include "io/block_pass.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// Counts the colour indices of the whole archive; prints the message of a fault.
bool count_archive(const char* archive, use_counts& counts) {
    console_progress progress;
    return walk_archive(
        archive,
        [&](block_pass& pass, lump_header& lump) { return count_indices(pass, counts, lump); },
        progress);
}

}  // namespace

bool build_report(const command_line& line, remap_inputs& inputs, remap_choices& choices,
                  remap_report& report) {
    const char* archive = line.operands[0].c_str();
    if (!read_remap_choices(line, choices)) return false;
    use_counts counts{};
    if (!load_remap_inputs(archive, line.operands[1].c_str(), line.targets.has_value(), inputs) ||
        !count_archive(archive, counts)) {
        return false;
    }
    report = build_remap_report(inputs.old_colours, inputs.new_colours,
                                build_maptable(inputs.old_colours, inputs.new_colours, choices),
                                counts, choices.distance, choices.keep);
    return true;
}

}  // namespace zuk

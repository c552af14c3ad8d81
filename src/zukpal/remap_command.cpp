#include "archive/archive_remap.h"
#include "archive/palette_loading.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "palette/bestfit.h"
#include "zukpal/commands.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/remap_options.h"

namespace zuk {

int remap_command(const command_line& line) {
    remap_choices choices;
    if (!read_remap_choices(line, choices)) return exit_failure;
    // The walk's lines are remap's product, as they are zukremap's.
    console_progress progress;
    remap_inputs inputs;
    if (!load_remap_inputs(line.operands[0].c_str(), line.operands[1].c_str(),
                           line.targets.has_value(), inputs, progress)) {
        return exit_failure;
    }
    const remap_files files{.input = inputs.archive.path,
                            .palette = inputs.palette_file.path,
                            .output = line.operands[2].c_str(),
                            .palette_identity = inputs.palette_file.identity};
    const replace_check replace = [&](const output_place& place) {
        return may_replace(place, files.output, output_kind::lump_archive, line.force);
    };
    const bool done = rewrite_archive_file(files, inputs.old_colours, inputs.new_colours, choices, &replace, progress);
    return done ? exit_success : exit_failure;
}

}  // namespace zuk

#include "archive/archive_remap.h"
#include "archive/palette_loading.h"
#include "archive/rewrite.h"
#include "console/exit_status.h"
#include "palette/bestfit.h"
#include "zukpal/commands.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/remap_options.h"

namespace zuk {

int remap_command(const command_line& line) {
    const remap_files files{
        .input = line.operands[0].c_str(), .palette = line.operands[1].c_str(), .output = line.operands[2].c_str()};
    remap_choices choices;
    if (!read_remap_choices(line, choices)) return exit_failure;
    palette new_colours{};
    palette old_colours{};
    if (!load_any_palette(files.palette, new_colours, line.targets.has_value()) || !load_old_palette(files.input, old_colours)) {
        return exit_failure;
    }
    const index_table table = index_table_of(chosen_colours(old_colours, new_colours, choices));
    const bool done = rewrite_archive_file(
        files, [&](block_pass& pass, lump_header& lump) { return rewrite_archive(pass, table, new_colours, lump); },
        [&] { return may_overwrite(files.output, output_kind::lump_archive, line.force); });
    return done ? exit_success : exit_failure;
}

}  // namespace zuk

#include <optional>
#include <vector>

#include "archive/archive_remap.h"
#include "archive/palette_loading.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "console/progress_line.h"
#include "io/processors.h"
#include "palette/bestfit.h"
#include "zukpal/commands.h"
#include "zukpal/dither_options.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/new_palette.h"
#include "zukpal/outputs.h"
#include "zukpal/palette_filling.h"
#include "zukpal/remap_options.h"
#include "zukpal/standard_operands.h"

namespace zuk {

int remap_command(const command_line& line) { return remap_command(line, usable_processors()); }

int remap_command(const command_line& line, unsigned processors) {
    remap_choices choices;
    dither_request dither;
    lump_shapes shapes;
    if (!read_remap_choices(line, choices) || !read_dither_request(line, dither) ||
        !fill_options_given(line, "--fill") ||
        !read_lump_shapes(line.widths, line.shapes, shapes)) {
        return exit_failed;
    }
    // Without options, remap says zukremap's very lines; with any, they come
    // only with -v, as every other command's walks do. The walks that fill
    // the palette and find the lumps' widths say only faults.
    const bool walk_lines = !line.options_given || line.verbose;
    console_progress progress(walk_lines ? console_progress::lines::walk_and_faults
                                         : console_progress::lines::faults_only,
                              console_progress::reasons::shown);
    console_progress other_walks = walk_progress(line);
    // A negative size is said, once, only with -v, so that remap's lines
    // stay zukremap's; --strict refuses it at the first walk that meets it.
    using sizes = console_progress::negative_sizes;
    progress.set_negative_sizes(line.strict    ? sizes::refused
                                : line.verbose ? sizes::warned
                                               : sizes::unsaid);
    other_walks.set_negative_sizes(line.strict ? sizes::refused : sizes::unsaid);
    remap_inputs inputs;
    const char* archive = line.operands[0].c_str();
    if (!load_remap_inputs(
            archive, line.operands[1].c_str(),
            line.targets || line.fill ? padding_note::left_out : padding_note::see_report, inputs,
            progress, "remap") ||
        (line.fill &&
         !fill_for_archive(line, inputs.archive, line.operands[1].c_str(), inputs.old_colours,
                           inputs.new_count, choices, inputs.new_colours, other_walks))) {
        return exit_failed;
    }
    std::optional<rewrite_dither> lumps;
    if (dither.on) {
        lumps.emplace(rewrite_dither{.old_colours = inputs.old_colours,
                                     .new_colours = inputs.new_colours,
                                     .choices = choices,
                                     .strength = dither.strength,
                                     .lumps = {},
                                     .threads = processors});
        progress_line finding("finding the widths", !walk_lines, size_of(inputs.archive.file.get()),
                              0);
        if (!dither_plan(inputs.archive, shapes, dither, inputs.old_colours, lumps->lumps,
                         other_walks, processors, line.verbose, &finding))
            return exit_failed;
    }
    const remap_files files{.input = inputs.archive.path,
                            .archive = inputs.archive.file.get(),
                            .palette = inputs.palette_file.path,
                            .output = shown_operand(line.operands[2]),
                            .palette_identity = inputs.palette_file.identity,
                            .to_standard_output = is_standard(line.operands[2])};
    const replace_check replace = [&](const output_place& place) {
        return may_replace(place, files.output, output_kind::lump_archive, line.force);
    };
    // Without the walk's lines, a line on the terminal shows how far the rewrite has got.
    progress_line remapping("remapping", !walk_lines, size_of(inputs.archive.file.get()), 0);
    progress.show_on(&remapping);
    const bool done = rewrite_archive_staged(files, inputs.old_colours, inputs.new_colours, choices,
                                             replace, progress, lumps ? &*lumps : nullptr);
    progress.show_on(nullptr);
    if (!done) return exit_failed;
    // Without the walk's lines, the end is said as every other command says it.
    if (!walk_lines) say::wrote(files.output);
    return exit_success;
}

}  // namespace zuk

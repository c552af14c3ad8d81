// zukpal remap: zukremap's rewrite with the options, of one archive into
// OUT.zuk, or of several with --out-dir DIR, each into DIR under its own
// name. Every output is written whole into its temporary file before the
// first is renamed into place: a failure before then leaves every old
// output as it was.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_remap.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "console/progress_line.h"
#include "io/file_name.h"
#include "io/process_setup.h"
#include "io/processors.h"
#include "palette/bestfit.h"
#include "workflows/dither_options.h"
#include "workflows/lump_shapes.h"
#include "workflows/new_palette.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/remap_options.h"
#include "workflows/standard_operands.h"
#include "workflows/table_options.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// DIR/NAME for each archive, NAME its own; false, with the message, when
// two archives would be written under one name or DIR cannot be made.
bool outputs_in(const std::string& folder, std::span<const std::string> archives,
                std::vector<std::string>& outputs) {
    std::set<std::string> taken;
    for (const std::string& archive : archives) {
        const std::string name = name_of(file_path(archive.c_str()).filename());
        const std::string output = name_of(file_path(folder.c_str()) / file_path(name.c_str()));
        if (!taken.insert(name).second) {
            write_message(say::same_output_name(archive.c_str(), output.c_str()));
            return false;
        }
        outputs.push_back(output);
    }
    std::error_code error;
    std::filesystem::create_directories(file_path(folder.c_str()), error);
    if (!std::filesystem::is_directory(file_path(folder.c_str()), error)) {
        write_message(say::cannot_make_directory(folder.c_str(), error.value()));
        return false;
    }
    return true;
}

}  // namespace

int remap_command(const command_line& line) { return remap_command(line, usable_processors()); }

int remap_command(const command_line& line, unsigned processors) {
    remap_choices choices;
    dither_request dither;
    lump_shapes shapes;
    table_request tables;
    if (!read_remap_choices(line, choices) || !read_dither_request(line, dither) ||
        !read_table_request(line, tables) || !fill_options_given(line, "--fill") ||
        !read_lump_shapes(line.widths, line.shapes, shapes)) {
        return exit_failed;
    }
    const bool several = line.out_dir.has_value();
    const std::size_t archive_count = several ? line.operands.size() - 1 : 1;
    const std::span<const std::string> archives(line.operands.data(), archive_count);
    const char* palette_path = line.operands[archive_count].c_str();
    std::vector<std::string> outputs;
    if (several) {
        if (!outputs_in(*line.out_dir, archives, outputs)) return exit_failed;
    } else {
        outputs.push_back(line.operands[2]);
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
    several_inputs inputs;
    if (!load_several_inputs(
            archives, palette_path,
            line.targets || line.fill ? padding_note::left_out : padding_note::see_report, inputs,
            progress, "remap")) {
        return exit_failed;
    }
    if (line.fill && !fill_for_inputs(line, inputs, palette_path, choices, other_walks))
        return exit_failed;
    // Each output written whole, none in place yet.
    std::vector<staged_output> staged(inputs.archives.size());
    for (std::size_t i = 0; i < inputs.archives.size(); ++i) {
        const archive_input& input = inputs.archives[i];
        std::optional<rewrite_dither> lumps;
        if (dither.on) {
            lumps.emplace(rewrite_dither{.old_colours = input.old_colours,
                                         .new_colours = inputs.new_colours,
                                         .choices = choices,
                                         .strength = dither.strength,
                                         .lumps = {},
                                         .threads = processors});
            progress_line finding("finding the widths", !walk_lines,
                                  size_of(input.archive.file.get()), 0);
            if (!dither_plan(input.archive, shapes, dither, input.old_colours, lumps->lumps,
                             other_walks, processors, line.verbose, &finding))
                return exit_failed;
        }
        const bool to_standard_output = !several && is_standard(line.operands[2]);
        const remap_files files{.input = input.archive.path,
                                .archive = input.archive.file.get(),
                                .palette = inputs.palette_file.path,
                                .output = several ? outputs[i].c_str() : shown_operand(outputs[i]),
                                .palette_identity = inputs.palette_file.identity,
                                .to_standard_output = to_standard_output};
        // No output may be another archive given: they are all read before
        // the first is replaced.
        const replace_check replace = [&](const output_place& place) {
            for (const archive_input& other : inputs.archives) {
                if (!write_fault(same_file_fault(place, files.output, other.archive.path,
                                                 other.archive.identity))) {
                    return false;
                }
            }
            return write_fault(
                replace_refusal(place, files.output, output_kind::lump_archive, line.force));
        };
        std::optional<rewrite_tables> rekeyed;
        if (tables.rekey)
            rekeyed = rewrite_tables_of(tables, input.old_colours, inputs.new_colours, choices);
        // Without the walk's lines, a line on the terminal shows how far the rewrite has got.
        progress_line remapping("remapping", !walk_lines, size_of(input.archive.file.get()), 0);
        progress.show_on(&remapping);
        const bool done = rewrite_archive_staged(
            files, input.old_colours, inputs.new_colours, choices, replace, progress,
            lumps ? &*lumps : nullptr, rekeyed ? &*rekeyed : nullptr, &staged[i]);
        progress.show_on(nullptr);
        if (!done) return exit_failed;
    }
    // Then each renamed into place, in turn. A reader of standard output that
    // went away took what it wanted.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const bool to_standard_output = !several && is_standard(line.operands[2]);
        const char* output = several ? outputs[i].c_str() : shown_operand(outputs[i]);
        if (!staged[i].commit() &&
            !(to_standard_output && reader_went_away(staged[i].failure().error))) {
            if (i == 0) {
                write_fault(status::write_error,
                            {.output = output, .error = staged[i].failure().error});
            } else {
                write_message(say::outputs_replaced_before(output, staged[i].failure().error,
                                                           std::span(outputs).first(i),
                                                           staged.size() - i));
            }
            return exit_failed;
        }
        // Without the walk's lines, the end is said as every other command says it.
        if (several || !walk_lines) write_message(say::wrote(output));
    }
    return exit_success;
}

}  // namespace zuk

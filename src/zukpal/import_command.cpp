// zukpal import: a palette file of any kind read, as a MAS palette file.
#include <string>
#include <vector>

#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/file_name.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"
#include "pictures/png_palette.h"
#include "workflows/new_palette.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/remap_options.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"
#include "zukpal/palette_operands.h"

namespace zuk {
namespace {

// --keep, --targets and --distance tell import how to fill: only with --fill-for.
bool needs_fill_for(const command_line& line) {
    if (line.fill_for) return true;
    const char* option = line.keep ? "--keep" : line.targets ? "--targets" : "--distance";
    write_message(say::option_needs_fill(option, "--fill-for"));
    return false;
}

}  // namespace

int import_command(const command_line& line) {
    const char* output = shown_operand(line.operands[1]);
    remap_choices choices;
    if (!fill_options_given(line, "--fill-for") ||
        ((line.fill_for || line.keep || line.targets || line.distance) && !needs_fill_for(line)) ||
        !read_remap_choices(line, choices) ||
        standard_input_twice({&line.operands[0], line.fill_for ? &*line.fill_for : nullptr})) {
        return exit_failed;
    }
    palette_source source;
    console_progress progress = walk_progress(line);
    import_result result;
    if (!open_palette_source(line, source, progress) || !import_palette_file(source, result))
        return exit_failed;
    say_imported(source.path, result,
                 line.fill_for ? padding_note::left_out : padding_note::fill_for);
    if (line.fill_for) {
        archive_source archive = open_archive_operand(*line.fill_for);
        palette old_colours{};
        if (console_is_archive_or_palette(&archive, nullptr, progress) ||
            archive_refused(archive, "import --fill-for") ||
            !load_old_palette(archive, old_colours, progress) ||
            !fill_for_archive(line, archive, source.path, old_colours, result.count, choices,
                              result.colours, progress)) {
            return exit_failed;
        }
    }
    output_place place = look_at_output_operand(line.operands[1]);
    if (!write_fault(
            palette_output_refusal(place, output, source, output_kind::mas_palette, line.force)))
        return exit_failed;
    // The header is seven zero bytes.
    std::vector<std::uint8_t> block(palette_header_bytes, 0);
    const palette_colour_area colours = encode_colours(result.colours);
    block.insert(block.end(), colours.begin(), colours.end());
    if (!write_output(output, place, block)) return exit_failed;
    write_message(say::wrote(output));
    return exit_success;
}

}  // namespace zuk

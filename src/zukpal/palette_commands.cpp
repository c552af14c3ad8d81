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

namespace zuk {
namespace {

// Larger than any MAS palette file: a source that is no regular file is
// read whole, up to this, to tell its length.
constexpr std::size_t largest_piped_source = 64 * 1024;

// A MAS palette file (exactly one palette block) is read as zukremap reads
// its palette file; anything else is an archive, whose first MAS lump holds
// the palette. A source that is no regular file can only be a palette file.
bool load_export_source(palette_source& source, palette& colours, archive_progress& progress) {
    if (!source.file) {
        return progress.ended(status::cannot_open_input_file,
                              {.input = source.path, .error = source.failure.error});
    }
    const std::uint64_t size = size_of(source.file.get());
    if (size == palette_block_bytes)
        return load_mas_palette_file(source, nullptr, colours, progress);
    if (source.identity.regular) {
        archive_source archive{
            source.path, std::move(source.file), regular_open::ok, source.identity, {}};
        return load_old_palette(archive, colours, progress);
    }
    std::vector<std::uint8_t> data;
    io_failure failure;
    const whole_read read = read_all(source.file.get(), largest_piped_source, data, &failure);
    source.file.reset();
    if (read == whole_read::cannot_read) {
        return progress.ended(status::read_error, {.input = source.path, .error = failure.error});
    }
    if (data.size() == palette_block_bytes && read == whole_read::ok) {
        return load_mas_palette_bytes(source, data, read, nullptr, colours, progress);
    }
    return progress.ended(status::input_not_regular, {.input = source.path});
}

// The output's guards and its kind: prints the refusal.
bool may_write(const output_place& place, const char* output, const palette_source& source,
               output_kind kind, bool force) {
    return write_fault(same_file_fault(place, output, source.path, source.identity)) &&
           write_fault(replace_refusal(place, output, kind, force));
}

// The source, opened, and refused when it is standard output too.
bool open_source(const command_line& line, palette_source& source, archive_progress& progress) {
    source = open_palette_operand(line.operands[0]);
    return !console_is_input_file(source.path, source.identity, progress);
}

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
    if (!open_source(line, source, progress) || !import_palette_file(source, result))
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
    if (!may_write(place, output, source, output_kind::mas_palette, line.force)) return exit_failed;
    // The header is seven zero bytes.
    std::vector<std::uint8_t> block(palette_header_bytes, 0);
    const palette_colour_area colours = encode_colours(result.colours);
    block.insert(block.end(), colours.begin(), colours.end());
    if (!write_output(output, place, block)) return exit_failed;
    write_message(say::wrote(output));
    return exit_success;
}

int export_command(const command_line& line) {
    const char* output = shown_operand(line.operands[1]);
    palette_source source;
    console_progress progress = walk_progress(line);
    palette colours{};
    if (!open_source(line, source, progress) || !load_export_source(source, colours, progress))
        return exit_failed;
    if (const int entry = first_entry_above_six_bits(colours); entry >= 0) {
        import_result fault;
        fault.fault = import_fault::above_six_bits;
        fault.value = entry;
        write_message(say::palette_fault(source.path, fault));
        return exit_failed;
    }
    // The kind OUT's ending names; a GIMP palette for any other ending.
    const palette_kind_row* written = written_kind(output);
    const palette_kind_row& kind = written != nullptr ? *written : row_of(palette_kind::gimp);
    output_place place = look_at_output_operand(line.operands[1]);
    if (!may_write(place, output, source, output_kind_of(kind.kind), line.force))
        return exit_failed;
    if (!write_output(output, place,
                      palette_file_bytes(kind, colours, name_of(file_path(source.path).stem())))) {
        return exit_failed;
    }
    write_message(say::exported(source.path, output));
    return exit_success;
}

}  // namespace zuk

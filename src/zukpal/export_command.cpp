// zukpal export: the palette of a MAS palette file or of an archive, as a
// palette file of the kind its name ends in.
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
#include "workflows/file_kinds.h"
#include "workflows/new_palette.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/remap_options.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"
#include "zukpal/palette_operands.h"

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
        std::uint64_t bytes = 0;
        if (const std::string kind = kind_instead_of_archive(archive, bytes); !kind.empty()) {
            write_message(say::not_an_export_source(source.path, kind.c_str(), bytes));
            return false;
        }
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

}  // namespace

int export_command(const command_line& line) {
    const char* output = shown_operand(line.operands[1]);
    palette_source source;
    console_progress progress = walk_progress(line);
    palette colours{};
    if (!open_palette_source(line, source, progress) ||
        !load_export_source(source, colours, progress))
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
    if (!write_fault(
            palette_output_refusal(place, output, source, output_kind_of(kind.kind), line.force)))
        return exit_failed;
    if (!write_output(output, place,
                      palette_file_bytes(kind, colours, name_of(file_path(source.path).stem())))) {
        return exit_failed;
    }
    write_message(say::exported(source.path, output));
    return exit_success;
}

}  // namespace zuk

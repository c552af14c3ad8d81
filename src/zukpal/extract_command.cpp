// zukpal extract: colour-index lumps out as indexed PNG files.
//
// extract --all walks the archive twice through the descriptor it was
// opened with. The first walk takes only the lumps' names and sizes, so
// that every file's name is known, and a damaged archive refused, before
// anything is written. The second hands each lump, as the walk comes to
// it, to a job that guesses its width and encodes it, on every processor
// the run is given; the files are written, and their lines told, in
// archive order. Only the lumps in flight are held. DIR is opened once, and
// every file is made in it, never through a link.
#include <string>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/lump_name.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/processors.h"
#include "workflows/outputs.h"
#include "workflows/standard_operands.h"
#include "zukpal/commands.h"
#include "zukpal/extract_all.h"
#include "zukpal/extract_lumps.h"

namespace zuk {
namespace {

// The one lump asked for, as the file `path`: an existing file is replaced
// only with --force; a device (/dev/stdout) is written in place.
bool write_lump_file(const encoded_lump& lump, const archive_source& archive,
                     const std::string& name, bool force) {
    say_shape(lump);
    const char* path = shown_operand(name);
    output_place place = look_at_output_operand(name);
    if (!write_fault(same_file_fault(place, path, archive.path, archive.identity))) return false;
    if (place.existing == existing_file::regular && !force) {
        write_message(say::already_exists(path));
        return false;
    }
    if (lump.png.empty()) return write_fault(status::write_error, {.output = path});
    if (!write_output(path, place, lump.png)) return false;
    write_message(say::wrote(path));
    return true;
}

}  // namespace

int extract_command(const command_line& line) { return extract_command(line, usable_processors()); }

int extract_command(const command_line& line, unsigned processors) {
    extract_choices choices;
    if (!read_lump_shapes(line.widths, line.shapes, choices.shapes) ||
        !read_png_choices(line, choices.png)) {
        return exit_failed;
    }
    if (line.all && is_standard(*line.all)) {
        write_message(say::folder_is_standard_output("--all"));
        return exit_failed;
    }
    archive_source source = open_archive_operand(line.operands[0]);
    console_progress progress = walk_progress(line);
    if (archive_refused(source, "extract") ||
        console_is_archive_or_palette(&source, nullptr, progress))
        return exit_failed;
    palette colours{};
    if (!load_old_palette(source, colours, progress)) return exit_failed;
    if (line.all) return extract_all(line, choices, source, colours, processors, progress);

    sample_request request;
    request.lumps = 1;
    request.bytes = static_cast<std::size_t>(-1);
    request.only = upper_cased(line.operands[1]);
    index_samples samples;
    if (!take_index_lumps(source, request, line.operands[1].c_str(), samples, progress))
        return exit_failed;
    const encoded_lump lump =
        encode_lump(samples.lumps.front(), choices, colours, old_colour_distances(colours));
    if (lump.rows == 0) {
        write_message(
            say::lump_smaller_than_row(lump.name.c_str(), lump.index_bytes, lump.shape.width));
        return exit_failed;
    }
    return write_lump_file(lump, source, line.operands[2], line.force) ? exit_success : exit_failed;
}

}  // namespace zuk

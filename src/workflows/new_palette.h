// The palettes zukpal reads: any that import reads, as the new palette of a
// report, a preview or a remap. Each is read once, whole and bounded.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "archive/palette_loading.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/palette_formats.h"

namespace zuk {

// Reads a palette file of any format import reads, recognised by content;
// prints the message when it can't.
// With colour_limit::any, a palette of more than 256 colours is read whole.
bool import_palette_file(palette_source& source, import_result& result,
                         colour_limit limit = colour_limit::at_most_256);

// What the padding line of a palette with fewer than 256 colours says.
enum class padding_note {
    left_out,    // none: --targets or --fill says what becomes of the padding
    bare,        // the line alone: the report's summary says what the padding costs
    see_report,  // the line, pointing to the report and to --fill
    fill_for,    // import: the line, pointing to --fill-for
};

// Prints the imported line; the padding line when there was padding, as
// `note` asks; and the line naming the entries that repeat an earlier one,
// which no remap ever chooses and the fill gives colours.
void say_imported(const char* path, const import_result& result, padding_note note);

// The new palette of a report, a preview or a remap, recognised as import
// recognises it. A MAS palette file (exactly one palette block) is checked
// just as zukremap checks its palette file, with its lines; another
// program's palette (GIMP, JASC-PAL, ACT, PNG, raw RGB) is imported, with
// the lines import prints; anything else is refused with import's message.
// The archive given as the palette is refused.
// `count`, when given, is set to the colours the file held: 256 for a MAS
// palette, fewer when the rest was padded.
bool load_palette_of_any_kind(palette_source& source, const archive_source& archive, palette& into,
                              padding_note note, archive_progress& progress, int* count = nullptr);

// The two inputs of a report, a preview or a remap, and their palettes.
struct remap_inputs {
    palette_source palette_file;
    archive_source archive;
    palette new_colours{};
    palette old_colours{};
    int new_count = palette_colours;  // the new palette's own colours; the rest is padding
};

// The entries of the new palette that its file does not hold: black, added
// to make 256.
index_set padding_of(const remap_inputs& inputs);

// Opens both inputs, refuses standard output as either, then loads the new
// palette and the archive's own, telling `progress`; prints the message of
// any fault.
// `-` names standard input, which a pipe can be only where `command` reads
// the archive once.
bool load_remap_inputs(const char* archive, const char* new_palette_path, padding_note note,
                       remap_inputs& inputs, archive_progress& progress, const char* command);

// Several archives onto one new palette, each with its own old palette.
struct archive_input {
    archive_source archive;
    palette old_colours{};
};
struct several_inputs {
    palette_source palette_file;
    palette new_colours{};
    int new_count = palette_colours;
    std::vector<archive_input> archives;
};

// Opens every input first and refuses standard output as any of them (and
// the palette file as one of the archives), then loads the new palette and
// each archive's own in turn, telling `progress`; says when an archive's
// palette differs from the first one's. Prints the message of any fault.
// `-` names standard input, as for load_remap_inputs.
bool load_several_inputs(std::span<const std::string> archives, const char* new_palette_path,
                         padding_note note, several_inputs& inputs, archive_progress& progress,
                         const char* command);

// The entries that its file does not hold.
index_set padding_of(const several_inputs& inputs);

}  // namespace zuk

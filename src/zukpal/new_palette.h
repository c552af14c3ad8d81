// The palettes zukpal reads: any that import reads, as the new palette of a
// report, a preview or a remap.
#pragma once

#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/palette_formats.h"

namespace zuk {

// Reads a palette file of any format import reads, recognised by content;
// prints the message when it can't.
bool read_palette_source(const char* path, import_result& result);

// Prints the imported line; the padding line when there was padding and no
// --targets was given; and the line naming the entries that repeat an
// earlier one, which no remap ever chooses.
void say_imported(const char* path, const import_result& result, bool targets_given);

// The entries among the first `count` whose colour an earlier entry holds.
index_set repeated_colours(const palette& colours, int count);

// The new palette of a report, a preview or a remap. Another program's
// palette (GIMP, JASC-PAL, ACT, PNG, raw RGB) is imported, with the lines
// import prints; anything else is a MAS palette file, read and checked just
// as zukremap reads it.
bool load_any_palette(const char* path, palette& into, bool targets_given);

}  // namespace zuk

// The options of the commands that write PNG files (--png-level, and for
// extract --transparent), and the messages of a PNG file that was not read.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>

#include "pictures/png_decoding.h"
#include "pictures/png_encoding.h"
#include "workflows/command_line.h"
#include "workflows/new_palette.h"

namespace zuk {

struct png_choices {
    std::optional<int> level;  // --png-level 0-9
    std::optional<int>
        transparent;  // extract --transparent INDEX: made transparent in the PNG file
};

// Reads --png-level; prints the message when it is at fault.
bool read_png_level(const command_line& line, std::optional<int>& level);
// Reads --png-level and --transparent; prints the message of the first at fault.
bool read_png_choices(const command_line& line, png_choices& choices);

// The picture of a report or a preview, written to --png FILE once the
// guards allow it (neither input, and a PNG image if anything): `draw`
// draws it only then, and it is encoded as its kind is, at `level` when
// given. Prints the refusal or the fault, or "wrote".
bool write_picture(const command_line& line, const remap_inputs& inputs, picture_kind kind,
                   std::optional<int> level, const std::function<rgb_picture()>& draw);
// The same, the picture none of several archives nor their palette.
bool write_picture(const command_line& line, const several_inputs& inputs, picture_kind kind,
                   std::optional<int> level, const std::function<rgb_picture()>& draw);

// Whether the PNG file read from `file`, opened as `path`, was decoded, as
// `outcome` says; prints why not (a failed read, a damaged file, a picture
// too large).
bool png_was_read(const char* path, const png_outcome& outcome);

}  // namespace zuk

// Loading the two palettes from their files, with every message on the way.
#pragma once

#include "io/input_file.h"
#include "io/status.h"

namespace zuk {

// Reads the palette file's first block into new_palette.
bool load_new_palette(const char* path);

// Opens the input archive for reading; prints the message when it can't.
file_handle open_archive(const char* path);

// Reads the first MAS lump of the archive into old_palette.
bool load_old_palette(const char* archive_path);

// Whether a walk over the input archive succeeded, printing the message for a
// fault of a whole file; faults of a lump were reported by the walk itself.
// output_path may be null when there is no output.
bool walk_succeeded(status result, const char* input_path, const char* output_path);

// The same file under two names: a link, or another spelling of the path.
// Writing the output would then destroy the input. Prints the message.
bool refuse_same_file(const char* input_path, const char* output_path);

}  // namespace zuk

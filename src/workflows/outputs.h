// zukpal's output files: never half-written, never written over one of the
// inputs, and never written over a file of another kind, or one the user may
// not write, unless the user says so with --force.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/message.h"
#include "io/file_identity.h"
#include "io/output_directory.h"
#include "io/staged_output.h"
#include "palette/palette_formats.h"

namespace zuk {

enum class output_kind {
    mas_palette,
    gimp_palette,
    jasc_palette,
    hex_palette,
    act_palette,
    png_image,
    lump_archive
};

// The kind of output a palette file of this kind is, as palette and export
// write them.
output_kind output_kind_of(palette_kind kind);

// Why the file at `place` may not be replaced: none (empty) when there is
// no file, it is empty, it is no regular file (then it is written in
// place), or it already holds a file of this kind and the user may write
// it; or when `force` is set.
message replace_refusal(const output_place& place, const char* path, output_kind kind, bool force);

// The fault of writing `output` when that would destroy `input`, or none.
message same_file_fault(const output_place& place, const char* output, const char* input,
                        const file_identity& identity);

// Why a picture of a report or a preview may not be written at `place`:
// it is one of the inputs, or no PNG image to replace; or none.
message picture_refusal(const output_place& place, const char* path, const char* archive,
                        const file_identity& archive_identity, const char* palette_path,
                        const file_identity& palette_identity, bool force);

// Writes the whole file through a staged output; prints "couldn't write
// output file" when that fails, and the old file is then as it was.
bool write_output(const char* path, output_place& place, std::span<const std::uint8_t> data);

// The same for the file `name` in an open folder, which replaces a file of
// that name only when `replace` is set.
bool write_output_in(const output_directory& folder, const std::string& name, bool replace,
                     std::span<const std::uint8_t> data);

// Puts a written output in place and says "wrote"; prints the fault
// otherwise, the old file then as it was. Standard output whose reader went
// away took what it wanted: that is no fault.
bool commit_output(staged_output& staged, const char* path, bool to_standard_output = false);

}  // namespace zuk

// The rewrite: one forward pass from the input archive to the output archive.
#pragma once

#include "io/status.h"

namespace zuk {

class byte_reader;
class byte_writer;

// Builds maptable, then writes every lump through: names and size fields
// unchanged, MAS lumps with new_palette, colour indices remapped, other lumps
// copied. ok at the normal end of the archive. Lump faults are reported
// here; read and write errors are left to the caller, which knows the files.
status remap_zuk_file_pixels(byte_reader& in, byte_writer& out);

}  // namespace zuk

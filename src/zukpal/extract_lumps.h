// zukpal extract: a colour-index lump shaped and encoded as an indexed
// PNG file, with its lines, and the walks over the archive again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_lump_samples.h"
#include "archive/palette_loading.h"
#include "workflows/lump_shapes.h"
#include "workflows/picture_options.h"

namespace zuk {

// How the lumps are shaped and their files encoded: the widths, and the PNG choices.
struct extract_choices {
    lump_shapes shapes;
    png_choices png;
};

// One lump, shaped and encoded: what its lines say and the file's bytes.
struct encoded_lump {
    std::string name;  // upper-cased
    std::size_t index_bytes = 0;
    lump_shape shape{1, false, true, true, {}};
    std::size_t rows = 0;
    std::vector<std::uint8_t> png;  // empty when it holds less than a row, or could not be encoded
    std::size_t taken = 0;          // the bytes the job holds, while it is in flight
    std::vector<unsigned char> tail;  // the bytes after the last whole row, when the lump was whole
};

// Guesses the lump's width, unless it is given, and encodes its whole rows,
// the bytes after the last left out. Runs on any thread: it prints nothing.
encoded_lump encode_lump(index_lump_sample& lump, const extract_choices& choices,
                         const palette& colours, const old_colour_distances& distances);

// The lump's shape line (unless `shape` is unset), and how many bytes after
// its last row are left out.
void say_shape(const encoded_lump& lump, bool shape = true);

// Walks the open archive again from its start: with the threads for its
// size, or on this thread alone, seeking over the lumps' data, for a walk
// that takes only their names and sizes.
bool walk_again(archive_source& source, const archive_walk& walk, archive_progress& progress,
                bool seeking = false);

// Walks the open archive again (as walk_again) for the colour-index lumps
// that `request` takes, into `samples`. False when the walk fails, and when
// it finds none: the message then says that the archive holds no
// colour-index lump named `name` (or, with null, none at all).
bool take_index_lumps(archive_source& source, const sample_request& request, const char* name,
                      index_samples& samples, archive_progress& progress, bool seeking = false);

}  // namespace zuk

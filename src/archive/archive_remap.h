// Rewriting an input archive file into an output file onto a new palette,
// with the guards that keep the user's files safe: the run of zukremap, and
// of zukpal remap.
#pragma once

#include <cstdio>
#include <functional>

#include "archive/dithered_lumps.h"
#include "archive/light_tables.h"
#include "archive/lump_header.h"
#include "archive/progress.h"
#include "archive/status.h"
#include "io/file_identity.h"
#include "io/staged_output.h"
#include "palette/bestfit.h"

namespace zuk {

class block_pass;

struct remap_files {
    const char* input;               // the archive read
    std::FILE* archive;              // open, as its palette was searched for
    const char* palette;             // the palette file, which the output may not be either
    const char* output;              // the archive written
    file_identity palette_identity;  // of the palette file as it was read
    // zukpal's: the output is standard output, streamed there with no
    // temporary file; a reader that goes away ends the run as a success.
    bool to_standard_output = false;
};

// Whether an existing file may be replaced; prints its own refusal.
using replace_check = std::function<bool(const output_place&)>;

// Both build the remap table from `old_palette` to `new_palette`, read the
// open archive again from its start (never opening it again by name, so
// that a file put in its place meanwhile changes nothing) and look at the
// output: it may be neither the input, the palette file nor standard
// output, compared by identity. Then they rewrite the archive through the
// table over the pass (remap_zuk_file_pixels), telling `progress` of each
// lump and of the end, and say whether it went well.
//
// zukremap's: every entry of the new palette a target, no index kept, and
// the output written in place: opened without truncation, checked, and only
// then emptied; what a failed run wrote stays.
bool rewrite_archive_in_place(const remap_files& files, const palette& old_palette,
                              const palette& new_palette, archive_progress& progress);

// zukpal's: by `choices`, the output replaced whole through a staged_output
// once `replace` allows it, and a failed run leaves the old file as it was.
// With `dither`, the lumps it names are dithered; with `tables`, the PAL
// lumps it names re-keyed. With `finished`, the output is written into it
// and finished, every byte in its temporary file, and left for the caller
// to commit or discard.
bool rewrite_archive_staged(const remap_files& files, const palette& old_palette,
                            const palette& new_palette, const remap_choices& choices,
                            const replace_check& replace, archive_progress& progress,
                            const rewrite_dither* dither = nullptr,
                            const rewrite_tables* tables = nullptr,
                            staged_output* finished = nullptr);

}  // namespace zuk

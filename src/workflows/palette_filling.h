// --fill, --free and --fill-from: the new palette's free entries given
// colours chosen for the archive's art before it is used.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "archive/light_tables.h"
#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "palette/art_mapping.h"
#include "palette/bestfit.h"
#include "palette/palette.h"
#include "palette/palette_fill.h"
#include "palette/remap_report.h"
#include "palette/rgba_picture.h"
#include "workflows/command_line.h"
#include "workflows/new_palette.h"

namespace zuk {

// The art of an archive: each old colour weighed by its uses, as the report
// counts them, the kept ones left out; then the opaque pixels of each
// --fill-from picture. Prints the fault when a file cannot be read.
bool gather_art(const archive_source& archive, const palette& old_colours, const index_set& kept,
                const std::vector<std::string>& pictures, art_colours& art,
                archive_progress& progress);

// The opaque pixels of a PNG file added to the art, a row at a time;
// prints the fault when it cannot be read.
bool add_picture_file(const std::string& path, art_colours& art);
// The same from the file opened as `path`.
bool add_picture(const char* path, std::FILE* file, art_colours& art);

// The opaque pixels of a picture, each its 6-bit colour, added to the art.
void add_picture_pixels(const rgba_picture& picture, art_colours& art);

// The counts of the archive's colour indices, as the report counts them;
// with `tables`, a sample of each PAL lump too.
bool count_archive_indices(const archive_source& archive, use_counts& counts,
                           archive_progress& progress, light_table_samples* tables = nullptr);

// --free LIST, or the entries past `count`; prints the fault of a bad list.
bool read_free_entries(const command_line& line, int count, index_set& free);

// Fills the free entries of `colours` (--free LIST, or those past the
// palette file's `count` colours) for the archive's art, leaving the kept
// indices' entries as they are, and prints what it filled. False, with the
// message, when there is nothing free to fill or a file cannot be read.
bool fill_for_archive(const command_line& line, const archive_source& archive,
                      const char* palette_path, const palette& old_colours, int count,
                      const remap_choices& choices, palette& colours, archive_progress& progress);

// The same for the art of several archives at once, each of its own old
// palette: one fill for all of it.
struct art_source {
    const archive_source* archive;
    const palette* old_colours;
};
bool fill_for_archives(const command_line& line, std::span<const art_source> sources,
                       const char* palette_path, int count, const remap_choices& choices,
                       palette& colours, archive_progress& progress);

// The same for the archives of several_inputs, their palette filled.
bool fill_for_inputs(const command_line& line, several_inputs& inputs, const char* palette_path,
                     const remap_choices& choices, archive_progress& progress);

// insert --fill: the entries --free names, which no pixel of the archive
// may use, given colours for the archive's art, the new art that `add_art`
// adds, and each --fill-from picture; prints what it filled, or why not.
bool fill_for_new_art(const command_line& line, const archive_source& archive,
                      const art_options& options, palette& colours, archive_progress& progress,
                      const std::function<bool(art_colours&)>& add_art);

// --free and --fill-from only go with `fill_option` (--fill, or import's
// --fill-for); prints the refusal when one is given without it.
bool fill_options_given(const command_line& line, const char* fill_option);

}  // namespace zuk

// The files a run reads, and loading the two palettes of a run from them,
// with every line on the way told to the run's archive_progress.
//
// Each input is opened before anything is printed or written, so that the
// guards compare the files that are open, by identity, and never names.
#pragma once

#include <cstdint>
#include <span>

#include "archive/progress.h"
#include "io/file_identity.h"
#include "io/input_file.h"
#include "io/whole_file.h"
#include "palette/palette.h"

namespace zuk {

// A palette file, read once: a pipe, a FIFO or /dev/stdin does as well as a file.
struct palette_source {
    const char* path = nullptr;
    file_handle file;  // null when it could not be opened
    file_identity identity;
    io_failure failure;  // why it could not be opened
};
palette_source open_palette_source(const char* path);

// An input archive, opened for its first reading. Why it could not be
// opened is said only when the run comes to it.
struct archive_source {
    const char* path = nullptr;
    file_handle file;
    regular_open result = regular_open::cannot_open;
    file_identity identity;
    io_failure failure;  // why it could not be opened
};
archive_source open_archive_source(const char* path);

// Whether standard output is the archive or the palette file (`>> game.zuk`),
// so that the console would be written into a file while it is read; when
// it is, `progress` is told the fault (said on standard error). Either may
// be null.
bool console_is_archive_or_palette(const archive_source* archive,
                                   const palette_source* palette_file, archive_progress& progress);
// The same for any one input, which the fault names "input file".
bool console_is_input_file(const char* path, const file_identity& identity,
                           archive_progress& progress);

// zukremap's palette file: tells its reading line, refuses the archive
// given as the palette file, then reads the first palette block and checks
// it; the rest of the file is ignored.
bool load_mas_palette_file(palette_source& source, const archive_source* archive, palette& into,
                           archive_progress& progress);

// The same, on the first bytes of the file read already, as `read` went.
// `read_error` is the reason of a read that failed.
bool load_mas_palette_bytes(const palette_source& source, std::span<const std::uint8_t> data,
                            whole_read read, const archive_source* archive, palette& into,
                            archive_progress& progress, int read_error = 0);

// The archive given as the palette file: tells the refusal.
bool palette_is_the_archive(const palette_source& source, const archive_source* archive,
                            archive_progress& progress);

// Reads the palette of the archive's first MAS lump into `into`.
bool load_old_palette(archive_source& archive, palette& into, archive_progress& progress);
// The same once the console is checked to be no input (console_is_archive_or_palette).
bool load_old_palette_of_input(archive_source& archive, palette& into, archive_progress& progress);

}  // namespace zuk

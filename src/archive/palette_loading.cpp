#include "archive/palette_loading.h"

#include <algorithm>
#include <vector>

#include "archive/archive_file.h"
#include "archive/lump_data.h"
#include "archive/palette_search.h"
#include "io/block_pass.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"

namespace zuk {
namespace {

// What the start of a palette file says it is, when it is another program's.
status foreign_kind(std::span<const std::uint8_t> start) {
    // The kinds that zukremap names; a file of any other is checked as a MAS
    // palette file.
    const palette_kind_row* kind = kind_by_start(start);
    if (kind == nullptr) return status::ok;
    if (kind->kind == palette_kind::gimp) return status::mas_file_is_gimp;
    if (kind->kind == palette_kind::jasc) return status::mas_file_is_jasc;
    if (kind->kind == palette_kind::png) return status::mas_file_is_png;
    return status::ok;
}

// The palette file's first block, checked: a palette of another program's,
// a file shorter than a block, and a colour value above 63 are refused, in
// that order, so that a short GIMP palette is named for what it is.
status check_palette_file(std::span<const std::uint8_t> data, whole_read read, palette& into,
                          int& bad_colour) {
    if (read == whole_read::cannot_read) return status::cannot_read_mas_file;
    if (const status kind = foreign_kind(data); kind != status::ok) return kind;
    if (data.size() < palette_block_bytes) return status::mas_file_too_short;
    palette_block block;
    std::copy_n(data.begin(), block.size(), block.begin());
    const palette colours = decode_palette(block);
    bad_colour = first_entry_above_six_bits(colours);
    if (bad_colour >= 0) return status::mas_file_not_six_bit;
    into = colours;
    return status::ok;
}

}  // namespace

palette_source open_palette_source(const char* path) {
    palette_source source;
    source.path = path;
    source.file = open_input(path, &source.failure);
    source.identity = identity_of(source.file.get());
    return source;
}

archive_source open_archive_source(const char* path) {
    archive_source source;
    source.path = path;
    source.file = open_regular_input(path, source.result, &source.failure);
    source.identity = identity_of(source.file.get());
    return source;
}

namespace {

// Only a file is written into while it is read: a terminal that is both the
// console and a palette typed in is no harm.
bool console_is(const file_identity& identity) {
    return identity.regular && same_file(identity, identity_of_standard_output());
}

}  // namespace

bool console_is_input_file(const char* path, const file_identity& identity,
                           archive_progress& progress) {
    return console_is(identity) && !progress.ended(status::input_is_console, {.input = path});
}

bool console_is_archive_or_palette(const archive_source* archive,
                                   const palette_source* palette_file, archive_progress& progress) {
    if (archive != nullptr && console_is_input_file(archive->path, archive->identity, progress))
        return true;
    return palette_file != nullptr && console_is(palette_file->identity) &&
           !progress.ended(status::mas_file_is_console, {.palette = palette_file->path});
}

bool palette_is_the_archive(const palette_source& source, const archive_source* archive,
                            archive_progress& progress) {
    return archive != nullptr && same_file(source.identity, archive->identity) &&
           !progress.ended(status::mas_file_is_input,
                           {.input = archive->path, .palette = source.path});
}

bool load_mas_palette_bytes(const palette_source& source, std::span<const std::uint8_t> data,
                            whole_read read, const archive_source* archive, palette& into,
                            archive_progress& progress, int read_error) {
    progress.reading_mas(static_cast<std::int32_t>(palette_block_bytes));
    if (palette_is_the_archive(source, archive, progress)) return false;
    int bad_colour = 0;
    const status s = check_palette_file(data, read, into, bad_colour);
    return progress.ended(s, {.palette = source.path, .number = bad_colour, .error = read_error});
}

bool load_mas_palette_file(palette_source& source, const archive_source* archive, palette& into,
                           archive_progress& progress) {
    if (!source.file) {
        return progress.ended(status::cannot_open_mas_file,
                              {.palette = source.path, .error = source.failure.error});
    }
    // The palette file is one block; whatever follows it is ignored.
    std::vector<std::uint8_t> data;
    io_failure failure;
    const whole_read read = read_all(source.file.get(), palette_block_bytes, data, &failure);
    source.file.reset();
    return load_mas_palette_bytes(source, data, read, archive, into, progress, failure.error);
}

bool load_old_palette(archive_source& archive, palette& into, archive_progress& progress) {
    if (!archive.file)
        return report_archive_open(archive.result, archive.path, progress, archive.failure.error);
    // Only the blocks up to the first MAS lump are read, on this thread.
    return walk_open_archive(
        archive.file.get(), archive.path, pass_threads::none,
        [&](block_pass& pass, lump_header& lump) {
            return read_old_palette(pass, into, lump, progress);
        },
        progress);
}

bool load_old_palette_of_input(archive_source& archive, palette& into, archive_progress& progress) {
    return !console_is_archive_or_palette(&archive, nullptr, progress) &&
           load_old_palette(archive, into, progress);
}

}  // namespace zuk

#include "archive/archive_remap.h"

#include <cstdio>
#include <optional>

#include "archive/archive_file.h"
#include "archive/rewrite.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/output_file.h"
#include "io/process_setup.h"

namespace zuk {
namespace {

// The rewrite of one archive onto the new palette, through its remap table.
struct archive_rewrite {
    const index_table& table;
    const palette& new_palette;
    archive_progress& progress;
    const rewrite_dither* dither;
    const rewrite_tables* tables;
    io_failure& failure;  // why a read or a write failed
};

// Writing the output must not destroy either input, the archive or the
// palette file it has just been read from; nor may the console's lines go
// into it.
status guard_output(const file_identity& output, const file_identity& input,
                    const file_identity& palette, bool to_standard_output = false) {
    if (same_file(output, input)) return status::input_is_output;
    if (same_file(output, palette)) return status::mas_file_is_output;
    if (!to_standard_output && same_file(output, identity_of_standard_output()))
        return status::output_is_console;
    return status::ok;
}

status run_pass(std::FILE* input, std::FILE* output, const archive_rewrite& rewrite,
                lump_header& lump) {
    std::optional<lump_dithering> dithering;
    if (rewrite.dither != nullptr) dithering.emplace(input, *rewrite.dither);
    block_pass pass(input, output, threads_for_archive(input));
    const status result =
        remap_zuk_file_pixels(pass, rewrite.table, rewrite.new_palette, lump, rewrite.progress,
                              dithering ? &*dithering : nullptr, rewrite.tables);
    const bool finished = pass.finish();
    rewrite.failure = pass.failure();
    if (!rewrite.failure && dithering) rewrite.failure = dithering->failure();
    return !finished && result == status::ok ? status::write_error : result;
}

status rewrite_in_place(const remap_files& files, std::FILE* input, const archive_rewrite& rewrite,
                        lump_header& lump) {
    // Open, look, compare, and only then truncate.
    file_handle output = open_output_untruncated(files.output, rewrite.failure);
    if (!output) return status::cannot_open_output_file;
    const status guard =
        guard_output(identity_of(output.get()), identity_of(input), files.palette_identity);
    if (guard != status::ok) return guard;
    if (!truncate_output(output.get(), rewrite.failure)) return status::cannot_open_output_file;
    std::FILE* stream = output.release();
    const status result = run_pass(input, stream, rewrite, lump);
    // A close can succeed after an earlier flush failed, so both are checked.
    io_failure closing;
    if (!close_stream(stream, &closing) && result == status::ok) {
        rewrite.failure = closing;
        return status::write_error;
    }
    return result;
}

// Into `finished` when it is given, the output only finished there, for the
// caller to commit.
status replace_whole(const remap_files& files, std::FILE* input, const archive_rewrite& rewrite,
                     const replace_check& replace, lump_header& lump, bool& refused,
                     staged_output* finished) {
    output_place place =
        files.to_standard_output ? standard_output_place() : look_at_output(files.output);
    const status guard = guard_output(place.identity, identity_of(input), files.palette_identity,
                                      files.to_standard_output);
    if (guard != status::ok) return guard;
    if (!replace(place)) {
        refused = true;
        return status::ok;
    }
    staged_output own;
    staged_output& output = finished != nullptr ? *finished : own;
    if (!output.open(place)) {
        rewrite.failure = output.failure();
        return status::cannot_open_output_file;
    }
    const status result = run_pass(input, output.stream(), rewrite, lump);
    // A reader of standard output that went away took what it wanted.
    const auto reader_gone = [&] {
        return files.to_standard_output && reader_went_away(rewrite.failure.error);
    };
    if (result == status::write_error && reader_gone()) return status::ok;
    if (result != status::ok) {
        output.discard();
        return result;
    }
    if (finished != nullptr ? output.finish() : output.commit()) return status::ok;
    rewrite.failure = output.failure();
    return reader_gone() ? status::ok : status::write_error;
}

// The table built, the archive read again from its start (as it was opened
// for the search) and written by `write_output`.
template <typename writer>
bool rewrite_archive(const remap_files& files, const palette& old_palette,
                     const palette& new_palette, const remap_choices& choices,
                     archive_progress& progress, const rewrite_dither* dither,
                     const rewrite_tables* tables, writer write_output) {
    const index_table table = index_table_of(build_maptable(old_palette, new_palette, choices));
    io_failure failure;
    const archive_rewrite rewrite{table, new_palette, progress, dither, tables, failure};
    const file_handle input = read_again(files.archive, &failure);
    if (!input)
        return progress.ended(status::read_error, {.input = files.input, .error = failure.error});
    lump_header lump;
    bool refused = false;
    const status result = write_output(input.get(), rewrite, lump, refused);
    if (refused) return false;
    return progress.ended(result, {.input = files.input,
                                   .palette = files.palette,
                                   .output = files.output,
                                   .lump = lump.name,
                                   .number = lump.size,
                                   .error = failure.error});
}

}  // namespace

bool rewrite_archive_in_place(const remap_files& files, const palette& old_palette,
                              const palette& new_palette, archive_progress& progress) {
    return rewrite_archive(files, old_palette, new_palette, remap_choices{}, progress, nullptr,
                           nullptr,
                           [&](std::FILE* input, const archive_rewrite& rewrite, lump_header& lump,
                               bool&) { return rewrite_in_place(files, input, rewrite, lump); });
}

bool rewrite_archive_staged(const remap_files& files, const palette& old_palette,
                            const palette& new_palette, const remap_choices& choices,
                            const replace_check& replace, archive_progress& progress,
                            const rewrite_dither* dither, const rewrite_tables* tables,
                            staged_output* finished) {
    return rewrite_archive(
        files, old_palette, new_palette, choices, progress, dither, tables,
        [&](std::FILE* input, const archive_rewrite& rewrite, lump_header& lump, bool& refused) {
            return replace_whole(files, input, rewrite, replace, lump, refused, finished);
        });
}

}  // namespace zuk

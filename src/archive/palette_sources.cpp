/*
 * Reads a palette from the palette file or from an archive, and turns the status of each read into
 * a printed message and a bool. The palette file has its own switch, because its faults have their
 * own messages; archive reads share walk_succeeded.
 */
#include "archive/palette_sources.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "archive/palette_search.h"
#include "io/byte_reader.h"
#include "io/input_file.h"
#include "io/messages.h"
#include "palette/palette_block.h"

namespace zuk {

bool load_new_palette(const char* path) {
    const file_handle file = open_input(path);
    if (!file) {
        say::cannot_open_mas_file(path);
        return false;
    }
    byte_reader in(file.get());
    // The palette file is one block; whatever follows it is ignored.
    switch (read_mas(in, static_cast<std::int32_t>(palette_block_bytes), new_palette)) {
        case status::ok:
            return true;
        case status::read_error:
            say::cannot_read_mas_file(path);
            return false;
        // Whatever is neither ok nor a failed read, such as cut_short, is told as a file that is
        // too short.
        default:
            say::mas_file_too_short(path);
            return false;
    }
}

file_handle open_archive(const char* path) {
    file_handle file = open_input(path);
    if (!file) say::cannot_open_input_file(path);
    return file;
}

bool load_old_palette(const char* archive_path) {
    const file_handle file = open_archive(archive_path);
    if (!file) return false;
    byte_reader in(file.get());
    // This walk writes nothing, so there is no output path to give; walk_succeeded uses it for
    // write_error alone.
    return walk_succeeded(read_old_palette(in), archive_path, nullptr);
}

bool walk_succeeded(status result, const char* input_path, const char* output_path) {
    switch (result) {
        case status::ok:
            return true;
        case status::read_error:
            say::cannot_read_input_file(input_path);
            break;
        case status::write_error:
            say::cannot_write_output_file(output_path);
            break;
        case status::no_master_palette:
            say::no_mas_lump(input_path);
            break;
        // Gives false without a message, for archive_end and done too, so a walk must have turned
        // its normal end into ok before its result comes here.
        default:
            break;
    }
    return false;
}

bool refuse_same_file(const char* input_path, const char* output_path) {
    std::error_code error;
    // The overload with an error code does not throw when the paths can't be compared, as when
    // neither exists; an error counts as two different files.
    if (!std::filesystem::equivalent(input_path, output_path, error) || error) return false;
    say::same_file(input_path, output_path);
    return true;
}

}  // namespace zuk

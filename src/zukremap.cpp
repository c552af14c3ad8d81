#include "zukremap.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "archive/palette_search.h"
#include "archive/rewrite.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/messages.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using input_file = std::unique_ptr<std::FILE, file_closer>;

input_file open_for_reading(const char* path) { return input_file(std::fopen(path, "rb")); }

bool asks_for_help(int argc, char** argv) {
    return argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0);
}

// The same file under two names: a link, or another spelling of the path.
// Truncating the output would then destroy the input.
bool same_file(const char* input, const char* output) {
    std::error_code error;
    return std::filesystem::equivalent(input, output, error) && !error;
}

// The exit status of a walk over the input archive, with the message for a
// fault of a whole file. Faults of a lump have been reported by the walk.
int archive_outcome(status result, const char* input_path, const char* output_path) {
    switch (result) {
        case status::ok:
            return exit_success;
        case status::read_error:
            say::cannot_read_input_file(input_path);
            break;
        case status::write_error:
            say::cannot_write_output_file(output_path);
            break;
        case status::no_master_palette:
            say::no_mas_lump(input_path);
            break;
        default:
            break;
    }
    return exit_failure;
}

int load_new_palette(const char* path) {
    const input_file file = open_for_reading(path);
    if (!file) {
        say::cannot_open_mas_file(path);
        return exit_failure;
    }
    byte_reader in(file.get());
    // The palette file is one block; whatever follows it is ignored.
    switch (read_mas(in, static_cast<std::int32_t>(palette_block_bytes), new_palette)) {
        case status::ok:
            return exit_success;
        case status::read_error:
            say::cannot_read_mas_file(path);
            return exit_failure;
        default:
            say::mas_file_too_short(path);
            return exit_failure;
    }
}

int load_old_palette(const char* path) {
    const input_file file = open_for_reading(path);
    if (!file) {
        say::cannot_open_input_file(path);
        return exit_failure;
    }
    byte_reader in(file.get());
    return archive_outcome(read_old_palette(in), path, nullptr);
}

int rewrite(const char* input_path, const char* output_path) {
    const input_file input = open_for_reading(input_path);
    if (!input) {
        say::cannot_open_input_file(input_path);
        return exit_failure;
    }
    if (same_file(input_path, output_path)) {
        say::same_file(input_path, output_path);
        return exit_failure;
    }
    std::FILE* output = std::fopen(output_path, "wb");
    if (output == nullptr) {
        say::cannot_open_output_file(output_path);
        return exit_failure;
    }
    byte_reader in(input.get());
    byte_writer out(output);
    status result = remap_zuk_file_pixels(in, out);
    // A close can succeed after an earlier flush failed, so both are checked.
    const bool written = out.flush();
    const bool closed = std::fclose(output) == 0;
    if (result == status::ok && !(written && closed)) result = status::write_error;
    return archive_outcome(result, input_path, output_path);
}

}  // namespace

int run_zukremap(int argc, char** argv) {
    if (asks_for_help(argc, argv)) {
        say::usage(argv[0]);
        return exit_success;
    }
    if (argc < 4 || std::strcmp(argv[1], argv[3]) == 0) {
        say::usage(argc > 0 ? argv[0] : "zukremap");
        return exit_failure;
    }
    const char* input_path = argv[1];
    const char* palette_path = argv[2];
    const char* output_path = argv[3];
    if (load_new_palette(palette_path) != exit_success) return exit_failure;
    if (load_old_palette(input_path) != exit_success) return exit_failure;
    return rewrite(input_path, output_path);
}

}  // namespace zuk

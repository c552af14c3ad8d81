#include "zukremap.h"

#include <cstdio>
#include <cstring>

#include "archive/palette_sources.h"
#include "archive/rewrite.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/input_file.h"
#include "io/messages.h"

namespace zuk {
namespace {

bool asks_for_help(int argc, char** argv) {
    return argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0);
}

bool rewrite(const char* input_path, const char* palette_path, const char* output_path) {
    const file_handle input = open_archive(input_path);
    if (!input) return false;
    // Truncating the output must not destroy either input: the archive, or
    // the palette file it has just been read from.
    if (refuse_same_file(input_path, output_path) || refuse_same_file(palette_path, output_path)) {
        return false;
    }
    std::FILE* output = std::fopen(output_path, "wb");
    if (output == nullptr) {
        say::cannot_open_output_file(output_path);
        return false;
    }
    byte_reader in(input.get());
    byte_writer out(output);
    status result = remap_zuk_file_pixels(in, out);
    // A close can succeed after an earlier flush failed, so both are checked.
    const bool written = out.flush();
    const bool closed = std::fclose(output) == 0;
    if (result == status::ok && !(written && closed)) result = status::write_error;
    return walk_succeeded(result, input_path, output_path);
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
    const bool done = load_new_palette(palette_path) && load_old_palette(input_path) &&
                      rewrite(input_path, palette_path, output_path);
    return done ? exit_success : exit_failure;
}

}  // namespace zuk

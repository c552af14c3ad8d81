/*
 * Remaps a whole archive to a new palette in one pass from input to output. Both palettes are
 * loaded first, into variables shared with the remapping code, since `remap_zuk_file_pixels` is
 * handed none. `rewrite` then makes its checks on the paths, opens the output, runs the pass and
 * reports a single status for all of it.
 */
#include "zukremap.h"

#include <cstdio>
#include <cstring>

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/palette_loading.h"
#include "archive/rewrite.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/same_file.h"
#include "palette/palette.h"

namespace zuk {
namespace {

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

bool rewrite(const char* input_path, const char* palette_path, const char* output_path) {
    const fault_site site{.input = input_path, .palette = palette_path, .output = output_path};
    const file_handle input = open_archive(input_path);
    if (!input) return false;
    // Truncating the output must not destroy either input: the archive, or
    // the palette file it has just been read from.
    if (same_file(input_path, output_path)) return report(status::input_is_output, site);
    if (same_file(palette_path, output_path)) return report(status::mas_file_is_output, site);
    if (is_standard_output(output_path)) return report(status::output_is_console, site);
    // Opening with "wb" empties an existing file at once, so every check on the paths has to come
    // before this line.
    std::FILE* output = std::fopen(output_path, "wb");
    if (output == nullptr) return report(status::cannot_open_output_file, site);
    status result;
    lump_header lump;
    {
        // The inner block ends the pass before the output is closed, as the pass works on that
        // file.
        block_pass pass(input.get(), output, threads_for_archive(input_path));
        result = remap_zuk_file_pixels(pass, lump);
        // `finish` stands first in the condition so that it runs even after a failed remap. An
        // earlier fault is kept, and a write error is recorded only when there was none.
        if (!pass.finish() && result == status::ok) result = status::write_error;
    }
    // A close can succeed after an earlier flush failed, so both are checked.
    if (std::fclose(output) != 0 && result == status::ok) result = status::write_error;
    fault_site at = site;
    at.lump = lump.name;
    return report(result, at);
}

}  // namespace

int run_zukremap(int argc, char** argv) {
    if (argc == 2 && (is(argv[1], "-h") || is(argv[1], "--help"))) {
        say::usage(argv[0]);
        return exit_success;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        say::version("zukremap");
        return exit_success;
    }
    // Catches an output spelled exactly like the input before anything is loaded; `same_file` in
    // `rewrite` compares the two paths again later.
    if (argc < 4 || is(argv[1], argv[3])) {
        say::usage(argc > 0 ? argv[0] : "zukremap");
        return exit_failure;
    }
    const char* input_path = argv[1];
    const char* palette_path = argv[2];
    const char* output_path = argv[3];
    // Each step runs only if the one before it succeeded, so the output is not touched until both
    // palettes are loaded.
    const bool done = load_new_palette(palette_path, new_palette) &&
                      load_old_palette(input_path, old_palette) &&
                      rewrite(input_path, palette_path, output_path);
    return done ? exit_success : exit_failure;
}

}  // namespace zuk

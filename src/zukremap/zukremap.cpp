#include "zukremap/zukremap.h"

#include <cstring>

#include "archive/archive_remap.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/messages.h"
#include "palette/palette.h"

namespace zuk {
namespace {

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

}  // namespace

int run_zukremap(int argc, char** argv) {
    if (argc == 2 && (is(argv[1], "-h") || is(argv[1], "--help"))) {
        write_message(say::usage(argv[0]));
        return exit_success;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        write_message(say::version("zukremap"));
        return exit_success;
    }
    if (argc < 4 || is(argv[1], argv[3])) {
        write_message(say::usage(argc > 0 ? argv[0] : "zukremap"));
        return exit_failure;
    }
    // Both inputs are open before a line is printed: every guard compares open files.
    palette_source palette_file = open_palette_source(argv[2]);
    archive_source archive = open_archive_source(argv[1]);
    console_progress progress;
    if (console_is_archive_or_palette(&archive, &palette_file, progress)) return exit_failure;
    const remap_files files{.input = argv[1],
                            .archive = archive.file.get(),
                            .palette = argv[2],
                            .output = argv[3],
                            .palette_identity = palette_file.identity};
    palette new_palette{};
    palette old_palette{};
    const bool done = load_mas_palette_file(palette_file, &archive, new_palette, progress) &&
                      load_old_palette(archive, old_palette, progress) &&
                      rewrite_archive_in_place(files, old_palette, new_palette, progress);
    return done ? exit_success : exit_failure;
}

}  // namespace zuk

#include "archive/palette_loading.h"

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/lump_handlers.h"
#include "archive/palette_search.h"
#include "io/block_pass.h"
#include "palette/palette_block.h"

namespace zuk {

bool load_new_palette(const char* path, palette& into) {
    const file_handle file = open_input(path);
    if (!file) return report(status::cannot_open_mas_file, {.palette = path});
    block_pass pass(file.get(), nullptr, pass_threads::none);
    // The palette file is one block; whatever follows it is ignored.
    status s = read_mas(pass, static_cast<std::int32_t>(palette_block_bytes), into);
    if (s == status::read_error) s = status::cannot_read_mas_file;
    if (s == status::cut_short) s = status::mas_file_too_short;
    return report(s, {.palette = path});
}

bool load_old_palette(const char* archive_path, palette& into) {
    const file_handle file = open_archive(archive_path);
    if (!file) return false;
    block_pass pass(file.get(), nullptr, pass_threads::none);
    lump_header lump;
    return report(read_old_palette(pass, into, lump), {.input = archive_path, .lump = lump.name});
}

}  // namespace zuk

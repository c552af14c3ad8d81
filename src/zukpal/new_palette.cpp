#include "zukpal/new_palette.h"

#include <cstdint>
#include <vector>

#include "archive/palette_loading.h"
#include "console/messages.h"
#include "io/whole_file.h"
#include "palette/index_list.h"
#include "palette/png_palette.h"

namespace zuk {
namespace {

// Larger than any palette file, PNG images with a palette included.
constexpr std::size_t largest_palette_file = 64 * 1024 * 1024;

// Another program's palette: a text header, the PNG signature, or the exact
// length of an Adobe colour table or raw RGB.
bool is_foreign(const std::vector<std::uint8_t>& data) {
    return foreign_palette_kind(data) != foreign_palette::none || data.size() == 768 || data.size() == 772;
}

// Imports a palette file's bytes, read already; prints the fault when it can't.
bool import_bytes(const char* path, const std::vector<std::uint8_t>& data, import_result& result) {
    result = looks_like_png(data) ? import_png_palette(data) : import_palette(data);
    if (result.fault == import_fault::none) return true;
    say::palette_fault(path, result.fault, result.line, result.value, result.text.c_str());
    return false;
}

}  // namespace

bool read_palette_source(const char* path, import_result& result) {
    std::vector<std::uint8_t> data;
    switch (read_whole_file(path, largest_palette_file, data)) {
        case whole_read::cannot_open:
            say::cannot_open_palette_file(path);
            return false;
        case whole_read::cannot_read:
            say::cannot_read_palette_file(path);
            return false;
        case whole_read::too_large:
            say::palette_fault(path, import_fault::unknown_format, 0, 0, "");
            return false;
        case whole_read::ok:
            break;
    }
    return import_bytes(path, data, result);
}

index_set repeated_colours(const palette& colours, int count) {
    index_set repeats;
    for (int i = 1; i < count; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        for (std::size_t earlier = 0; earlier < entry; ++earlier) {
            if (colours[earlier] == colours[entry]) {
                repeats.set(entry);
                break;
            }
        }
    }
    return repeats;
}

void say_imported(const char* path, const import_result& result, bool targets_given) {
    say::imported(result.count, path, format_name(result.format));
    if (result.count < palette_colours && !targets_given) {
        index_set real;
        for (int i = 0; i < result.count; ++i) real.set(static_cast<std::size_t>(i));
        say::padded_with_black(result.count, index_list_text(real).c_str());
    }
    const index_set repeats = repeated_colours(result.colours, result.count);
    if (repeats.any()) say::repeated_entries(index_list_text(repeats).c_str());
}

bool load_any_palette(const char* path, palette& into, bool targets_given) {
    std::vector<std::uint8_t> data;
    if (read_whole_file(path, largest_palette_file, data) != whole_read::ok || !is_foreign(data)) {
        return load_new_palette(path, into);
    }
    import_result result;
    if (!import_bytes(path, data, result)) return false;
    say_imported(path, result, targets_given);
    into = result.colours;
    return true;
}

}  // namespace zuk

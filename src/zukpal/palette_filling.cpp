#include "zukpal/palette_filling.h"

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/input_file.h"
#include "io/whole_file.h"
#include "palette/index_list.h"
#include "pictures/png_decoding.h"
#include "zukpal/picture_options.h"

namespace zuk {
namespace {

// Below this alpha a pixel is transparent, and no part of the art.
constexpr std::uint8_t opaque_from = 128;

}  // namespace

bool add_picture_file(const std::string& path, art_colours& art) {
    io_failure failure;
    const file_handle file = open_input(path.c_str(), &failure);
    if (!file) {
        say::read_fault(whole_read::cannot_open, read_subject::png_file, path.c_str(),
                        failure.error);
        return false;
    }
    rgba_picture picture;
    if (!png_was_read(path.c_str(), decode_png(file.get(), picture))) return false;
    add_picture_pixels(picture, art);
    return true;
}

void add_picture_pixels(const rgba_picture& picture, art_colours& art) {
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const std::uint8_t* p = &picture.pixels[i];
        if (p[3] < opaque_from) continue;
        art.add({static_cast<std::uint8_t>(p[0] >> 2), static_cast<std::uint8_t>(p[1] >> 2),
                 static_cast<std::uint8_t>(p[2] >> 2)},
                1);
    }
}

bool count_archive_indices(const archive_source& archive, use_counts& counts,
                           archive_progress& progress) {
    return walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) {
            return count_indices(pass, counts, lump, &progress);
        },
        progress);
}

bool read_free_entries(const command_line& line, int count, index_set& free) {
    if (line.free) {
        const list_result listed = parse_index_list(*line.free);
        if (listed.fault != list_fault::none) {
            say::index_list_fault("--free", listed.fault, listed.bad_part.c_str());
            return false;
        }
        free = listed.indices;
        return true;
    }
    for (int i = count; i < palette_colours; ++i) free.set(static_cast<std::size_t>(i));
    return true;
}

bool gather_art(const archive_source& archive, const palette& old_colours, const index_set& kept,
                const std::vector<std::string>& pictures, art_colours& art,
                archive_progress& progress) {
    use_counts counts{};
    if (!count_archive_indices(archive, counts, progress)) return false;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (!kept.test(i)) art.add(old_colours[i], counts[i]);
    }
    for (const std::string& picture : pictures) {
        if (!add_picture_file(picture, art)) return false;
    }
    return true;
}

bool fill_options_given(const command_line& line, const char* fill_option) {
    const bool filling = line.fill || line.fill_for;
    if (!filling && line.free) {
        say::option_needs_fill("--free", fill_option);
        return false;
    }
    if (!filling && !line.fill_from.empty()) {
        say::option_needs_fill("--fill-from", fill_option);
        return false;
    }
    return true;
}

bool fill_for_archive(const command_line& line, const archive_source& archive,
                      const char* palette_path, const palette& old_colours, int count,
                      const remap_choices& choices, palette& colours, archive_progress& progress) {
    index_set free;
    if (!read_free_entries(line, count, free)) return false;
    // A kept index shows the colour of its own entry, which stays.
    free &= ~choices.keep;
    if ((free & choices.targets).none()) {
        say::nothing_to_fill(palette_path);
        return false;
    }
    art_colours art;
    if (!gather_art(archive, old_colours, choices.keep, line.fill_from, art, progress))
        return false;
    const fill_result filled = fill_palette(colours, choices.targets, free, choices.distance, art);
    colours = filled.colours;
    say::filled(index_list_text(filled.filled).c_str(), archive.path, filled.mean_before,
                filled.mean_after);
    return true;
}

}  // namespace zuk

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/lump_handlers.h"
#include "archive/lump_name.h"
#include "archive/lump_replace.h"
#include "archive/palette_loading.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/file_identity.h"
#include "io/input_file.h"
#include "io/whole_file.h"
#include "palette/art_mapping.h"
#include "palette/index_list.h"
#include "palette/palette_fill.h"
#include "pictures/png_reading.h"
#include "zukpal/commands.h"
#include "zukpal/dither_options.h"
#include "zukpal/lump_background.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/outputs.h"
#include "zukpal/palette_filling.h"
#include "zukpal/remap_options.h"

namespace zuk {
namespace {

// Larger than any art a lump can hold. stb_image refuses a picture of 2^31
// bytes or more as RGBA, so every picture read has fewer than 2^29 pixels
// and fits a lump's size field, a PAL lump's header included.
constexpr std::size_t largest_png_file = std::size_t{1} << 31;
// The largest lump whose background is looked for: a sprite's is far smaller.
constexpr std::size_t largest_sprite = 16 * 1024 * 1024;

bool read_options(const command_line& line, art_options& options, index_set& kept) {
    remap_choices choices;
    if (!read_remap_choices(line, choices)) return false;
    kept = choices.keep;
    options.targets = choices.targets;
    options.distance = choices.distance;
    options.dither = line.dither;
    // New art takes the whole of each pixel's error unless --dither=PERCENT says less.
    if (line.dither_percent) {
        dither_request dither;
        if (!read_dither_request(line, dither)) return false;
        options.strength = dither.strength;
    }
    if (line.transparent) {
        const std::string& text = *line.transparent;
        const char* end = text.data() + text.size();
        int index = -1;
        const auto [rest, error] = std::from_chars(text.data(), end, index);
        if (error != std::errc() || rest != end || index < 0 || index >= palette_colours) {
            say::bad_transparent(text.c_str());
            return false;
        }
        options.transparent = index;
        if ((options.targets & ~index_set().set(static_cast<std::size_t>(index))).none()) {
            say::index_list_fault("--targets", list_fault::empty, "");
            return false;
        }
    }
    const std::size_t length = line.operands[1].size();
    if (length == 0 || length >= static_cast<std::size_t>(max_name_bytes)) {
        say::bad_lump_name(line.operands[1].c_str());
        return false;
    }
    return true;
}

// Reads the art whole from `file`, opened as `path`.
bool read_art(const char* path, std::FILE* file, rgba_picture& art) {
    if (file == nullptr) {
        say::read_fault(whole_read::cannot_open, read_subject::png_file, path);
        return false;
    }
    std::vector<std::uint8_t> data;
    if (const whole_read read = read_all(file, largest_png_file, data); read != whole_read::ok) {
        say::read_fault(read, read_subject::png_file, path);
        return false;
    }
    if (decode_png(data, art)) return true;
    say::unreadable_png(path);
    return false;
}

// Where the lump is, and whether art may go there; prints why not.
bool place_lump(const char* archive, const std::string& name, lump_place& place,
                archive_progress& progress) {
    const std::string upper = upper_cased(name);
    if (!walk_archive(
            archive,
            [&](block_pass& pass, lump_header& lump) {
                return find_lump(pass, upper, place, lump, largest_sprite);
            },
            progress)) {
        return false;
    }
    if (!place.found) {
        if (kind_of(upper.c_str()) == lump_kind::colour_index) return true;
        say::new_lump_kind(upper.c_str(), archive);
        return false;
    }
    if (place.kind == lump_kind::colour_index || place.kind == lump_kind::palette_index)
        return true;
    say::not_an_index_lump(upper.c_str(), archive);
    return false;
}

// The indices that the art's pixels should not land on inside the art: the
// old lump's transparent background, and those that --keep lists. Says so
// for each that some do, unless --transparent keeps opaque pixels off it.
void say_holes(const char* name, const char* art_path, const rgba_picture& art,
               const mapped_art& mapped, const lump_place& place, const palette& colours,
               const index_set& kept, const std::optional<int>& transparent) {
    std::optional<int> background;
    if (!place.indices.empty()) {
        const std::size_t bytes = place.indices.size();
        const std::uint32_t width = bytes == std::size_t{art.width} * art.height
                                        ? art.width
                                        : guess_width(place.indices, bytes, colours);
        background = background_index(place.indices, width);
    }
    for (int index = 0; index < palette_colours; ++index) {
        const bool is_background = background == index;
        if ((!is_background && !kept.test(static_cast<std::size_t>(index))) || transparent == index)
            continue;
        const std::size_t holes =
            enclosed_pixels(mapped.indices, art.width, static_cast<unsigned char>(index));
        if (holes > 0) say::pixels_on_transparent(name, holes, art_path, index, is_background);
    }
}

// --fill: the entries --free names, which no pixel of the archive may use,
// given colours for the archive's art and the picture; prints why not.
bool fill_archive_palette(const command_line& line, const archive_source& source,
                          const rgba_picture& picture, const art_options& options, palette& colours,
                          archive_progress& progress) {
    const char* archive = source.path;
    index_set free;
    if (!line.free) {
        say::nothing_to_fill(archive);
        return false;
    }
    use_counts counts{};
    if (!read_free_entries(line, palette_colours, free) ||
        !count_archive_indices(source, counts, progress)) {
        return false;
    }
    index_set used;
    for (std::size_t i = 0; i < counts.size(); ++i) used.set(i, free.test(i) && counts[i] > 0);
    if (used.any()) {
        say::free_entries_in_use(index_list_text(used).c_str(), archive);
        return false;
    }
    art_colours art;
    for (std::size_t i = 0; i < counts.size(); ++i) art.add(colours[i], counts[i]);
    add_picture_pixels(picture, art);
    for (const std::string& path : line.fill_from) {
        if (!add_picture_file(path, art)) return false;
    }
    index_set targets = options.targets;
    if (options.transparent) targets.reset(static_cast<std::size_t>(*options.transparent));
    const fill_result filled = fill_palette(colours, targets, free, options.distance, art);
    colours = filled.colours;
    say::filled(index_list_text(filled.filled).c_str(), archive, filled.mean_before,
                filled.mean_after);
    return true;
}

}  // namespace

int insert_command(const command_line& line) {
    const char* archive = line.operands[0].c_str();
    const std::string& name = line.operands[1];
    const char* art_path = line.operands[2].c_str();
    const char* output = line.operands[3].c_str();
    art_options options;
    index_set kept;
    if (!read_options(line, options, kept) || !fill_options_given(line, "--fill"))
        return exit_failure;
    archive_source source = open_archive_source(archive);
    const file_handle art_file = open_input(art_path);
    const file_identity art_identity = art_file ? identity_of(art_file.get()) : file_identity{};
    console_progress progress = walk_progress(line);
    if (console_is_an_input(&source, nullptr, progress) ||
        (art_file && console_is_the_input(art_path, art_identity, progress))) {
        return exit_failure;
    }
    palette colours{};
    rgba_picture art;
    lump_place place;
    if (!load_old_palette(source, colours, progress) || !read_art(art_path, art_file.get(), art) ||
        !place_lump(archive, name, place, progress)) {
        return exit_failure;
    }
    if (line.fill && !fill_archive_palette(line, source, art, options, colours, progress))
        return exit_failure;
    const mapped_art mapped = map_art(art, colours, options);
    if (!mapped.ok) {
        say::transparent_without_option(art_path, mapped.bad_x, mapped.bad_y);
        return exit_failure;
    }
    const std::string upper = upper_cased(name);
    say::inserted(upper.c_str(), art.width, art.height, art_path);
    say_holes(upper.c_str(), art_path, art, mapped, place, colours, kept, options.transparent);
    const std::size_t bytes =
        (place.kind == lump_kind::palette_index ? pal_header_bytes : 0) + mapped.indices.size();
    if (!place.found) {
        say::new_lump(upper.c_str(), bytes);
    } else if (bytes != place.data_bytes) {
        say::lump_resized(upper.c_str(), bytes, place.data_bytes);
    }
    output_place out = look_at_output(output);
    if (output_is_input(out, output, archive, source.identity) ||
        output_is_input(out, output, art_path, art_identity) ||
        !may_replace(out, output, output_kind::lump_archive, line.force)) {
        return exit_failure;
    }
    std::vector<std::uint8_t> before;
    if (read_whole_file(archive, std::numeric_limits<std::size_t>::max(), before) !=
        whole_read::ok) {
        report(status::read_error, {.input = archive});
        return exit_failure;
    }
    std::vector<std::uint8_t> after = replace_lump(before, place, name, mapped.indices);
    if (line.fill) replace_master_palettes(after, colours);
    if (!write_output(output, out, after)) return exit_failure;
    say::wrote(output);
    return exit_success;
}

}  // namespace zuk

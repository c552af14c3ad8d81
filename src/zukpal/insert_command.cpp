#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "archive/lump_handlers.h"
#include "archive/lump_name.h"
#include "archive/lump_replace.h"
#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/checked_calls.h"
#include "io/file_identity.h"
#include "io/input_file.h"
#include "io/input_position.h"
#include "io/process_setup.h"
#include "io/processors.h"
#include "io/staged_output.h"
#include "io/whole_file.h"
#include "palette/art_mapping.h"
#include "palette/index_list.h"
#include "palette/palette_fill.h"
#include "pictures/png_decoding.h"
#include "zukpal/commands.h"
#include "zukpal/dither_options.h"
#include "zukpal/lump_background.h"
#include "zukpal/lump_shapes.h"
#include "zukpal/outputs.h"
#include "zukpal/palette_filling.h"
#include "zukpal/picture_options.h"
#include "zukpal/remap_options.h"
#include "zukpal/standard_operands.h"

namespace zuk {
namespace {

// The largest lump whose background is looked for: a sprite's is far smaller.
constexpr std::size_t largest_sprite = 16 * 1024 * 1024;

bool read_options(const command_line& line, art_options& options, index_set& kept) {
    remap_choices choices;
    if (!read_remap_choices(line, choices)) return false;
    kept = choices.keep;
    options.targets = choices.targets;
    options.distance = choices.distance;
    // New art takes the whole of each pixel's error unless --dither=PERCENT says less.
    dither_request dither;
    if (!read_dither_request(line, dither)) return false;
    options.dither = dither.on;
    options.method = dither.method;
    if (line.dither_percent) options.strength = dither.strength;
    // Read and checked with the choices, which keep it and leave it out of the targets.
    if (!read_transparent(line, options.transparent)) return false;
    const std::size_t length = line.operands[1].size();
    if (length == 0 || length >= static_cast<std::size_t>(max_name_bytes)) {
        say::bad_lump_name(line.operands[1].c_str());
        return false;
    }
    return true;
}

// The art mapped onto the palette as it is decoded, a row at a time, an
// interlaced picture's a row of a pass at a time: only the lump it becomes
// is held. The dither needs the rows in order: an interlaced picture is
// then held whole and mapped at the end.
class art_rows final : public rgba_rows {
  public:
    art_rows(const palette& colours, const art_options& options)
        : colours_(colours), options_(options) {}

    bool begin(const png_header& header) override {
        width = header.width;
        height = header.height;
        indices.assign(std::size_t{width} * height, 0);
        if (header.interlaced && options_.dither) {
            held_.emplace(rgba_picture{width, height,
                                       std::vector<std::uint8_t>(4 * std::size_t{width} * height)});
        } else {
            mapper_.emplace(colours_, options_, width);
        }
        return true;
    }

    bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) override {
        if (mapper_->map_row(rgba, std::span(indices).subspan(std::size_t{y} * width, width))) {
            if (y + 1 == height) mapper_->finish(indices);
            return true;
        }
        transparent_at = {mapper_->bad_x(), y};
        return false;
    }

    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override {
        const std::size_t count = rgba.size() / 4;
        if (held_) {
            std::uint8_t* line = held_->pixels.data() + 4 * std::size_t{width} * y;
            for (std::size_t k = 0; k < count; ++k)
                std::copy_n(&rgba[4 * k], 4, line + 4 * (first_x + k * step));
            return true;
        }
        pass_indices_.resize(count);
        if (!mapper_->map_row(rgba, pass_indices_)) {
            transparent_at = {first_x + mapper_->bad_x() * step, y};
            transparent_is_first = false;
            return false;
        }
        unsigned char* line = indices.data() + std::size_t{width} * y;
        for (std::size_t k = 0; k < count; ++k) line[first_x + k * step] = pass_indices_[k];
        return true;
    }

    // An interlaced picture held whole for the dither, mapped now.
    void finish() {
        if (!held_) return;
        mapped_art mapped = map_art(*held_, colours_, options_);
        held_.reset();
        if (!mapped.ok) {
            transparent_at = {mapped.bad_x, mapped.bad_y};
            return;
        }
        indices = std::move(mapped.indices);
    }

    std::uint32_t width = 0, height = 0;
    std::vector<unsigned char> indices;
    std::optional<std::pair<std::uint32_t, std::uint32_t>>
        transparent_at;  // a pixel without its index
    // Whether that is the first such pixel in reading order, or only the
    // first that an interlaced picture's passes came to.
    bool transparent_is_first = true;

  private:
    const palette& colours_;
    const art_options& options_;
    std::optional<art_mapper> mapper_;
    std::optional<rgba_picture> held_;
    std::vector<unsigned char> pass_indices_;
};

// Reads the art from `file`, opened as `path`, onto the palette, the rows
// mapped on a thread of their own where there are processors for it; prints
// why it can't. A transparent pixel without its index stops the mapping,
// and is said once the lump is placed (art.transparent_at).
bool read_art(const char* path, std::FILE* file, int open_error, art_rows& art,
              unsigned processors) {
    if (file == nullptr) {
        say::read_fault(whole_read::cannot_open, read_subject::png_file, path, open_error);
        return false;
    }
    const png_outcome outcome = decode_png(file, art, processors);
    if (outcome.fault == png_fault::none) art.finish();
    return png_was_read(path, outcome);
}

// Where the lump is, and whether art may go there; prints why not. The
// archive is walked again from its start, through the descriptor it was
// opened with.
bool place_lump(const archive_source& source, const std::string& name, lump_place& place,
                archive_progress& progress) {
    const char* archive = source.path;
    const std::string upper = upper_cased(name);
    if (!seek_input(source.file.get(), 0))
        return progress.ended(status::read_error, {.input = archive});
    if (!walk_open_archive(
            source.file.get(), archive, threads_for_archive(source.file.get()),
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
void say_holes(const char* name, const char* art_path, const art_rows& art, const lump_place& place,
               const palette& colours, const index_set& kept,
               const std::optional<int>& transparent) {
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
            enclosed_pixels(art.indices, art.width, static_cast<unsigned char>(index));
        if (holes > 0) say::pixels_on_transparent(name, holes, art_path, index, is_background);
    }
}

// --fill: the entries --free names, which no pixel of the archive may use,
// given colours for the archive's art and the picture; prints why not.
bool fill_archive_palette(const command_line& line, archive_source& source,
                          const rgba_picture& picture, const art_options& options, palette& colours,
                          archive_progress& progress) {
    const char* archive = source.path;
    index_set free;
    if (!line.free) {
        say::nothing_to_fill(archive);
        return false;
    }
    use_counts counts{};
    if (!read_free_entries(line, palette_colours, free)) return false;
    if (!count_archive_indices(source, counts, progress)) return false;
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
    const fill_result filled = fill_palette(colours, options.targets, free, options.distance, art);
    colours = filled.colours;
    say::filled(index_list_text(filled.filled).c_str(), archive, filled.mean_before,
                filled.mean_after);
    return true;
}

}  // namespace

int insert_command(const command_line& line) {
    const std::string& name = line.operands[1];
    const char* art_path =
        is_standard(line.operands[2]) ? standard_input_name : line.operands[2].c_str();
    const char* output = shown_operand(line.operands[3]);
    art_options options;
    index_set kept;
    if (!read_options(line, options, kept) || !fill_options_given(line, "--fill") ||
        standard_input_twice({&line.operands[0], &line.operands[2]}))
        return exit_failed;
    // The archive is opened once: every read of it, to its end, goes through this descriptor.
    archive_source source = open_archive_operand(line.operands[0]);
    const char* archive = source.path;
    io_failure art_failure;
    const file_handle art_file = open_input_operand(line.operands[2], art_failure);
    const file_identity art_identity = art_file ? identity_of(art_file.get()) : file_identity{};
    console_progress progress = walk_progress(line);
    if (archive_refused(source, "insert") || console_is_an_input(&source, nullptr, progress) ||
        (art_file && console_is_the_input(art_path, art_identity, progress))) {
        return exit_failed;
    }
    palette colours{};
    if (!load_old_palette(source, colours, progress)) return exit_failed;
    art_rows art(colours, options);
    lump_place place;
    if (line.fill) {
        // The palette is filled for every pixel before the first is mapped:
        // the picture is held whole.
        rgba_picture picture;
        if (!art_file) {
            say::read_fault(whole_read::cannot_open, read_subject::png_file, art_path,
                            art_failure.error);
            return exit_failed;
        }
        if (!png_was_read(art_path, decode_png(art_file.get(), picture)) ||
            !place_lump(source, name, place, progress) ||
            !fill_archive_palette(line, source, picture, options, colours, progress)) {
            return exit_failed;
        }
        mapped_art mapped = map_art(picture, colours, options);
        if (!mapped.ok) {
            say::transparent_without_option(art_path, mapped.bad_x, mapped.bad_y, true);
            return exit_failed;
        }
        art.width = picture.width;
        art.height = picture.height;
        art.indices = std::move(mapped.indices);
    } else {
        if (!read_art(art_path, art_file.get(), art_failure.error, art, usable_processors()) ||
            !place_lump(source, name, place, progress)) {
            return exit_failed;
        }
        if (art.transparent_at) {
            say::transparent_without_option(art_path, art.transparent_at->first,
                                            art.transparent_at->second, art.transparent_is_first);
            return exit_failed;
        }
    }
    const std::string upper = upper_cased(name);
    say::inserted(upper.c_str(), art.width, art.height, art_path);
    say_holes(upper.c_str(), art_path, art, place, colours, kept, options.transparent);
    const std::size_t bytes =
        (place.kind == lump_kind::palette_index ? pal_header_bytes : 0) + art.indices.size();
    if (!place.found) {
        say::new_lump(upper.c_str(), bytes);
    } else if (bytes != place.data_bytes) {
        say::lump_resized(upper.c_str(), bytes, place.data_bytes);
    }
    output_place out = look_at_output_operand(line.operands[3]);
    if (output_is_input(out, output, archive, source.identity) ||
        output_is_input(out, output, art_path, art_identity) ||
        !may_replace(out, output, output_kind::lump_archive, line.force)) {
        return exit_failed;
    }
    // The lines so far go first, should the output be the console itself (/dev/stdout).
    flush_console();
    staged_output staged;
    io_failure failure;
    const bool opened = staged.open(out);
    const status written =
        opened ? write_with_lump(source.file.get(), staged.stream(),
                                 threads_for_archive(source.file.get()), place, name, art.indices,
                                 line.fill ? &colours : nullptr, &failure)
               : status::cannot_open_output_file;
    if (!opened) failure = staged.failure();
    if (written == status::write_error && out.standard_output && reader_went_away(failure.error)) {
        staged.discard();
        say::wrote(output);
        return exit_success;
    }
    if (written != status::ok) {
        staged.discard();
        report(written, {.input = archive,
                         .output = output,
                         .lump = upper_cased(name).c_str(),
                         .error = failure.error});
        return exit_failed;
    }
    // A reader of standard output that went away took what it wanted.
    if (!staged.commit() && !(out.standard_output && reader_went_away(staged.failure().error))) {
        report(status::write_error, {.output = output, .error = staged.failure().error});
        return exit_failed;
    }
    say::wrote(output);
    return exit_success;
}

}  // namespace zuk

#include "workflows/palette_filling.h"

#include "archive/archive_file.h"
#include "archive/index_counts.h"
#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/input_file.h"
#include "io/whole_file.h"
#include "palette/index_list.h"
#include "pictures/png_decoding.h"
#include "workflows/picture_options.h"

namespace zuk {
namespace {

// Below this alpha a pixel is transparent, and no part of the art.
constexpr std::uint8_t opaque_from = 128;

void add_opaque_pixels(std::span<const std::uint8_t> rgba, art_colours& art) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint8_t* p = &rgba[i];
        if (p[3] < opaque_from) continue;
        art.add({static_cast<std::uint8_t>(p[0] >> 2), static_cast<std::uint8_t>(p[1] >> 2),
                 static_cast<std::uint8_t>(p[2] >> 2)},
                1);
    }
}

// A picture's opaque pixels added to the art as it is decoded: a row is
// held at a time.
class art_pixels final : public rgba_rows {
  public:
    explicit art_pixels(art_colours& art) : art_(art) {}
    bool begin(const png_header&) override { return true; }
    bool row(std::uint32_t, std::span<const std::uint8_t> rgba) override {
        add_opaque_pixels(rgba, art_);
        return true;
    }
    // A pass's pixels count as a row's: only how many of each colour matters.
    bool pass_row(std::uint32_t, std::uint32_t, std::uint32_t,
                  std::span<const std::uint8_t> rgba) override {
        add_opaque_pixels(rgba, art_);
        return true;
    }

  private:
    art_colours& art_;
};

}  // namespace

bool add_picture_file(const std::string& path, art_colours& art) {
    io_failure failure;
    const file_handle file = open_input(path.c_str(), &failure);
    if (!file) {
        write_message(say::read_fault(whole_read::cannot_open, read_subject::png_file, path.c_str(),
                                      failure.error));
        return false;
    }
    return add_picture(path.c_str(), file.get(), art);
}

bool add_picture(const char* path, std::FILE* file, art_colours& art) {
    art_pixels pixels(art);
    return png_was_read(path, decode_png(file, pixels));
}

void add_picture_pixels(const rgba_picture& picture, art_colours& art) {
    add_opaque_pixels(picture.pixels, art);
}

bool count_archive_indices(const archive_source& archive, use_counts& counts,
                           archive_progress& progress, light_table_samples* tables) {
    return walk_archive_again(
        archive.file.get(), archive.path,
        [&](block_pass& pass, lump_header& lump) {
            return count_indices(pass, counts, lump, tables, &progress);
        },
        progress);
}

bool read_free_entries(const command_line& line, int count, index_set& free) {
    if (line.free) {
        const list_result listed = parse_index_list(*line.free);
        if (listed.fault != list_fault::none) {
            write_message(say::index_list_fault("--free", listed.fault, listed.bad_part.c_str()));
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
        write_message(say::option_needs_fill("--free", fill_option));
        return false;
    }
    if (!filling && !line.fill_from.empty()) {
        write_message(say::option_needs_fill("--fill-from", fill_option));
        return false;
    }
    return true;
}

bool fill_for_archive(const command_line& line, const archive_source& archive,
                      const char* palette_path, const palette& old_colours, int count,
                      const remap_choices& choices, palette& colours, archive_progress& progress) {
    const art_source source{&archive, &old_colours};
    return fill_for_archives(line, std::span(&source, 1), palette_path, count, choices, colours,
                             progress);
}

bool fill_for_archives(const command_line& line, std::span<const art_source> sources,
                       const char* palette_path, int count, const remap_choices& choices,
                       palette& colours, archive_progress& progress) {
    index_set free;
    if (!read_free_entries(line, count, free)) return false;
    // Entries that repeat an earlier target are never chosen: free too.
    if (!line.free) free |= repeated_entries(colours, count, choices.targets);
    // A kept index shows the colour of its own entry, which stays, and an
    // index that --map sends shows the entry it names.
    free &= ~choices.keep & ~mapped_new_entries(choices);
    if ((free & choices.targets).none()) {
        write_message(say::nothing_to_fill(palette_path));
        return false;
    }
    art_colours art;
    // The colours of kept and mapped indices are decided already.
    const index_set decided = choices.keep | mapped_old_indices(choices);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::vector<std::string> none;
        const bool last = i + 1 == sources.size();
        if (!gather_art(*sources[i].archive, *sources[i].old_colours, decided,
                        last ? line.fill_from : none, art, progress)) {
            return false;
        }
    }
    const fill_result filled = fill_palette(colours, choices.targets, free, choices.distance, art);
    colours = filled.colours;
    if (sources.size() == 1) {
        write_message(say::filled(index_list_text(filled.filled).c_str(), sources[0].archive->path,
                                  filled.mean_before, filled.mean_after));
    } else {
        write_message(say::filled_for_several(index_list_text(filled.filled).c_str(),
                                              sources.size(), filled.mean_before,
                                              filled.mean_after));
    }
    return true;
}

bool fill_for_inputs(const command_line& line, several_inputs& inputs, const char* palette_path,
                     const remap_choices& choices, archive_progress& progress) {
    std::vector<art_source> sources;
    for (const archive_input& input : inputs.archives)
        sources.push_back({&input.archive, &input.old_colours});
    return fill_for_archives(line, sources, palette_path, inputs.new_count, choices,
                             inputs.new_colours, progress);
}

bool fill_for_new_art(const command_line& line, const archive_source& archive,
                      const art_options& options, palette& colours, archive_progress& progress,
                      const std::function<bool(art_colours&)>& add_art) {
    if (!line.free) {
        write_message(say::nothing_to_fill(archive.path));
        return false;
    }
    index_set free;
    use_counts counts{};
    if (!read_free_entries(line, palette_colours, free)) return false;
    if (!count_archive_indices(archive, counts, progress)) return false;
    index_set used;
    for (std::size_t i = 0; i < counts.size(); ++i) used.set(i, free.test(i) && counts[i] > 0);
    if (used.any()) {
        write_message(say::free_entries_in_use(index_list_text(used).c_str(), archive.path));
        return false;
    }
    art_colours art;
    for (std::size_t i = 0; i < counts.size(); ++i) art.add(colours[i], counts[i]);
    if (!add_art(art)) return false;
    for (const std::string& path : line.fill_from) {
        if (!add_picture_file(path, art)) return false;
    }
    const fill_result filled = fill_palette(colours, options.targets, free, options.distance, art);
    colours = filled.colours;
    write_message(say::filled(index_list_text(filled.filled).c_str(), archive.path,
                              filled.mean_before, filled.mean_after));
    return true;
}

}  // namespace zuk

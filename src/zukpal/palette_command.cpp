// zukpal palette: one palette designed for the art of every archive and
// picture given, each colour weighed by its uses.
//
// Without --base, --colours entries are designed. With --base, its entries
// stay but for those chosen for the art: --free's, or else its padding and
// the entries that repeat an earlier one, --colours counting the kept ones
// too. A base of more colours than --colours (more than 256 included) is
// cut to those that serve the art best, in its own order. Every input is
// opened before anything is read, and the output is written last.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "archive/palette_loading.h"
#include "console/console.h"
#include "console/console_progress.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/file_name.h"
#include "io/input_file.h"
#include "io/processors.h"
#include "palette/palette_design.h"
#include "palette/palette_fill.h"
#include "palette/palette_formats.h"
#include "pictures/png_palette.h"
#include "workflows/new_palette.h"
#include "workflows/outputs.h"
#include "workflows/palette_filling.h"
#include "workflows/remap_options.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// The fewest colours a palette is designed with: one is no choice.
constexpr int fewest_colours = 2;

bool read_colour_count(const command_line& line, int& count) {
    if (!line.colours) return true;
    const std::string& text = *line.colours;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, count);
    if (error != std::errc() || rest != end || count < fewest_colours || count > palette_colours) {
        write_message(say::bad_colour_count(text.c_str()));
        return false;
    }
    return true;
}

// A picture of the art, opened before anything is read.
struct art_file {
    const char* path;
    file_handle file;
    io_failure failure;
    file_identity identity;
};

// Every input of the run, each opened once.
struct palette_inputs {
    std::vector<archive_source> archives;
    std::optional<palette_source> base;
    std::vector<art_file> pictures;
};

bool open_inputs(const command_line& line, palette_inputs& inputs, archive_progress& progress) {
    for (std::size_t i = 0; i + 1 < line.operands.size(); ++i)
        inputs.archives.push_back(open_archive_source(line.operands[i].c_str()));
    if (line.base) inputs.base = open_palette_source(line.base->c_str());
    for (const std::string& path : line.art) {
        art_file picture{path.c_str(), {}, {}, {}};
        picture.file = open_input(path.c_str(), &picture.failure);
        if (picture.file) picture.identity = identity_of(picture.file.get());
        inputs.pictures.push_back(std::move(picture));
    }
    for (archive_source& archive : inputs.archives) {
        if (console_is_archive_or_palette(&archive, nullptr, progress)) return false;
    }
    if (inputs.base && console_is_archive_or_palette(nullptr, &*inputs.base, progress))
        return false;
    for (const art_file& picture : inputs.pictures) {
        if (picture.file && console_is_input_file(picture.path, picture.identity, progress))
            return false;
    }
    return true;
}

// The art: each archive's colour indices, each old colour weighed by its
// uses, the transparent index left out; each picture's opaque pixels.
bool gather_all_art(palette_inputs& inputs, const std::optional<int>& transparent, art_colours& art,
                    say::art_summary& summary, archive_progress& progress) {
    for (archive_source& archive : inputs.archives) {
        palette old_colours{};
        use_counts counts{};
        if (!load_old_palette(archive, old_colours, progress) ||
            !count_archive_indices(archive, counts, progress)) {
            return false;
        }
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (transparent == static_cast<int>(i)) continue;
            art.add(old_colours[i], counts[i]);
            summary.pixels += counts[i];
        }
    }
    for (art_file& picture : inputs.pictures) {
        if (!picture.file) {
            write_message(say::read_fault(whole_read::cannot_open, read_subject::png_file,
                                          picture.path, picture.failure.error));
            return false;
        }
        art_colours pixels;
        if (!add_picture(picture.path, picture.file.get(), pixels)) return false;
        for (const art_colours::entry& e : pixels.entries()) {
            art.add(e.c, e.uses);
            summary.pixels += e.uses;
        }
    }
    summary.archives = inputs.archives.size();
    summary.pictures = inputs.pictures.size();
    summary.colours = art.distinct();
    return true;
}

// The first `count` entries of `from`, ascending.
index_set first_of(const index_set& from, std::size_t count) {
    index_set first;
    for (std::size_t i = 0; i < from.size() && first.count() < count; ++i) {
        if (from.test(i)) first.set(i);
    }
    return first;
}

// The entries written: up to the last one the art may use.
std::size_t entries_used(const index_set& used) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (used.test(i)) count = i + 1;
    }
    return count;
}

// What the run makes: the palette's entries written, and its line said.
struct designed_palette {
    palette colours{};
    std::size_t count = 0;
};

bool design_beside_base(const command_line& line, const std::vector<colour>& base_colours,
                        const char* base_path, int count, const remap_choices& choices,
                        const std::optional<int>& transparent, const art_colours& art,
                        const say::art_summary& summary, designed_palette& made) {
    const std::size_t colours = base_colours.size();
    design_request request;
    request.distance = choices.distance;
    for (std::size_t i = 0; i < colours; ++i) request.colours[i] = base_colours[i];
    const auto base_count = static_cast<int>(colours);
    index_set free;
    if (line.free) {
        if (!read_free_entries(line, base_count, free)) return false;
    } else {
        // Its padding, and the entries that repeat an earlier one.
        for (std::size_t i = colours; i < palette_colours; ++i) free.set(i);
        free |= repeated_entries(request.colours, base_count);
    }
    if (transparent) free.reset(static_cast<std::size_t>(*transparent));
    for (std::size_t i = 0; i < colours; ++i) request.fixed.set(i, !free.test(i));
    const std::size_t kept = request.fixed.count();
    if (kept > static_cast<std::size_t>(count)) {
        write_message(say::base_keeps_too_many(base_path, kept, count));
        return false;
    }
    request.open = first_of(free, static_cast<std::size_t>(count) - kept);
    if (request.open.none()) {
        write_message(say::base_leaves_nothing(base_path, colours));
        return false;
    }
    const design_result designed = design_palette(request, art, usable_processors());
    made.colours = designed.colours;
    // Free entries of the base that the art was given none of are padding.
    for (std::size_t i = 0; i < colours; ++i) {
        if (free.test(i) && !designed.chosen.test(i)) made.colours[i] = colour{};
    }
    made.count = entries_used(request.fixed | designed.chosen);
    write_message(say::designed_beside_base(kept, base_path, designed.chosen.count(), summary,
                                            designed.mean_before, designed.mean_after));
    return true;
}

}  // namespace

int palette_command(const command_line& line) {
    const char* output = line.operands.back().c_str();
    remap_choices choices;
    int count = palette_colours;
    if (!read_remap_choices(line, choices) || !read_colour_count(line, count)) return exit_failed;
    std::optional<int> transparent;
    if (!read_transparent(line, transparent)) return exit_failed;
    if (line.free && !line.base) {
        write_message(say::free_needs_base());
        return exit_failed;
    }
    const palette_kind_row* kind = written_kind(output);
    if (kind == nullptr) {
        write_message(say::palette_output_kind(output));
        return exit_failed;
    }
    if (line.operands.size() == 1 && line.art.empty()) {
        write_message(say::no_art_given());
        return exit_failed;
    }
    console_progress progress = walk_progress(line);
    palette_inputs inputs;
    if (!open_inputs(line, inputs, progress)) return exit_failed;
    std::vector<colour> base_colours;
    if (inputs.base) {
        import_result base;
        if (!import_palette_file(*inputs.base, base, colour_limit::any)) return exit_failed;
        base_colours = colours_read(base);
        write_message(say::imported(static_cast<int>(base_colours.size()), inputs.base->path,
                                    row_of(base.kind).name));
    }
    art_colours art;
    say::art_summary summary;
    if (!gather_all_art(inputs, transparent, art, summary, progress)) return exit_failed;
    if (art.empty()) {
        write_message(say::no_art_colours());
        return exit_failed;
    }

    designed_palette made;
    if (line.free && base_colours.size() > palette_colours) {
        write_message(say::free_on_a_large_base(inputs.base->path, base_colours.size()));
        return exit_failed;
    }
    if (!line.free && base_colours.size() > static_cast<std::size_t>(count)) {
        const std::vector<std::size_t> picked =
            pick_colours(base_colours, static_cast<std::size_t>(count), art);
        for (std::size_t i = 0; i < picked.size(); ++i) made.colours[i] = base_colours[picked[i]];
        made.count = picked.size();
        index_set entries;
        for (std::size_t i = 0; i < made.count; ++i) entries.set(i);
        write_message(
            say::picked_palette(made.count, base_colours.size(), inputs.base->path, summary,
                                mean_difference(made.colours, entries, choices.distance, art)));
    } else if (inputs.base) {
        if (!design_beside_base(line, base_colours, inputs.base->path, count, choices, transparent,
                                art, summary, made)) {
            return exit_failed;
        }
    } else {
        design_request request;
        request.distance = choices.distance;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) request.open.set(i);
        const design_result designed = design_palette(request, art, usable_processors());
        made.colours = designed.colours;
        made.count = entries_used(designed.chosen);
        write_message(say::designed_palette(made.count, summary, designed.mean_after));
    }

    output_place place = look_at_output(output);
    for (const archive_source& archive : inputs.archives) {
        if (!write_fault(same_file_fault(place, output, archive.path, archive.identity)))
            return exit_failed;
    }
    if (inputs.base &&
        !write_fault(same_file_fault(place, output, inputs.base->path, inputs.base->identity)))
        return exit_failed;
    for (const art_file& picture : inputs.pictures) {
        if (!write_fault(same_file_fault(place, output, picture.path, picture.identity)))
            return exit_failed;
    }
    if (!write_fault(replace_refusal(place, output, output_kind_of(kind->kind), line.force)))
        return exit_failed;
    const std::vector<std::uint8_t> bytes = palette_file_bytes(
        *kind, std::span(made.colours).first(made.count), name_of(file_path(output).stem()));
    if (!write_output(output, place, bytes)) return exit_failed;
    write_message(say::wrote(output));
    return exit_success;
}

}  // namespace zuk

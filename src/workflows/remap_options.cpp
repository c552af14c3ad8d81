#include "workflows/remap_options.h"

#include <charconv>

#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "palette/index_list.h"

namespace zuk {
namespace {

bool read_list(const char* option, const std::string& text, index_set& into) {
    const list_result result = parse_index_list(text);
    if (result.fault == list_fault::none) {
        into = result.indices;
        return true;
    }
    write_message(say::index_list_fault(option, result.fault, result.bad_part.c_str()));
    return false;
}

// Every --map in turn: an old index sent once only, and neither kept nor
// sent onto the transparent index, which no other colour becomes.
bool read_maps(const command_line& line, const std::optional<int>& transparent,
               remap_choices& choices) {
    for (const std::string& text : line.maps) {
        const map_result read = parse_index_map(text);
        if (read.fault != map_fault::none) {
            write_message(say::map_fault(read));
            return false;
        }
        for (const auto& [old_index, new_index] : read.pairs) {
            const auto old_entry = static_cast<std::size_t>(old_index);
            if (choices.mapped[old_entry] >= 0) {
                write_message(say::mapped_twice(old_index));
                return false;
            }
            if (choices.keep.test(old_entry)) {
                write_message(say::mapped_and_kept(old_index, transparent == old_index));
                return false;
            }
            if (transparent == new_index) {
                write_message(say::mapped_onto_transparent(text.c_str(), new_index));
                return false;
            }
            choices.mapped[old_entry] = static_cast<std::int16_t>(new_index);
        }
    }
    return true;
}

}  // namespace

std::string remap_options_text(const command_line& line) {
    std::string text;
    if (line.keep) text += "--keep " + *line.keep;
    if (line.targets) text += (text.empty() ? "--targets " : " --targets ") + *line.targets;
    for (const std::string& map : line.maps) text += (text.empty() ? "--map " : " --map ") + map;
    return text;
}

bool read_transparent(const command_line& line, std::optional<int>& index) {
    if (!line.transparent) return true;
    const std::string& text = *line.transparent;
    const char* end = text.data() + text.size();
    int value = -1;
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || value < 0 || value >= palette_colours) {
        write_message(say::bad_transparent(text.c_str()));
        return false;
    }
    index = value;
    return true;
}

bool read_remap_choices(const command_line& line, remap_choices& choices) {
    if (line.keep && !read_list("--keep", *line.keep, choices.keep)) return false;
    if (line.targets && !read_list("--targets", *line.targets, choices.targets)) return false;
    std::optional<int> transparent;
    if (!read_transparent(line, transparent)) return false;
    if (transparent) {
        // The transparent index is written as it was, and no other colour becomes it.
        const int index = *transparent;
        choices.keep.set(static_cast<std::size_t>(index));
        choices.targets.reset(static_cast<std::size_t>(index));
        if (choices.targets.none()) {
            write_message(say::index_list_fault("--targets", list_fault::empty, ""));
            return false;
        }
    }
    if (!read_maps(line, transparent, choices)) return false;
    if (!line.distance) return true;
    const std::optional<colour_distance> distance = parse_colour_distance(*line.distance);
    if (!distance) {
        write_message(say::bad_distance(line.distance->c_str()));
        return false;
    }
    choices.distance = *distance;
    return true;
}

}  // namespace zuk

#include "workflows/picture_options.h"

#include <charconv>

#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "palette/palette.h"
#include "workflows/outputs.h"
#include "workflows/remap_options.h"
#include "workflows/standard_operands.h"

namespace zuk {
namespace {

// A whole number from 0 to `high`, or false.
bool read_number(const std::string& text, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && value >= 0 && value <= high;
}

// Draws the picture and writes it at `place`, encoded as its kind is, with its line.
bool draw_into(const char* path, output_place& place, picture_kind kind, std::optional<int> level,
               const std::function<rgb_picture()>& draw) {
    const rgb_picture picture = draw();
    const std::vector<std::uint8_t> png =
        encode_png(picture, choose_encoding(kind, picture, level));
    if (png.empty() || !write_output(path, place, png)) return false;
    write_message(say::wrote(path));
    return true;
}

}  // namespace

bool read_png_level(const command_line& line, std::optional<int>& level) {
    if (!line.png_level) return true;
    int value = 0;
    if (read_number(*line.png_level, 9, value)) {
        level = value;
        return true;
    }
    write_message(say::bad_png_level(line.png_level->c_str()));
    return false;
}

bool read_png_choices(const command_line& line, png_choices& choices) {
    if (!read_png_level(line, choices.level)) return false;
    return read_transparent(line, choices.transparent);
}

bool png_was_read(const char* path, const png_outcome& outcome) {
    switch (outcome.fault) {
        case png_fault::none:
            return true;
        case png_fault::unreadable:
            if (outcome.error != 0) {
                write_message(say::read_fault(whole_read::cannot_read, read_subject::png_file, path,
                                              outcome.error));
            } else {
                write_message(say::unreadable_png(path, outcome.reason.c_str()));
            }
            return false;
        case png_fault::too_large:
            write_message(say::png_too_large(path, outcome.width, outcome.height));
            return false;
    }
    return false;
}

bool write_picture(const command_line& line, const remap_inputs& inputs, picture_kind kind,
                   std::optional<int> level, const std::function<rgb_picture()>& draw) {
    const char* path = shown_operand(*line.png);
    output_place place = look_at_output_operand(*line.png);
    return write_fault(picture_refusal(place, path, inputs.archive.path, inputs.archive.identity,
                                       inputs.palette_file.path, inputs.palette_file.identity,
                                       line.force)) &&
           draw_into(path, place, kind, level, draw);
}

bool write_picture(const command_line& line, const several_inputs& inputs, picture_kind kind,
                   std::optional<int> level, const std::function<rgb_picture()>& draw) {
    const char* path = shown_operand(*line.png);
    output_place place = look_at_output_operand(*line.png);
    for (const archive_input& input : inputs.archives) {
        if (!write_fault(same_file_fault(place, path, input.archive.path, input.archive.identity)))
            return false;
    }
    return write_fault(picture_refusal(place, path, inputs.palette_file.path,
                                       inputs.palette_file.identity, inputs.palette_file.path,
                                       inputs.palette_file.identity, line.force)) &&
           draw_into(path, place, kind, level, draw);
}

}  // namespace zuk

#include "workflows/new_palette.h"

#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/input_file.h"
#include "palette/index_list.h"
#include "palette/palette_fill.h"
#include "pictures/png_palette.h"
#include "workflows/file_kinds.h"
#include "workflows/standard_operands.h"

namespace zuk {
namespace {

// Another program's palette: what import reads other than a MAS palette file.
bool is_foreign(std::span<const std::uint8_t> data, const char* path) {
    const palette_kind_row* kind = recognised_kind(data, path);
    return kind != nullptr && kind->kind != palette_kind::mas;
}

// Imports a palette file's bytes, read already; prints the fault when it can't.
bool import_bytes(const char* path, std::span<const std::uint8_t> data, import_result& result,
                  colour_limit limit = colour_limit::at_most_256) {
    result = import_any_palette(data, path, limit);
    if (result.fault == import_fault::none) return true;
    if (result.fault == import_fault::unknown_format && palette_is_an_archive(path, data))
        return false;
    write_message(say::palette_fault(path, result));
    return false;
}

// A palette file as read: whole, or up to the largest; `size` is its length
// when it is a regular file, else 0; `failure` why a read failed.
struct palette_bytes {
    std::vector<std::uint8_t> data;
    whole_read read = whole_read::ok;
    std::uint64_t size = 0;
    io_failure failure;
};

// The palette file read whole, up to the largest, and closed; false, with
// the message, when it could not be opened.
bool read_palette_bytes(palette_source& source, palette_bytes& bytes) {
    if (!source.file) {
        write_message(say::read_fault(whole_read::cannot_open, read_subject::palette_file,
                                      source.path, source.failure.error));
        return false;
    }
    bytes.size = size_of(source.file.get());
    bytes.read = read_all(source.file.get(), largest_palette_file, bytes.data, &bytes.failure);
    source.file.reset();
    return true;
}

// The message for a palette file that could not be read whole.
void say_unread(const palette_source& source, const palette_bytes& bytes) {
    if (bytes.read == whole_read::too_large) {
        write_message(say::palette_file_too_large(source.path, bytes.size));
    } else {
        write_message(say::read_fault(bytes.read, read_subject::palette_file, source.path,
                                      bytes.failure.error));
    }
}

}  // namespace

bool import_palette_file(palette_source& source, import_result& result, colour_limit limit) {
    palette_bytes bytes;
    if (!read_palette_bytes(source, bytes)) return false;
    if (bytes.read != whole_read::ok) {
        say_unread(source, bytes);
        return false;
    }
    return import_bytes(source.path, bytes.data, result, limit);
}

void say_imported(const char* path, const import_result& result, padding_note note) {
    write_message(say::imported(result.count, path, row_of(result.kind).name));
    switch (note) {
        case padding_note::left_out:
            break;
        case padding_note::bare:
            if (result.count < palette_colours)
                write_message(say::padded_with_black(result.count, say::padding_advice::none));
            break;
        case padding_note::see_report:
            if (result.count < palette_colours)
                write_message(
                    say::padded_with_black(result.count, say::padding_advice::see_report));
            break;
        case padding_note::fill_for:
            if (result.count < palette_colours)
                write_message(say::padded_with_black(result.count, say::padding_advice::fill_for));
            break;
    }
    const index_set repeats = repeated_entries(result.colours, result.count);
    if (repeats.any()) {
        write_message(say::repeated_entries(index_list_text(repeats).c_str(), repeats.count(),
                                            note == padding_note::fill_for
                                                ? say::padding_advice::fill_for
                                                : say::padding_advice::see_report));
    }
}

bool load_palette_of_any_kind(palette_source& source, const archive_source& archive, palette& into,
                              padding_note note, archive_progress& progress, int* count) {
    // Not yet known to be a MAS palette file: named as any palette file is.
    palette_bytes bytes;
    if (!read_palette_bytes(source, bytes)) return false;
    const std::vector<std::uint8_t>& data = bytes.data;
    if (bytes.read == whole_read::cannot_read) {
        say_unread(source, bytes);
        return false;
    }
    // A MAS palette file is read as zukremap reads it, with its lines, and so
    // is the archive given as its own palette when it is no other program's.
    const palette_kind_row* kind =
        bytes.read == whole_read::ok ? recognised_kind(data, source.path) : nullptr;
    if ((kind != nullptr && kind->kind == palette_kind::mas) ||
        (!is_foreign(data, source.path) && same_file(source.identity, archive.identity))) {
        return load_mas_palette_bytes(source, data, bytes.read, &archive, into, progress,
                                      bytes.failure.error);
    }
    if (palette_is_the_archive(source, &archive, progress)) return false;
    if (bytes.read != whole_read::ok) {
        say_unread(source, bytes);
        return false;
    }
    // Anything else as import takes it: a file of no known kind (a MAS file
    // too long or too short, /dev/zero) is refused with import's words.
    import_result result;
    if (!import_bytes(source.path, data, result)) return false;
    say_imported(source.path, result, note);
    into = result.colours;
    if (count != nullptr) *count = result.count;
    return true;
}

bool load_remap_inputs(const char* archive, const char* new_palette_path, padding_note note,
                       remap_inputs& inputs, archive_progress& progress, const char* command) {
    const std::string archive_name = archive;
    const std::string palette_name = new_palette_path;
    if (standard_input_twice({&archive_name, &palette_name})) return false;
    inputs.palette_file = is_standard(palette_name) ? open_palette_operand(palette_name)
                                                    : open_palette_source(new_palette_path);
    inputs.archive = is_standard(archive_name) ? open_archive_operand(archive_name)
                                               : open_archive_source(archive);
    return !archive_refused(inputs.archive, command) &&
           !console_is_archive_or_palette(&inputs.archive, &inputs.palette_file, progress) &&
           load_palette_of_any_kind(inputs.palette_file, inputs.archive, inputs.new_colours, note,
                                    progress, &inputs.new_count) &&
           load_old_palette(inputs.archive, inputs.old_colours, progress);
}

namespace {

index_set padding_past(int count) {
    index_set padding;
    for (int i = count; i < palette_colours; ++i) padding.set(static_cast<std::size_t>(i));
    return padding;
}

}  // namespace

index_set padding_of(const remap_inputs& inputs) { return padding_past(inputs.new_count); }
index_set padding_of(const several_inputs& inputs) { return padding_past(inputs.new_count); }

bool load_several_inputs(std::span<const std::string> archives, const char* new_palette_path,
                         padding_note note, several_inputs& inputs, archive_progress& progress,
                         const char* command) {
    const std::string palette_name = new_palette_path;
    std::vector<const std::string*> names = {&palette_name};
    for (const std::string& path : archives) names.push_back(&path);
    if (standard_input_twice(names)) return false;
    inputs.palette_file = is_standard(palette_name) ? open_palette_operand(palette_name)
                                                    : open_palette_source(new_palette_path);
    for (const std::string& path : archives) {
        inputs.archives.push_back(
            {is_standard(path) ? open_archive_operand(path) : open_archive_source(path.c_str()),
             {}});
    }
    for (archive_input& input : inputs.archives) {
        if (archive_refused(input.archive, command) ||
            console_is_archive_or_palette(&input.archive, nullptr, progress))
            return false;
    }
    if (console_is_archive_or_palette(nullptr, &inputs.palette_file, progress)) return false;
    for (std::size_t i = 1; i < inputs.archives.size(); ++i) {
        if (palette_is_the_archive(inputs.palette_file, &inputs.archives[i].archive, progress))
            return false;
    }
    if (!load_palette_of_any_kind(inputs.palette_file, inputs.archives.front().archive,
                                  inputs.new_colours, note, progress, &inputs.new_count)) {
        return false;
    }
    for (archive_input& input : inputs.archives) {
        if (!load_old_palette(input.archive, input.old_colours, progress)) return false;
        const archive_input& first = inputs.archives.front();
        index_set differ;
        for (std::size_t i = 0; i < palette_colours; ++i)
            differ.set(i, input.old_colours[i] != first.old_colours[i]);
        if (differ.any()) {
            write_message(say::palette_differs(input.archive.path, first.archive.path,
                                               index_list_text(differ).c_str()));
        }
    }
    return true;
}

}  // namespace zuk

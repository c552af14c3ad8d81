#include "console/faults.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/messages.h"

namespace zuk {
namespace {

message lump_fault(const char* what, const char* name) {
    return {message_kind::fault, "ERROR: bad ZUK file (lump %s is %s)\n", outside(name), what};
}

// The system's reason after a file's name: ": No such file or directory",
// or nothing when there is none.
std::string reason(int error) {
    return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

// Standard output is an input (`>> game.zuk`): on standard error, since the
// console is that file.
message console_is_input(const char* which, const char* path) {
    return {message_kind::standard_error, "ERROR: %s %s is also standard output\n", which,
            outside(path)};
}

// A palette file of another program's; `kind` is "a GIMP palette" and the like.
message mas_file_is_other_kind(const char* path, const char* kind) {
    return {message_kind::fault,
            "ERROR: MAS file %s is %s, not a MAS palette; convert it with zukpal import\n",
            outside(path), kind};
}

}  // namespace

message fault_message(status result, const fault_site& site) {
    switch (result) {
        case status::ok:
        case status::archive_end:
        case status::done:
            return message(message_kind::fault);
        case status::name_too_long:
            return {message_kind::fault, "ERROR: bad ZUK file (lump name too long)\n"};
        case status::cut_short:
            return lump_fault("cut short", site.lump);
        case status::too_small:
            return lump_fault("too small", site.lump);
        case status::negative_size:
            return {
                message_kind::fault,
                "ERROR: bad ZUK file (lump %s's size field reads %d, %u as unsigned); without --strict it is taken as empty, as zukremap does\n",
                outside(site.lump), site.number, static_cast<std::uint32_t>(site.number)};
        case status::cannot_open_mas_file:
            return {message_kind::fault, "ERROR: couldn't open MAS file %s%s\n",
                    outside(site.palette), reason(site.error)};
        case status::cannot_read_mas_file:
            return {message_kind::fault, "ERROR: couldn't read MAS file %s%s\n",
                    outside(site.palette), reason(site.error)};
        case status::mas_file_is_gimp:
            return mas_file_is_other_kind(site.palette, "a GIMP palette");
        case status::mas_file_is_jasc:
            return mas_file_is_other_kind(site.palette, "a JASC-PAL palette");
        case status::mas_file_is_png:
            return mas_file_is_other_kind(site.palette, "a PNG image");
        case status::mas_file_too_short:
            return {message_kind::fault, "ERROR: MAS file %s is too short\n",
                    outside(site.palette)};
        case status::mas_file_not_six_bit:
            return {message_kind::fault,
                    "ERROR: MAS file %s is not a MAS palette (colour %d has a value above 63)\n",
                    outside(site.palette), site.number};
        case status::cannot_open_input_file:
            return {message_kind::fault, "ERROR: couldn't open input file %s%s\n",
                    outside(site.input), reason(site.error)};
        case status::input_not_regular:
            return {message_kind::fault, "ERROR: input file %s is not a regular file\n",
                    outside(site.input)};
        case status::read_error:
            return {message_kind::fault, "ERROR: couldn't read input file %s%s\n",
                    outside(site.input), reason(site.error)};
        case status::no_master_palette:
            return {message_kind::fault, "ERROR: no MAS lump in input file %s\n",
                    outside(site.input)};
        case status::input_is_output:
            return {message_kind::fault,
                    "ERROR: input file %s and output file %s are the same file\n",
                    outside(site.input), outside(site.output)};
        case status::mas_file_is_output:
            return {message_kind::fault,
                    "ERROR: MAS file %s and output file %s are the same file\n",
                    outside(site.palette), outside(site.output)};
        case status::output_is_console:
            return {message_kind::fault, "ERROR: output file %s is also standard output\n",
                    outside(site.output)};
        case status::cannot_open_output_file:
            return {message_kind::fault, "ERROR: couldn't open output file %s%s\n",
                    outside(site.output), reason(site.error)};
        case status::write_error:
            return {message_kind::fault, "ERROR: couldn't write output file %s%s\n",
                    outside(site.output), reason(site.error)};
        case status::input_is_console:
            return console_is_input("input file", site.input);
        case status::mas_file_is_console:
            return console_is_input("MAS file", site.palette);
        case status::mas_file_is_input:
            return {message_kind::fault, "ERROR: MAS file %s and input file %s are the same file\n",
                    outside(site.palette), outside(site.input)};
    }
    return message(message_kind::fault);
}

bool write_fault(const message& fault) {
    write_message(fault);
    return fault.empty();
}

bool write_fault(status result, const fault_site& site) {
    write_message(fault_message(result, site));
    return result == status::ok || result == status::archive_end || result == status::done;
}

namespace say {

message unreadable_png(const char* path, const char* reason) {
    return {message_kind::fault, "ERROR: %s is not a readable PNG image (%s)\n", outside(path),
            reason};
}

message bad_png_level(const char* text) {
    return {message_kind::fault, "ERROR: --png-level: '%s' is not a zlib level from 0 to 9\n",
            outside(text)};
}

message png_too_large(const char* path, std::uint32_t width, std::uint32_t height) {
    return {
        message_kind::fault,
        "ERROR: %s is %u x %u pixels; the largest art taken is 16384 x 16384 and 268435456 pixels\n",
        outside(path), width, height};
}

message palette_fault(const char* path, const import_result& result) {
    const import_fault fault = result.fault;
    // A PNG file's faults are the same words as for art.
    if (fault == import_fault::bad_png) return unreadable_png(path, result.text.c_str());
    if (fault == import_fault::png_too_large)
        return png_too_large(path, result.width, result.height);
    const outside file(path);
    // " line 3" after the file's name, or nothing.
    const std::string at = result.line > 0 ? " line " + std::to_string(result.line) : "";
    const long value = result.value;
    const outside text(result.text);
    switch (fault) {
        case import_fault::none:
        case import_fault::unknown_format:
            return {message_kind::fault, "ERROR: %s%s: not a palette file of a known kind (%s)\n",
                    file, at, usage_names()};
        case import_fault::bad_colour_line:
            return {message_kind::fault,
                    "ERROR: %s%s: expected red, green and blue from 0 to 255\n", file, at};
        case import_fault::value_out_of_range:
            return {message_kind::fault, "ERROR: %s%s: %ld is out of the range 0-255\n", file, at,
                    value};
        case import_fault::too_many_colours:
            return {
                message_kind::fault,
                "ERROR: %s%s: more than 256 colours (zukpal palette --base picks 256 of them for the art)\n",
                file, at};
        case import_fault::bad_version:
            return {message_kind::fault, "ERROR: %s%s: expected the JASC-PAL version 0100\n", file,
                    at};
        case import_fault::bad_count:
            return {message_kind::fault, "ERROR: %s%s: a colour count of %s, not 1 to 256\n", file,
                    at, text};
        case import_fault::missing_colours:
            return {message_kind::fault, "ERROR: %s%s: fewer colours than its count of %ld\n", file,
                    at, value};
        case import_fault::extra_colours:
            return {message_kind::fault, "ERROR: %s%s: more colours than its count says\n", file,
                    at};
        case import_fault::above_six_bits:
            return {message_kind::fault, "ERROR: %s%s: colour %ld has a component above 63\n", file,
                    at, value};
        case import_fault::bad_hex_colour:
            if (result.kind == palette_kind::hex) {
                return {message_kind::fault,
                        "ERROR: %s%s: expected a colour as six hex digits, RRGGBB\n", file, at};
            }
            return {message_kind::fault,
                    "ERROR: %s%s: expected a colour as eight hex digits, AARRGGBB\n", file, at};
        case import_fault::bad_png:
        case import_fault::png_too_large:
            break;
        case import_fault::no_colours:
            return {message_kind::fault, "ERROR: %s%s: no colours\n", file, at};
        case import_fault::damaged:
            return {message_kind::fault,
                    "ERROR: %s%s: a damaged %s (%s)\n",
                    file,
                    at,
                    row_of(result.kind).name,
                    result.text};
        case import_fault::no_palette:
            return {message_kind::fault,
                    "ERROR: %s%s: an Aseprite file whose first frame holds no palette\n", file, at};
        case import_fault::unsupported_swatch:
            return {
                message_kind::fault,
                "ERROR: %s%s: swatch %ld is %s; only RGB and grey swatches are taken (convert the swatches to RGB first)\n",
                file,
                at,
                value,
                text};
    }
    return message(message_kind::fault);
}

message palette_file_too_large(const char* path, std::uint64_t size) {
    static_assert(largest_palette_file == std::size_t{64} << 20, "the message names 64 MiB");
    if (size > 0) {
        return {message_kind::fault, "ERROR: %s is %.0f MB; a palette file is at most 64 MiB\n",
                outside(path), static_cast<double>(size) / 1e6};
    } else {
        return {message_kind::fault,
                "ERROR: %s holds more than 64 MiB; a palette file is at most 64 MiB\n",
                outside(path)};
    }
}

message index_list_fault(const char* option, list_fault fault, const char* part) {
    switch (fault) {
        case list_fault::none:
            break;
        case list_fault::malformed:
            return {
                message_kind::fault,
                "ERROR: %s: '%s' is not a colour index from 0 to 255 or a range of them, such as 224-255\n",
                outside(option), outside(part)};
        case list_fault::out_of_range:
            return {message_kind::fault, "ERROR: %s: %s is out of the range 0-255\n",
                    outside(option), outside(part)};
        case list_fault::empty:
            return {message_kind::fault, "ERROR: %s: an empty list leaves nothing to choose from\n",
                    outside(option)};
    }
    return message(message_kind::fault);
}

message map_fault(const map_result& result) {
    switch (result.fault) {
        case map_fault::none:
            break;
        case map_fault::malformed:
            return {
                message_kind::fault,
                "ERROR: --map: '%s' is not old entries = new entries, such as 112-127=176-191 or 37=12\n",
                outside(result.bad_part)};
        case map_fault::out_of_range:
            return {message_kind::fault, "ERROR: --map: %s is out of the range 0-255\n",
                    outside(result.bad_part)};
        case map_fault::lengths_differ:
            return {
                message_kind::fault,
                "ERROR: --map: %s sends %zu old entries to %zu new ones; give as many on each side, or one new entry for them all\n",
                outside(result.bad_part), result.old_count, result.new_count};
            break;
    }
    return message(message_kind::fault);
}

message mapped_twice(int old_index) {
    return {message_kind::fault, "ERROR: --map: old entry %d is sent twice\n", old_index};
}

message mapped_and_kept(int old_index, bool transparent) {
    return {message_kind::fault,
            "ERROR: --map: old entry %d is %s, so it stays as it is: map it or %s\n", old_index,
            transparent ? "the transparent index" : "kept (--keep)",
            transparent ? "make it transparent" : "keep it"};
}

message mapped_onto_transparent(const char* map, int index) {
    return {
        message_kind::fault,
        "ERROR: --map: %s sends a colour to the transparent index %d, which no other colour becomes\n",
        outside(map), index};
}

message bad_colour_count(const char* text) {
    return {message_kind::fault,
            "ERROR: --colours: '%s' is not a number of colours from 2 to 256\n", outside(text)};
}

message free_needs_base() {
    return {
        message_kind::fault,
        "ERROR: --free names the entries of --base to choose colours for: give it with --base PALETTE\n"};
}

message palette_output_kind(const char* path) {
    return {message_kind::fault,
            "ERROR: %s: palette writes %s files; give the output one of those endings\n",
            outside(path), written_endings()};
}

message no_art_given() {
    return {message_kind::fault,
            "ERROR: palette needs art to design for: give an ARCHIVE, or --art ART.png\n"};
}

message no_art_colours() {
    return {
        message_kind::fault,
        "ERROR: the art holds no colour to design for: no colour-index lump, and no opaque pixel\n"};
}

message base_keeps_too_many(const char* base, std::size_t kept, int count) {
    return {
        message_kind::fault,
        "ERROR: --colours %d: %s keeps %zu entries, all but --free's; give --colours %zu or more, or free more of them\n",
        count,
        outside(base),
        kept,
        kept + 1};
}

message base_leaves_nothing(const char* base, std::size_t colours) {
    return {
        message_kind::fault,
        "ERROR: %s leaves no entry to choose for the art: name them with --free LIST, or give fewer --colours than its %zu to pick among them\n",
        outside(base), colours};
}

message free_on_a_large_base(const char* base, std::size_t colours) {
    return {
        message_kind::fault,
        "ERROR: --free: %s has %zu colours, more than a palette's 256; leave --free out to pick the best of them\n",
        outside(base), colours};
}

message same_output_name(const char* archive, const char* output) {
    return {
        message_kind::fault,
        "ERROR: %s would be written as %s, as an archive before it is; give each archive its own name\n",
        outside(archive), outside(output)};
}

message outputs_replaced_before(const char* output, int error,
                                std::span<const std::string> replaced, std::size_t left) {
    message names(message_kind::fault);
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (i > 0) names.add("%s", i + 1 == replaced.size() ? " and " : ", ");
        names.add("%s", outside(replaced[i]));
    }
    return {
        message_kind::fault,
        "ERROR: couldn't write output file %s%s; %s %s replaced already, and the other %zu %s as %s\n",
        outside(output),
        reason(error),
        names,
        replaced.size() == 1 ? "was" : "were",
        left,
        left == 1 ? "output is" : "outputs are",
        left == 1 ? "it was" : "they were"};
}

message picture_of_several_palettes() {
    return {
        message_kind::fault,
        "ERROR: --png draws the report of one old palette, and the archives' palettes differ; draw each archive's report with a report of its own\n"};
}

message bad_tables(const char* text) {
    return {
        message_kind::fault,
        "ERROR: --tables: '%s' is not translate, rekey or rekey=NAMES, such as rekey=COLORMAP.PAL\n",
        outside(text)};
}

message read_fault(whole_read fault, read_subject subject, const char* path, int error) {
    switch (fault) {
        case whole_read::ok:
            break;
        case whole_read::cannot_open:
            switch (subject) {
                case read_subject::palette_file:
                    return {message_kind::fault, "ERROR: couldn't open palette file %s%s\n",
                            outside(path), reason(error)};
                case read_subject::png_file:
                    return {message_kind::fault, "ERROR: couldn't open PNG file %s%s\n",
                            outside(path), reason(error)};
                case read_subject::shapes_file:
                    return {message_kind::fault, "ERROR: couldn't open shapes file %s%s\n",
                            outside(path), reason(error)};
            }
            break;
        case whole_read::cannot_read:
        case whole_read::too_large:
            switch (subject) {
                case read_subject::palette_file:
                    if (fault == whole_read::too_large) return palette_file_too_large(path, 0);
                    return {message_kind::fault, "ERROR: couldn't read palette file %s%s\n",
                            outside(path), reason(error)};
                case read_subject::png_file:
                    if (fault == whole_read::too_large)
                        return unreadable_png(path, "larger than any art");
                    return {message_kind::fault, "ERROR: couldn't read PNG file %s%s\n",
                            outside(path), reason(error)};
                case read_subject::shapes_file:
                    return {message_kind::fault, "ERROR: couldn't read shapes file %s%s\n",
                            outside(path), reason(error)};
            }
            break;
    }
    return message(message_kind::fault);
}

// Outputs that are not to be written over.

message write_protected(const char* path) {
    return {message_kind::fault,
            "ERROR: %s is write-protected; not overwriting it (--force overwrites it)\n",
            outside(path)};
}
message not_overwriting(const char* path, const char* kind) {
    return {message_kind::fault,
            "ERROR: %s exists and is not %s; not overwriting it (--force overwrites it)\n",
            outside(path), kind};
}
message unreadable_output(const char* path, int error) {
    const std::string why = error != 0 ? std::string(" (") + std::strerror(error) + ")" : "";
    return {message_kind::fault,
            "ERROR: couldn't read %s, which exists%s; not overwriting it (--force overwrites it)\n",
            outside(path), why};
}
message already_exists(const char* path) {
    return {message_kind::fault,
            "ERROR: %s already exists; not overwriting it (--force overwrites it)\n",
            outside(path)};
}
message cannot_make_directory(const char* path, int error) {
    return {message_kind::fault, "ERROR: couldn't make directory %s%s\n", outside(path),
            reason(error)};
}
message cannot_write_standard_output(int error) {
    return {message_kind::fault, "ERROR: couldn't write standard output%s\n", reason(error)};
}

// The command line.

namespace {

// " (did you mean X?)", or nothing.
std::string meant(const char* nearest) {
    std::string text;
    if (*nearest != '\0') text.append(" (did you mean ").append(nearest).append("?)");
    return text;
}

}  // namespace

message unknown_command(const char* command, const char* nearest) {
    return {message_kind::fault, "ERROR: unknown command %s%s\n", outside(command), meant(nearest)};
}
message unknown_option(const char* option, const char* nearest) {
    return {message_kind::fault, "ERROR: unknown option %s%s\n", outside(option), meant(nearest)};
}
message option_not_taken(const char* command, const char* option) {
    return {message_kind::fault, "ERROR: %s does not take %s\n", command, option};
}
message missing_value(const char* option, const char* label) {
    return {message_kind::fault, "ERROR: %s needs a%s %s\n", option,
            std::string_view("AEIOU").find(label[0]) == std::string_view::npos ? "" : "n", label};
}
message value_not_taken(const char* option) {
    return {message_kind::fault, "ERROR: %s takes no value\n", option};
}
message repeated_option(const char* option) {
    return {message_kind::fault, "ERROR: %s is given twice\n", option};
}
message missing_operand(const char* command, const char* operand) {
    return {message_kind::fault, "ERROR: %s needs %s\n", command, operand};
}
message extra_operands(const std::vector<std::string>& extra, const char* command,
                       const char* operands, const char* apart) {
    message words(message_kind::fault);
    for (const std::string& word : extra) words.add(" %s", outside(word));
    message value_apart(message_kind::fault);
    if (*apart != '\0') {
        value_apart.add("; %s takes its value only as %s=%s", apart, apart, outside(extra.front()));
    }
    return {message_kind::fault,
            "ERROR: extra operand%s%s: %s takes %s%s\n",
            extra.size() == 1 ? "" : "s",
            words,
            command,
            operands,
            value_apart};
}
message standard_input_twice() {
    return {
        message_kind::fault,
        "ERROR: - stands for standard input, which can be only one of the inputs; give the others as files\n"};
}
message archive_read_twice(const char* command) {
    return {
        message_kind::fault,
        "ERROR: %s reads the archive more than once, and standard input is a pipe; give the archive as a file, or redirect it from one (< game.zuk)\n",
        command};
}
message folder_is_standard_output(const char* option) {
    return {
        message_kind::fault,
        "ERROR: %s writes a file for each lump into a folder, which - (standard output) is not\n",
        option};
}
message not_an_export_source(const char* path, const char* kind, std::uint64_t bytes) {
    return {
        message_kind::fault,
        "ERROR: %s is %s (%llu bytes), not a MAS palette file or a lump archive; zukpal import %s OUT.mas makes a MAS palette file of it\n",
        outside(path),
        kind,
        static_cast<unsigned long long>(bytes),
        outside(path)};
}

message not_an_archive(const char* path, const char* kind, std::uint64_t bytes,
                       const char* command) {
    return {message_kind::fault,
            "ERROR: %s is %s (%llu bytes), not a lump archive; zukpal %s takes an archive\n",
            outside(path),
            kind,
            static_cast<unsigned long long>(bytes),
            command};
}
message archive_as_palette(const char* path, std::uint64_t bytes) {
    return {
        message_kind::fault,
        "ERROR: %s is a lump archive (%llu bytes), not a palette; zukpal export %s OUT.gpl writes its palette\n",
        outside(path), static_cast<unsigned long long>(bytes), outside(path)};
}
message unknown_shell(const char* shell) {
    return {message_kind::fault, "ERROR: --completion: '%s' is not bash, zsh or fish\n",
            outside(shell)};
}
message quiet_and_verbose() {
    return {message_kind::fault, "ERROR: -q and -v cannot go together\n"};
}
message bad_width(const char* text) {
    return {message_kind::fault, "ERROR: --width: '%s' is not a width in pixels from 1 to 4096\n",
            outside(text)};
}
message bad_scale(const char* text) {
    return {message_kind::fault, "ERROR: --scale: '%s' is not a scale from 1 to 16\n",
            outside(text)};
}
message bad_transparent(const char* text) {
    return {message_kind::fault, "ERROR: --transparent: '%s' is not a colour index from 0 to 255\n",
            outside(text)};
}
message bad_distance(const char* text) {
    return {message_kind::fault, "ERROR: --distance: '%s' is not weighted, oklab or ciede2000\n",
            outside(text)};
}
message bad_lump_name(const char* text) {
    return {message_kind::fault, "ERROR: '%s' is not a lump name of 1 to 49 characters\n",
            outside(text)};
}
message bad_from(const char* text) {
    return {message_kind::fault, "ERROR: --from: '%s' is not a lump number from 1\n",
            outside(text)};
}
message bad_rows(const char* text) {
    return {message_kind::fault, "ERROR: --rows: '%s' is not a number of rows from 1 to 4096\n",
            outside(text)};
}
message rows_without_lump() {
    return {message_kind::fault,
            "ERROR: --rows draws more rows of one lump: give it with --lump NAME\n"};
}
message bad_shapes_line(const char* path, int line, const char* width) {
    if (width == nullptr) {
        return {message_kind::fault,
                "ERROR: %s line %d: expected a lump name and its width, such as HERO.MXS 32\n",
                outside(path), line};
    } else {
        return {message_kind::fault,
                "ERROR: %s line %d: '%s' is not a width in pixels from 1 to 4096\n", outside(path),
                line, outside(width)};
    }
}

// The lumps asked for.

message no_index_lump(const char* name, const char* archive) {
    if (name != nullptr) {
        return {message_kind::fault, "ERROR: no colour-index lump named %s in input file %s\n",
                outside(name), outside(archive)};
    } else {
        return {message_kind::fault, "ERROR: no colour-index lump in input file %s\n",
                outside(archive)};
    }
}
message from_past_the_end(int from, const char* archive, int found) {
    return {message_kind::fault,
            "ERROR: --from %d: input file %s has %d colour-index lump%s\n",
            from,
            outside(archive),
            found,
            found == 1 ? "" : "s"};
}
message bad_offsets(const char* text) {
    return {message_kind::fault, "ERROR: --at '%s' is not a list of offsets, such as 0,1580\n",
            outside(text)};
}
message no_index_lump_at(std::uint64_t offset, const char* archive) {
    return {message_kind::fault, "ERROR: no colour-index lump at offset %llu of input file %s\n",
            static_cast<unsigned long long>(offset), outside(archive)};
}
message lump_smaller_than_row(const char* name, std::size_t bytes, unsigned width) {
    return {message_kind::fault,
            "ERROR: lump %s holds %zu %s, less than one row of %u; give a smaller --width\n",
            outside(name),
            bytes,
            bytes == 1 ? "byte" : "bytes",
            width};
}
message not_an_index_lump(const char* name, const char* archive) {
    return {message_kind::fault,
            "ERROR: lump %s of input file %s is not a colour-index lump (MXS, TIL or PAL)\n",
            outside(name), outside(archive)};
}
message new_lump_kind(const char* name, const char* archive) {
    return {message_kind::fault,
            "ERROR: no lump %s in input file %s, and a new lump's name must end in MXS or TIL\n",
            outside(name), outside(archive)};
}

message cannot_read_folder(const char* path, int error) {
    return {message_kind::fault, "ERROR: couldn't read folder %s%s\n", outside(path),
            reason(error)};
}
message no_pictures_in_folder(const char* path) {
    return {message_kind::fault, "ERROR: folder %s holds no PNG file\n", outside(path)};
}
message bad_folder_note(const char* path, int line) {
    return {message_kind::fault,
            "ERROR: %s line %d: expected '#= file FILE LUMP NAME' or '#= tail LUMP HEX NAME'\n",
            outside(path), line};
}
message folder_note_mismatch(const char* path, int line, std::size_t position, const char* name,
                             const char* archive) {
    return {message_kind::fault,
            "ERROR: %s line %d: lump %zu of input file %s is not %s\n",
            outside(path),
            line,
            position,
            outside(archive),
            outside(name)};
}
message pictures_of_one_lump(const char* first, const char* second, const char* name) {
    return {message_kind::fault, "ERROR: %s and %s are both the picture of lump %s\n",
            outside(first), outside(second), outside(name)};
}
message not_a_lump_picture(const char* path, const char* archive) {
    return {message_kind::fault,
            "ERROR: %s is no lump's picture in input file %s, and --only-existing adds none\n",
            outside(path), outside(archive)};
}
message new_picture_kind(const char* path, const char* archive) {
    return {
        message_kind::fault,
        "ERROR: %s is no lump's picture in input file %s, and a new lump's name (the file's, without .png) must end in MXS or TIL\n",
        outside(path), outside(archive)};
}

// Pictures brought in.

message transparent_without_option(const char* path, unsigned x, unsigned y, bool first) {
    return {
        message_kind::fault,
        "ERROR: %s has transparent pixels (%s at %u, %u); give --transparent INDEX to write them as that index\n",
        outside(path),
        first ? "the first" : "one",
        x,
        y};
}

message picture_too_large(std::uint32_t width, std::uint32_t height, picture_advice advice,
                          const char* lump, std::uint32_t value, int from_next) {
    message advised(message_kind::fault);
    switch (advice) {
        case picture_advice::smaller_scale:
            advised.add("--scale %u draws it", value);
            break;
        case picture_advice::fewer_rows:
            advised.add("--rows %u draws it", value);
            break;
        case picture_advice::smaller_width:
            advised.add("%s is %u wide: give it a smaller width with --width %s=W", outside(lump),
                        value, outside(lump));
            break;
    }
    if (from_next > 0) advised.add(", or --from %d starts after it", from_next);
    return {
        message_kind::fault,
        "ERROR: the picture would be %u x %u pixels, more than 16384 a side or 33554432 in all; %s\n",
        width, height, advised};
}

message bad_dither_strength(const char* text) {
    return {
        message_kind::fault,
        "ERROR: --dither: '%s' is not a strength in percent from 1 to 100, such as --dither=75\n",
        outside(text)};
}

message bad_dither_lumps(const char* text) {
    return {message_kind::fault,
            "ERROR: --dither-lumps: '%s' is not a list of lump names, such as HERO.MXS,SKY.TIL\n",
            outside(text)};
}

message bad_dither_method(const char* option, const char* text) {
    return {message_kind::fault, "ERROR: %s: '%s' is not search, diffusion or ordered\n", option,
            outside(text)};
}

message strength_without_diffusion(const char* percent, const char* method) {
    return {message_kind::fault,
            "ERROR: --dither=%s sets the strength of the diffusion; --dither-method %s has none\n",
            outside(percent), method};
}

message option_needs_dither(const char* option) {
    return {message_kind::fault, "ERROR: %s chooses the lumps to dither: give it with --dither\n",
            option};
}

message option_needs_fill(const char* option, const char* fill_option) {
    return {message_kind::fault, "ERROR: %s goes with %s, which fills the palette's free entries\n",
            option, fill_option};
}

message free_entries_in_use(const char* entries, const char* archive) {
    return {
        message_kind::fault,
        "ERROR: --free: entries %s hold pixels of input file %s; insert --fill fills only entries that no art uses\n",
        entries, outside(archive)};
}

message nothing_to_fill(const char* palette_path) {
    return {
        message_kind::fault,
        "ERROR: --fill: %s has no free entry among the targets; name the entries to fill with --free LIST\n",
        outside(palette_path)};
}

message needs_option(const char* command, const char* option) {
    return {message_kind::fault, "ERROR: %s needs %s\n", command, option};
}

}  // namespace say
}  // namespace zuk

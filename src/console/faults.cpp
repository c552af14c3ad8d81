#include "console/faults.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/messages.h"
#include "io/checked_calls.h"

namespace zuk {
namespace {

void lump_fault(const char* what, const char* name) {
    std::string shown;
    print_text(console(), "ERROR: bad ZUK file (lump %s is %s)\n", shown_name(name, shown), what);
}

void file_fault(const char* format, const char* path) {
    print_text(console(), format, shown_text(path).c_str());
}

// A file that could not be opened, read or written, with the system's
// reason when there is one: "ERROR: couldn't open input file F: No such
// file or directory". `format` has no line end.
void failed_call(const char* format, const char* path, int error) {
    print_text(console(), format, shown_text(path).c_str());
    if (error != 0) print_text(console(), ": %s", std::strerror(error));
    write_text(console(), "\n");
}

void two_files_fault(const char* format, const char* first, const char* second) {
    print_text(console(), format, shown_text(first).c_str(), shown_text(second).c_str());
}

// Standard output is an input (`>> game.zuk`): on standard error, since the
// console is that file.
void console_is_input(const char* which, const char* path) {
    print_text(stderr, "ERROR: %s %s is also standard output\n", which,
               shown_on(stderr, path).c_str());
}

// A palette file of another program's; `kind` is "a GIMP palette" and the like.
void mas_file_is_other_kind(const char* path, const char* kind) {
    print_text(console(),
               "ERROR: MAS file %s is %s, not a MAS palette; convert it with zukpal import\n",
               shown_text(path).c_str(), kind);
}

}  // namespace

bool report(status result, const fault_site& site) {
    switch (result) {
        case status::ok:
        case status::archive_end:
        case status::done:
            return true;
        case status::name_too_long:
            write_text(console(), "ERROR: bad ZUK file (lump name too long)\n");
            break;
        case status::cut_short:
            lump_fault("cut short", site.lump);
            break;
        case status::too_small:
            lump_fault("too small", site.lump);
            break;
        case status::negative_size: {
            std::string shown;
            print_text(console(),
                       "ERROR: bad ZUK file (lump %s's size field reads %d, %u as unsigned); "
                       "without --strict it is taken as empty, as zukremap does\n",
                       shown_name(site.lump, shown), site.number,
                       static_cast<std::uint32_t>(site.number));
            break;
        }
        case status::cannot_open_mas_file:
            failed_call("ERROR: couldn't open MAS file %s", site.palette, site.error);
            break;
        case status::cannot_read_mas_file:
            failed_call("ERROR: couldn't read MAS file %s", site.palette, site.error);
            break;
        case status::mas_file_is_gimp:
            mas_file_is_other_kind(site.palette, "a GIMP palette");
            break;
        case status::mas_file_is_jasc:
            mas_file_is_other_kind(site.palette, "a JASC-PAL palette");
            break;
        case status::mas_file_is_png:
            mas_file_is_other_kind(site.palette, "a PNG image");
            break;
        case status::mas_file_too_short:
            file_fault("ERROR: MAS file %s is too short\n", site.palette);
            break;
        case status::mas_file_not_six_bit:
            print_text(console(),
                       "ERROR: MAS file %s is not a MAS palette (colour %d has a value above 63)\n",
                       shown_text(site.palette).c_str(), site.number);
            break;
        case status::cannot_open_input_file:
            failed_call("ERROR: couldn't open input file %s", site.input, site.error);
            break;
        case status::input_not_regular:
            file_fault("ERROR: input file %s is not a regular file\n", site.input);
            break;
        case status::read_error:
            failed_call("ERROR: couldn't read input file %s", site.input, site.error);
            break;
        case status::no_master_palette:
            file_fault("ERROR: no MAS lump in input file %s\n", site.input);
            break;
        case status::input_is_output:
            two_files_fault("ERROR: input file %s and output file %s are the same file\n",
                            site.input, site.output);
            break;
        case status::mas_file_is_output:
            two_files_fault("ERROR: MAS file %s and output file %s are the same file\n",
                            site.palette, site.output);
            break;
        case status::output_is_console:
            file_fault("ERROR: output file %s is also standard output\n", site.output);
            break;
        case status::cannot_open_output_file:
            failed_call("ERROR: couldn't open output file %s", site.output, site.error);
            break;
        case status::write_error:
            failed_call("ERROR: couldn't write output file %s", site.output, site.error);
            break;
        case status::input_is_console:
            console_is_input("input file", site.input);
            break;
        case status::mas_file_is_console:
            console_is_input("MAS file", site.palette);
            break;
        case status::mas_file_is_input:
            two_files_fault("ERROR: MAS file %s and input file %s are the same file\n",
                            site.palette, site.input);
            break;
    }
    return false;
}

namespace say {

void unreadable_png(const char* path, const char* reason) {
    print_text(console(), "ERROR: %s is not a readable PNG image (%s)\n", shown_text(path).c_str(),
               reason);
}

void bad_png_level(const char* text) {
    print_text(console(), "ERROR: --png-level: '%s' is not a zlib level from 0 to 9\n",
               shown_text(text).c_str());
}

void png_too_large(const char* path, std::uint32_t width, std::uint32_t height) {
    print_text(console(),
               "ERROR: %s is %u x %u pixels; the largest art taken is 16384 x 16384 and "
               "268435456 pixels\n",
               shown_text(path).c_str(), width, height);
}

void palette_fault(const char* path, const import_result& result) {
    std::FILE* out = console();
    const import_fault fault = result.fault;
    // A PNG file's faults are the same words as for art.
    if (fault == import_fault::bad_png) return unreadable_png(path, result.text.c_str());
    if (fault == import_fault::png_too_large)
        return png_too_large(path, result.width, result.height);
    const int line = result.line;
    const long value = result.value;
    const char* text = result.text.c_str();
    if (line > 0) {
        print_text(out, "ERROR: %s line %d: ", shown_text(path).c_str(), line);
    } else {
        print_text(out, "ERROR: %s: ", shown_text(path).c_str());
    }
    switch (fault) {
        case import_fault::none:
        case import_fault::unknown_format:
            print_text(out, "not a palette file of a known kind (%s)\n", usage_names().c_str());
            break;
        case import_fault::bad_colour_line:
            write_text(out, "expected red, green and blue from 0 to 255\n");
            break;
        case import_fault::value_out_of_range:
            print_text(out, "%ld is out of the range 0-255\n", value);
            break;
        case import_fault::too_many_colours:
            write_text(out,
                       "more than 256 colours (zukpal palette --base picks 256 of them for the "
                       "art)\n");
            break;
        case import_fault::bad_version:
            write_text(out, "expected the JASC-PAL version 0100\n");
            break;
        case import_fault::bad_count:
            print_text(out, "a colour count of %s, not 1 to 256\n", shown_text(text).c_str());
            break;
        case import_fault::missing_colours:
            print_text(out, "fewer colours than its count of %ld\n", value);
            break;
        case import_fault::extra_colours:
            write_text(out, "more colours than its count says\n");
            break;
        case import_fault::above_six_bits:
            print_text(out, "colour %ld has a component above 63\n", value);
            break;
        case import_fault::bad_hex_colour:
            write_text(out, result.kind == palette_kind::hex
                                ? "expected a colour as six hex digits, RRGGBB\n"
                                : "expected a colour as eight hex digits, AARRGGBB\n");
            break;
        case import_fault::bad_png:
        case import_fault::png_too_large:
            break;
        case import_fault::no_colours:
            write_text(out, "no colours\n");
            break;
        case import_fault::damaged:
            print_text(out, "a damaged %s (%s)\n", row_of(result.kind).name, text);
            break;
        case import_fault::no_palette:
            write_text(out, "an Aseprite file whose first frame holds no palette\n");
            break;
        case import_fault::unsupported_swatch:
            print_text(out,
                       "swatch %ld is %s; only RGB and grey swatches are taken (convert the "
                       "swatches to RGB first)\n",
                       value, shown_text(text).c_str());
            break;
    }
}

void palette_file_too_large(const char* path, std::uint64_t size) {
    static_assert(largest_palette_file == std::size_t{64} << 20, "the message names 64 MiB");
    if (size > 0) {
        print_text(console(), "ERROR: %s is %.0f MB; a palette file is at most 64 MiB\n",
                   shown_text(path).c_str(), static_cast<double>(size) / 1e6);
    } else {
        print_text(console(),
                   "ERROR: %s holds more than 64 MiB; a palette file is at most 64 MiB\n",
                   shown_text(path).c_str());
    }
}

void index_list_fault(const char* option, list_fault fault, const char* part) {
    switch (fault) {
        case list_fault::none:
            break;
        case list_fault::malformed:
            two_files_fault(
                "ERROR: %s: '%s' is not a colour index from 0 to 255 or a range of them, such as "
                "224-255\n",
                option, part);
            break;
        case list_fault::out_of_range:
            two_files_fault("ERROR: %s: %s is out of the range 0-255\n", option, part);
            break;
        case list_fault::empty:
            file_fault("ERROR: %s: an empty list leaves nothing to choose from\n", option);
            break;
    }
}

void map_fault(const map_result& result) {
    switch (result.fault) {
        case map_fault::none:
            break;
        case map_fault::malformed:
            file_fault(
                "ERROR: --map: '%s' is not old entries = new entries, such as 112-127=176-191 or "
                "37=12\n",
                result.bad_part.c_str());
            break;
        case map_fault::out_of_range:
            file_fault("ERROR: --map: %s is out of the range 0-255\n", result.bad_part.c_str());
            break;
        case map_fault::lengths_differ:
            print_text(console(),
                       "ERROR: --map: %s sends %zu old entries to %zu new ones; give as many on "
                       "each side, or one new entry for them all\n",
                       shown_text(result.bad_part.c_str()).c_str(), result.old_count,
                       result.new_count);
            break;
    }
}

void mapped_twice(int old_index) {
    print_text(console(), "ERROR: --map: old entry %d is sent twice\n", old_index);
}

void mapped_and_kept(int old_index, bool transparent) {
    print_text(console(), "ERROR: --map: old entry %d is %s, so it stays as it is: map it or %s\n",
               old_index, transparent ? "the transparent index" : "kept (--keep)",
               transparent ? "make it transparent" : "keep it");
}

void mapped_onto_transparent(const char* map, int index) {
    print_text(console(),
               "ERROR: --map: %s sends a colour to the transparent index %d, which no other "
               "colour becomes\n",
               shown_text(map).c_str(), index);
}

void bad_colour_count(const char* text) {
    file_fault("ERROR: --colours: '%s' is not a number of colours from 2 to 256\n", text);
}

void free_needs_base() {
    write_text(console(),
               "ERROR: --free names the entries of --base to choose colours for: give it with "
               "--base PALETTE\n");
}

void palette_output_kind(const char* path) {
    print_text(console(),
               "ERROR: %s: palette writes %s files; give the output one of those endings\n",
               shown_text(path).c_str(), written_endings().c_str());
}

void no_art_given() {
    write_text(console(),
               "ERROR: palette needs art to design for: give an ARCHIVE, or --art ART.png\n");
}

void no_art_colours() {
    write_text(console(),
               "ERROR: the art holds no colour to design for: no colour-index lump, and no "
               "opaque pixel\n");
}

void base_keeps_too_many(const char* base, std::size_t kept, int count) {
    print_text(console(),
               "ERROR: --colours %d: %s keeps %zu entries, all but --free's; give --colours %zu "
               "or more, or free more of them\n",
               count, shown_text(base).c_str(), kept, kept + 1);
}

void base_leaves_nothing(const char* base, std::size_t colours) {
    print_text(console(),
               "ERROR: %s leaves no entry to choose for the art: name them with --free LIST, or "
               "give fewer --colours than its %zu to pick among them\n",
               shown_text(base).c_str(), colours);
}

void free_on_a_large_base(const char* base, std::size_t colours) {
    print_text(console(),
               "ERROR: --free: %s has %zu colours, more than a palette's 256; leave --free out "
               "to pick the best of them\n",
               shown_text(base).c_str(), colours);
}

void same_output_name(const char* archive, const char* output) {
    print_text(console(),
               "ERROR: %s would be written as %s, as an archive before it is; give each archive "
               "its own name\n",
               shown_text(archive).c_str(), shown_text(output).c_str());
}

void outputs_replaced_before(const char* output, int error, std::span<const std::string> replaced,
                             std::size_t left) {
    std::string names;
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (i > 0) names += i + 1 == replaced.size() ? " and " : ", ";
        names += shown_text(replaced[i].c_str());
    }
    print_text(console(), "ERROR: couldn't write output file %s", shown_text(output).c_str());
    if (error != 0) print_text(console(), ": %s", std::strerror(error));
    print_text(console(), "; %s %s replaced already, and the other %zu %s as %s\n", names.c_str(),
               replaced.size() == 1 ? "was" : "were", left, left == 1 ? "output is" : "outputs are",
               left == 1 ? "it was" : "they were");
}

void picture_of_several_palettes() {
    write_text(console(),
               "ERROR: --png draws the report of one old palette, and the archives' palettes "
               "differ; draw each archive's report with a report of its own\n");
}

void bad_tables(const char* text) {
    file_fault(
        "ERROR: --tables: '%s' is not translate, rekey or rekey=NAMES, such as "
        "rekey=COLORMAP.PAL\n",
        text);
}

void read_fault(whole_read fault, read_subject subject, const char* path, int error) {
    switch (fault) {
        case whole_read::ok:
            break;
        case whole_read::cannot_open:
            switch (subject) {
                case read_subject::palette_file:
                    failed_call("ERROR: couldn't open palette file %s", path, error);
                    break;
                case read_subject::png_file:
                    failed_call("ERROR: couldn't open PNG file %s", path, error);
                    break;
                case read_subject::shapes_file:
                    failed_call("ERROR: couldn't open shapes file %s", path, error);
                    break;
            }
            break;
        case whole_read::cannot_read:
        case whole_read::too_large:
            switch (subject) {
                case read_subject::palette_file:
                    if (fault == whole_read::too_large) {
                        palette_file_too_large(path, 0);
                    } else {
                        failed_call("ERROR: couldn't read palette file %s", path, error);
                    }
                    break;
                case read_subject::png_file:
                    if (fault == whole_read::too_large) {
                        unreadable_png(path, "larger than any art");
                    } else {
                        failed_call("ERROR: couldn't read PNG file %s", path, error);
                    }
                    break;
                case read_subject::shapes_file:
                    failed_call("ERROR: couldn't read shapes file %s", path, error);
                    break;
            }
            break;
    }
}

// Outputs that are not to be written over.

void write_protected(const char* path) {
    file_fault("ERROR: %s is write-protected; not overwriting it (--force overwrites it)\n", path);
}
void not_overwriting(const char* path, const char* kind) {
    print_text(console(),
               "ERROR: %s exists and is not %s; not overwriting it (--force overwrites it)\n",
               shown_text(path).c_str(), kind);
}
void unreadable_output(const char* path, int error) {
    std::string format = "ERROR: couldn't read %s, which exists";
    if (error != 0) format.append(" (").append(std::strerror(error)).append(")");
    format += "; not overwriting it (--force overwrites it)\n";
    file_fault(format.c_str(), path);
}
void already_exists(const char* path) {
    file_fault("ERROR: %s already exists; not overwriting it (--force overwrites it)\n", path);
}
void cannot_make_directory(const char* path, int error) {
    failed_call("ERROR: couldn't make directory %s", path, error);
}
void cannot_write_standard_output(int error) {
    write_text(console(), "ERROR: couldn't write standard output");
    if (error != 0) print_text(console(), ": %s", std::strerror(error));
    write_text(console(), "\n");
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

void unknown_command(const char* command, const char* nearest) {
    print_text(console(), "ERROR: unknown command %s%s\n", shown_text(command).c_str(),
               meant(nearest).c_str());
}
void unknown_option(const char* option, const char* nearest) {
    print_text(console(), "ERROR: unknown option %s%s\n", shown_text(option).c_str(),
               meant(nearest).c_str());
}
void option_not_taken(const char* command, const char* option) {
    print_text(console(), "ERROR: %s does not take %s\n", command, option);
}
void missing_value(const char* option, const char* label) {
    print_text(console(), "ERROR: %s needs a%s %s\n", option,
               std::string_view("AEIOU").find(label[0]) == std::string_view::npos ? "" : "n",
               label);
}
void value_not_taken(const char* option) {
    print_text(console(), "ERROR: %s takes no value\n", option);
}
void repeated_option(const char* option) {
    print_text(console(), "ERROR: %s is given twice\n", option);
}
void missing_operand(const char* command, const char* operand) {
    print_text(console(), "ERROR: %s needs %s\n", command, operand);
}
void extra_operands(const std::vector<std::string>& extra, const char* command,
                    const char* operands, const char* apart) {
    std::string words;
    for (const std::string& word : extra) words.append(" ").append(shown_text(word.c_str()));
    print_text(console(), "ERROR: extra operand%s%s: %s takes %s", extra.size() == 1 ? "" : "s",
               words.c_str(), command, operands);
    if (*apart != '\0') {
        print_text(console(), "; %s takes its value only as %s=%s", apart, apart,
                   shown_text(extra.front().c_str()).c_str());
    }
    write_text(console(), "\n");
}
void standard_input_twice() {
    write_text(console(),
               "ERROR: - stands for standard input, which can be only one of the inputs; give the "
               "others as files\n");
}
void archive_read_twice(const char* command) {
    print_text(console(),
               "ERROR: %s reads the archive more than once, and standard input is a pipe; give "
               "the archive as a file, or redirect it from one (< game.zuk)\n",
               command);
}
void folder_is_standard_output(const char* option) {
    print_text(console(),
               "ERROR: %s writes a file for each lump into a folder, which - (standard output) "
               "is not\n",
               option);
}
void not_an_archive(const char* path, const char* kind, std::uint64_t bytes, const char* command) {
    print_text(console(),
               "ERROR: %s is %s (%llu bytes), not a lump archive; zukpal %s takes an archive\n",
               shown_text(path).c_str(), kind, static_cast<unsigned long long>(bytes), command);
}
void archive_as_palette(const char* path, std::uint64_t bytes) {
    print_text(console(),
               "ERROR: %s is a lump archive (%llu bytes), not a palette; zukpal export %s "
               "OUT.gpl writes its palette\n",
               shown_text(path).c_str(), static_cast<unsigned long long>(bytes),
               shown_text(path).c_str());
}
void unknown_shell(const char* shell) {
    print_text(console(), "ERROR: --completion: '%s' is not bash, zsh or fish\n",
               shown_text(shell).c_str());
}
void quiet_and_verbose() { write_text(console(), "ERROR: -q and -v cannot go together\n"); }
void bad_width(const char* text) {
    file_fault("ERROR: --width: '%s' is not a width in pixels from 1 to 4096\n", text);
}
void bad_scale(const char* text) {
    file_fault("ERROR: --scale: '%s' is not a scale from 1 to 16\n", text);
}
void bad_transparent(const char* text) {
    file_fault("ERROR: --transparent: '%s' is not a colour index from 0 to 255\n", text);
}
void bad_distance(const char* text) {
    file_fault("ERROR: --distance: '%s' is not weighted, oklab or ciede2000\n", text);
}
void bad_lump_name(const char* text) {
    file_fault("ERROR: '%s' is not a lump name of 1 to 49 characters\n", text);
}
void bad_from(const char* text) {
    file_fault("ERROR: --from: '%s' is not a lump number from 1\n", text);
}
void bad_rows(const char* text) {
    file_fault("ERROR: --rows: '%s' is not a number of rows from 1 to 4096\n", text);
}
void rows_without_lump() {
    write_text(console(), "ERROR: --rows draws more rows of one lump: give it with --lump NAME\n");
}
void bad_shapes_line(const char* path, int line, const char* width) {
    if (width == nullptr) {
        print_text(console(),
                   "ERROR: %s line %d: expected a lump name and its width, such as HERO.MXS 32\n",
                   shown_text(path).c_str(), line);
    } else {
        print_text(console(), "ERROR: %s line %d: '%s' is not a width in pixels from 1 to 4096\n",
                   shown_text(path).c_str(), line, shown_text(width).c_str());
    }
}

// The lumps asked for.

void no_index_lump(const char* name, const char* archive) {
    if (name != nullptr) {
        two_files_fault("ERROR: no colour-index lump named %s in input file %s\n", name, archive);
    } else {
        file_fault("ERROR: no colour-index lump in input file %s\n", archive);
    }
}
void from_past_the_end(int from, const char* archive, int found) {
    print_text(console(), "ERROR: --from %d: input file %s has %d colour-index lump%s\n", from,
               shown_text(archive).c_str(), found, found == 1 ? "" : "s");
}
void bad_offsets(const char* text) {
    print_text(console(), "ERROR: --at '%s' is not a list of offsets, such as 0,1580\n",
               shown_text(text).c_str());
}
void no_index_lump_at(std::uint64_t offset, const char* archive) {
    print_text(console(), "ERROR: no colour-index lump at offset %llu of input file %s\n",
               static_cast<unsigned long long>(offset), shown_text(archive).c_str());
}
void lump_smaller_than_row(const char* name, std::size_t bytes, unsigned width) {
    print_text(console(),
               "ERROR: lump %s holds %zu %s, less than one row of %u; give a smaller --width\n",
               shown_text(name).c_str(), bytes, bytes == 1 ? "byte" : "bytes", width);
}
void not_an_index_lump(const char* name, const char* archive) {
    two_files_fault(
        "ERROR: lump %s of input file %s is not a colour-index lump (MXS, TIL or PAL)\n", name,
        archive);
}
void new_lump_kind(const char* name, const char* archive) {
    two_files_fault(
        "ERROR: no lump %s in input file %s, and a new lump's name must end in MXS or TIL\n", name,
        archive);
}

void cannot_read_folder(const char* path, int error) {
    failed_call("ERROR: couldn't read folder %s", path, error);
}
void no_pictures_in_folder(const char* path) {
    file_fault("ERROR: folder %s holds no PNG file\n", path);
}
void bad_folder_note(const char* path, int line) {
    print_text(console(),
               "ERROR: %s line %d: expected '#= file FILE LUMP NAME' or '#= tail LUMP HEX NAME'\n",
               shown_text(path).c_str(), line);
}
void folder_note_mismatch(const char* path, int line, std::size_t position, const char* name,
                          const char* archive) {
    std::string shown;
    print_text(console(), "ERROR: %s line %d: lump %zu of input file %s is not %s\n",
               shown_text(path).c_str(), line, position, shown_text(archive).c_str(),
               shown_name(name, shown));
}
void pictures_of_one_lump(const char* first, const char* second, const char* name) {
    std::string shown;
    print_text(console(), "ERROR: %s and %s are both the picture of lump %s\n",
               shown_text(first).c_str(), shown_text(second).c_str(), shown_name(name, shown));
}
void not_a_lump_picture(const char* path, const char* archive) {
    two_files_fault(
        "ERROR: %s is no lump's picture in input file %s, and --only-existing adds none\n", path,
        archive);
}
void new_picture_kind(const char* path, const char* archive) {
    two_files_fault(
        "ERROR: %s is no lump's picture in input file %s, and a new lump's name (the file's, "
        "without .png) must end in MXS or TIL\n",
        path, archive);
}

// Pictures brought in.

void transparent_without_option(const char* path, unsigned x, unsigned y, bool first) {
    print_text(console(),
               "ERROR: %s has transparent pixels (%s at %u, %u); give --transparent INDEX to "
               "write them as that index\n",
               shown_text(path).c_str(), first ? "the first" : "one", x, y);
}

void picture_too_large(std::uint32_t width, std::uint32_t height, picture_advice advice,
                       const char* lump, std::uint32_t value, int from_next) {
    std::FILE* out = console();
    print_text(
        out,
        "ERROR: the picture would be %u x %u pixels, more than 16384 a side or 33554432 in all; ",
        width, height);
    std::string buffer;
    switch (advice) {
        case picture_advice::smaller_scale:
            print_text(out, "--scale %u draws it", value);
            break;
        case picture_advice::fewer_rows:
            print_text(out, "--rows %u draws it", value);
            break;
        case picture_advice::smaller_width: {
            const char* shown = shown_name(lump, buffer);
            print_text(out, "%s is %u wide: give it a smaller width with --width %s=W", shown,
                       value, shown);
            break;
        }
    }
    if (from_next > 0) print_text(out, ", or --from %d starts after it", from_next);
    write_text(out, "\n");
}

void bad_dither_strength(const char* text) {
    print_text(
        console(),
        "ERROR: --dither: '%s' is not a strength in percent from 1 to 100, such as --dither=75\n",
        shown_text(text).c_str());
}

void bad_dither_lumps(const char* text) {
    print_text(
        console(),
        "ERROR: --dither-lumps: '%s' is not a list of lump names, such as HERO.MXS,SKY.TIL\n",
        shown_text(text).c_str());
}

void bad_dither_method(const char* option, const char* text) {
    print_text(console(), "ERROR: %s: '%s' is not search, diffusion or ordered\n", option,
               shown_text(text).c_str());
}

void strength_without_diffusion(const char* percent, const char* method) {
    print_text(console(),
               "ERROR: --dither=%s sets the strength of the diffusion; --dither-method %s has "
               "none\n",
               shown_text(percent).c_str(), method);
}

void option_needs_dither(const char* option) {
    print_text(console(), "ERROR: %s chooses the lumps to dither: give it with --dither\n", option);
}

void option_needs_fill(const char* option, const char* fill_option) {
    print_text(console(), "ERROR: %s goes with %s, which fills the palette's free entries\n",
               option, fill_option);
}

void free_entries_in_use(const char* entries, const char* archive) {
    print_text(console(),
               "ERROR: --free: entries %s hold pixels of input file %s; insert --fill fills only "
               "entries that no "
               "art uses\n",
               entries, shown_text(archive).c_str());
}

void nothing_to_fill(const char* palette_path) {
    print_text(console(),
               "ERROR: --fill: %s has no free entry among the targets; name the entries to fill "
               "with --free "
               "LIST\n",
               shown_text(palette_path).c_str());
}

void needs_option(const char* command, const char* option) {
    print_text(console(), "ERROR: %s needs %s\n", command, option);
}

}  // namespace say
}  // namespace zuk

#include "console/faults.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/messages.h"

namespace zuk {
namespace {

void lump_fault(const char* what, const char* name) {
    std::string shown;
    std::fprintf(console(), "ERROR: bad ZUK file (lump %s is %s)\n", shown_name(name, shown), what);
}

void file_fault(const char* format, const char* path) {
    std::fprintf(console(), format, shown_text(path).c_str());
}

void two_files_fault(const char* format, const char* first, const char* second) {
    std::fprintf(console(), format, shown_text(first).c_str(), shown_text(second).c_str());
}

// Standard output is an input (`>> game.zuk`): on standard error, since the
// console is that file.
void console_is_input(const char* which, const char* path) {
    std::fprintf(stderr, "ERROR: %s %s is also standard output\n", which,
                 shown_on(stderr, path).c_str());
}

// A palette file of another program's; `kind` is "a GIMP palette" and the like.
void mas_file_is_other_kind(const char* path, const char* kind) {
    std::fprintf(console(),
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
            std::fputs("ERROR: bad ZUK file (lump name too long)\n", console());
            break;
        case status::cut_short:
            lump_fault("cut short", site.lump);
            break;
        case status::too_small:
            lump_fault("too small", site.lump);
            break;
        case status::cannot_open_mas_file:
            file_fault("ERROR: couldn't open MAS file %s\n", site.palette);
            break;
        case status::cannot_read_mas_file:
            file_fault("ERROR: couldn't read MAS file %s\n", site.palette);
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
            std::fprintf(
                console(),
                "ERROR: MAS file %s is not a MAS palette (colour %d has a value above 63)\n",
                shown_text(site.palette).c_str(), site.number);
            break;
        case status::cannot_open_input_file:
            file_fault("ERROR: couldn't open input file %s\n", site.input);
            break;
        case status::input_not_regular:
            file_fault("ERROR: input file %s is not a regular file\n", site.input);
            break;
        case status::read_error:
            file_fault("ERROR: couldn't read input file %s\n", site.input);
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
            file_fault("ERROR: couldn't open output file %s\n", site.output);
            break;
        case status::write_error:
            file_fault("ERROR: couldn't write output file %s\n", site.output);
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
    std::fprintf(console(), "ERROR: %s is not a readable PNG image (%s)\n",
                 shown_text(path).c_str(), reason);
}

void bad_png_level(const char* text) {
    std::fprintf(console(), "ERROR: --png-level: '%s' is not a zlib level from 0 to 9\n",
                 shown_text(text).c_str());
}

void png_too_large(const char* path, std::uint32_t width, std::uint32_t height) {
    std::fprintf(console(),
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
        std::fprintf(out, "ERROR: %s line %d: ", shown_text(path).c_str(), line);
    } else {
        std::fprintf(out, "ERROR: %s: ", shown_text(path).c_str());
    }
    switch (fault) {
        case import_fault::none:
        case import_fault::unknown_format:
            std::fputs(
                "not a palette file of a known kind (GIMP, JASC-PAL, Lospec HEX, Paint.NET, ACT, "
                "PNG, "
                "raw RGB or MAS)\n",
                out);
            break;
        case import_fault::bad_colour_line:
            std::fputs("expected red, green and blue from 0 to 255\n", out);
            break;
        case import_fault::value_out_of_range:
            std::fprintf(out, "%ld is out of the range 0-255\n", value);
            break;
        case import_fault::too_many_colours:
            std::fputs("more than 256 colours\n", out);
            break;
        case import_fault::bad_version:
            std::fputs("expected the JASC-PAL version 0100\n", out);
            break;
        case import_fault::bad_count:
            std::fprintf(out, "a colour count of %s, not 1 to 256\n", shown_text(text).c_str());
            break;
        case import_fault::missing_colours:
            std::fprintf(out, "fewer colours than its count of %ld\n", value);
            break;
        case import_fault::extra_colours:
            std::fputs("more colours than its count says\n", out);
            break;
        case import_fault::above_six_bits:
            std::fprintf(out, "colour %ld has a component above 63\n", value);
            break;
        case import_fault::bad_hex_colour:
            std::fputs(result.kind == palette_kind::hex
                           ? "expected a colour as six hex digits, RRGGBB\n"
                           : "expected a colour as eight hex digits, AARRGGBB\n",
                       out);
            break;
        case import_fault::bad_png:
        case import_fault::png_too_large:
            break;
        case import_fault::no_colours:
            std::fputs("no colours\n", out);
            break;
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

void read_fault(whole_read fault, read_subject subject, const char* path) {
    switch (fault) {
        case whole_read::ok:
            break;
        case whole_read::cannot_open:
            switch (subject) {
                case read_subject::palette_file:
                    file_fault("ERROR: couldn't open palette file %s\n", path);
                    break;
                case read_subject::png_file:
                    file_fault("ERROR: couldn't open PNG file %s\n", path);
                    break;
                case read_subject::shapes_file:
                    file_fault("ERROR: couldn't open shapes file %s\n", path);
                    break;
            }
            break;
        case whole_read::cannot_read:
        case whole_read::too_large:
            switch (subject) {
                case read_subject::palette_file:
                    if (fault == whole_read::too_large) {
                        import_result unknown;
                        unknown.fault = import_fault::unknown_format;
                        palette_fault(path, unknown);
                    } else {
                        file_fault("ERROR: couldn't read palette file %s\n", path);
                    }
                    break;
                case read_subject::png_file:
                    if (fault == whole_read::too_large) {
                        unreadable_png(path, "larger than any art");
                    } else {
                        file_fault("ERROR: couldn't read PNG file %s\n", path);
                    }
                    break;
                case read_subject::shapes_file:
                    file_fault("ERROR: couldn't read shapes file %s\n", path);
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
    std::fprintf(console(),
                 "ERROR: %s exists and is not %s; not overwriting it (--force overwrites it)\n",
                 shown_text(path).c_str(), kind);
}
void unreadable_output(const char* path) {
    file_fault(
        "ERROR: couldn't read %s, which exists; not overwriting it (--force overwrites it)\n",
        path);
}
void already_exists(const char* path) {
    file_fault("ERROR: %s already exists; not overwriting it (--force overwrites it)\n", path);
}
void cannot_make_directory(const char* path) {
    file_fault("ERROR: couldn't make directory %s\n", path);
}
void cannot_write_standard_output() {
    std::fputs("ERROR: couldn't write standard output\n", stderr);
}

// The command line.

void unknown_command(const char* command) { file_fault("ERROR: unknown command %s\n", command); }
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
    std::fputs("ERROR: --rows draws more rows of one lump: give it with --lump NAME\n", console());
}
void bad_shapes_line(const char* path, int line, const char* width) {
    if (width == nullptr) {
        std::fprintf(console(),
                     "ERROR: %s line %d: expected a lump name and its width, such as HERO.MXS 32\n",
                     shown_text(path).c_str(), line);
    } else {
        std::fprintf(console(), "ERROR: %s line %d: '%s' is not a width in pixels from 1 to 4096\n",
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
    std::fprintf(console(), "ERROR: --from %d: input file %s has %d colour-index lump%s\n", from,
                 shown_text(archive).c_str(), found, found == 1 ? "" : "s");
}
void bad_offsets(const char* text) {
    std::fprintf(console(), "ERROR: --at '%s' is not a list of offsets, such as 0,1580\n",
                 shown_text(text).c_str());
}
void no_index_lump_at(std::uint64_t offset, const char* archive) {
    std::fprintf(console(), "ERROR: no colour-index lump at offset %llu of input file %s\n",
                 static_cast<unsigned long long>(offset), shown_text(archive).c_str());
}
void lump_smaller_than_row(const char* name, std::size_t bytes, unsigned width) {
    std::fprintf(console(),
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

// Pictures brought in.

void transparent_without_option(const char* path, unsigned x, unsigned y) {
    std::fprintf(console(),
                 "ERROR: %s has transparent pixels (the first at %u, %u); give --transparent INDEX "
                 "to write them "
                 "as that index\n",
                 shown_text(path).c_str(), x, y);
}

void picture_too_large(std::uint32_t width, std::uint32_t height, picture_advice advice,
                       const char* lump, std::uint32_t value, int from_next) {
    std::FILE* out = console();
    std::fprintf(
        out,
        "ERROR: the picture would be %u x %u pixels, more than 16384 a side or 33554432 in all; ",
        width, height);
    std::string buffer;
    switch (advice) {
        case picture_advice::smaller_scale:
            std::fprintf(out, "--scale %u draws it", value);
            break;
        case picture_advice::fewer_rows:
            std::fprintf(out, "--rows %u draws it", value);
            break;
        case picture_advice::smaller_width: {
            const char* shown = shown_name(lump, buffer);
            std::fprintf(out, "%s is %u wide: give it a smaller width with --width %s=W", shown,
                         value, shown);
            break;
        }
    }
    if (from_next > 0) std::fprintf(out, ", or --from %d starts after it", from_next);
    std::fputs("\n", out);
}

void bad_dither_strength(const char* text) {
    std::fprintf(
        console(),
        "ERROR: --dither: '%s' is not a strength in percent from 1 to 100, such as --dither=75\n",
        shown_text(text).c_str());
}

void bad_dither_lumps(const char* text) {
    std::fprintf(
        console(),
        "ERROR: --dither-lumps: '%s' is not a list of lump names, such as HERO.MXS,SKY.TIL\n",
        shown_text(text).c_str());
}

void option_needs_dither(const char* option) {
    std::fprintf(console(), "ERROR: %s chooses the lumps to dither: give it with --dither\n",
                 option);
}

void option_needs_fill(const char* option, const char* fill_option) {
    std::fprintf(console(), "ERROR: %s goes with %s, which fills the palette's free entries\n",
                 option, fill_option);
}

void free_entries_in_use(const char* entries, const char* archive) {
    std::fprintf(console(),
                 "ERROR: --free: entries %s hold pixels of input file %s; insert --fill fills only "
                 "entries that no "
                 "art uses\n",
                 entries, shown_text(archive).c_str());
}

void nothing_to_fill(const char* palette_path) {
    std::fprintf(console(),
                 "ERROR: --fill: %s has no free entry among the targets; name the entries to fill "
                 "with --free "
                 "LIST\n",
                 shown_text(palette_path).c_str());
}

void needs_option(const char* command, const char* option) {
    std::fprintf(console(), "ERROR: %s needs %s\n", command, option);
}

}  // namespace say
}  // namespace zuk

#include "console/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "io/checked_calls.h"
#include "palette/ciede2000.h"
#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette_formats.h"
#include "palette/remap_report.h"
#include "palette/srgb.h"

namespace zuk {
namespace say {
namespace {

// Appends a formatted line to `text`.
void append(std::string& text, const char* format, auto... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length <= 0) return;
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data() + at, static_cast<std::size_t>(length) + 1, format, values...);
    text.pop_back();
}

// The noun that goes with a count: "1 use", "2 uses".
const char* counted(unsigned long long count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

// A walk's line: the text before the size, the size, and what follows it.
void walk_line(std::string_view before, std::int32_t size, std::string_view after = {}) {
    console_put(before);
    console_put(size);
    console_put(after);
    console_end_line();
}

// A walk's line that names its lump.
void walk_line(std::string_view before, const char* name, std::int32_t size,
               std::string_view after) {
    std::string shown;
    console_put(before);
    console_put(shown_name(name, shown));
    walk_line(" (", size, after);
}

}  // namespace

void usage(const char* program) {
    print_text(console(), "syntax: %s <zukfile.zuk> <newpalette.mas> <outfile.zuk>\n\n",
               shown_text(program).c_str());
    write_text(
        console(),
        "input and output filenames must be different. if necessary, change the input file's "
        "extension to something like .old or .bak.");
}

void version(const char* tool) { print_text(data_console(), "%s %s\n", tool, ZUK_VERSION); }

void reading_mas(std::int32_t size) {
    if (console_quiet()) return;
    walk_line("reading mas ", size);
}
void negative_size(const char* name, std::int32_t size) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(),
               "%s's size field reads %d (%u as unsigned): taken as empty, as zukremap does; the "
               "archive is probably damaged\n",
               shown_name(name, shown), size, static_cast<std::uint32_t>(size));
}
void reading_old_palette() {
    if (console_quiet()) return;
    write_text(console(), "reading old palette\n");
}
void skipping(const char* name, std::int32_t size) {
    if (console_quiet()) return;
    walk_line("skipping ", name, size, " bytes)");
}
void translating_mas(std::int32_t size) {
    if (console_quiet()) return;
    walk_line("translating mas ", size);
}
void translating_mxs_til(std::int32_t size) {
    if (console_quiet()) return;
    walk_line("translating mxs/til ", size);
}
void translating_pal(std::int32_t size) {
    if (console_quiet()) return;
    walk_line("translating pal ", size);
}
void copying(const char* name, std::int32_t size) {
    if (console_quiet()) return;
    walk_line("copying ", name, size, " bytes) ");
}

void imported(int count, const char* path, const char* format) {
    if (console_quiet()) return;
    print_text(console(), "imported %d %s from %s (%s)\n", count,
               counted(static_cast<unsigned>(count), "colour", "colours"), shown_text(path).c_str(),
               format);
}
void padded_with_black(int first, padding_advice advice) {
    if (console_quiet()) return;
    const char* advised = "";
    switch (advice) {
        case padding_advice::none:
            break;
        case padding_advice::see_report:
            advised =
                " (zukpal report shows how much of the art lands on them; --fill gives them "
                "colours for it)";
            break;
        case padding_advice::fill_for:
            advised = " (--fill-for ARCHIVE gives them colours for an archive's art)";
            break;
    }
    if (first == palette_colours - 1) {
        print_text(console(), "padded entry %d with black%s\n", first, advised);
    } else {
        print_text(console(), "padded entries %d-%d with black%s\n", first, palette_colours - 1,
                   advised);
    }
}
std::string padding_cost_text(int first, std::uint64_t landed, std::uint64_t pixels, double with,
                              double without) {
    std::string out;
    std::string padding = "the padded entr" +
                          std::string(first == palette_colours - 1 ? "y " : "ies ") +
                          std::to_string(first);
    if (first < palette_colours - 1) padding += "-255";
    const std::string real = first == 1 ? "0" : "0-" + std::to_string(first - 1);
    if (landed == 0) {
        append(out,
               "no pixel lands on %s: --targets %s leaves them out at no cost, and --fill "
               "gives them colours "
               "for the art\n",
               padding.c_str(), real.c_str());
        return out;
    }
    const double share =
        pixels > 0 ? 100.0 * static_cast<double>(landed) / static_cast<double>(pixels) : 0;
    append(out, "%llu pixels (%.1f%%) land on %s, ", static_cast<unsigned long long>(landed), share,
           padding.c_str());
    if (without <= with) {
        append(out,
               "and leaving them out with --targets %s costs nothing (mean dE00 %.2f, "
               "against %.2f); --fill "
               "gives them colours for the art\n",
               real.c_str(), without, with);
    } else {
        append(out,
               "and leaving them out with --targets %s would raise the mean dE00 from %.2f "
               "to %.2f; --fill "
               "gives them colours for the art instead\n",
               real.c_str(), with, without);
    }
    return out;
}

void data_line(const std::string& text) {
    if (console_quiet()) return;
    write_text(data_console(), text.c_str());
}
void wrote(const char* path) {
    if (console_quiet()) return;
    print_text(console(), "wrote %s\n", shown_text(path).c_str());
}
void wrote_files(std::size_t count, const char* folder) {
    if (console_quiet()) return;
    print_text(console(), "wrote %zu %s into %s (-v names each)\n", count,
               counted(count, "file", "files"), shown_text(folder).c_str());
}
void exported(const char* source, const char* path) {
    if (console_quiet()) return;
    print_text(console(), "exported the palette of %s to %s\n", shown_text(source).c_str(),
               shown_text(path).c_str());
}

namespace {

// A column of the report's table: its heading, and a row's cell, as wide.
struct report_column {
    const char* heading;
    void (*cell)(report_text& text, int old_index, const remap_entry& entry,
                 std::uint64_t total_uses);
};

void put(report_text& text, const char* format, auto... values) {
    std::snprintf(text.data(), text.size(), format, values...);
}

void hex_colour(report_text& text, const colour& c) { put(text, "  %s", hex_text(c).data()); }

constexpr report_column report_columns[report_column_count] = {
    {"old   R  G  B",
     [](report_text& text, int old_index, const remap_entry& e, std::uint64_t) {
         put(text, "%3d  %2d %2d %2d", old_index, e.old_colour.red, e.old_colour.green,
             e.old_colour.blue);
     }},
    {"     new   R  G  B",
     [](report_text& text, int, const remap_entry& e, std::uint64_t) {
         put(text, "  -> %3d  %2d %2d %2d", e.new_index, e.new_colour.red, e.new_colour.green,
             e.new_colour.blue);
     }},
    {"  distance", [](report_text& text, int, const remap_entry& e,
                      std::uint64_t) { put(text, "  %8d", e.distance); }},
    {"  rms 0-255", [](report_text& text, int, const remap_entry& e,
                       std::uint64_t) { put(text, "  %9.1f", channel_difference(e.distance)); }},
    {"       uses",
     [](report_text& text, int, const remap_entry& e, std::uint64_t) {
         put(text, "  %9llu", static_cast<unsigned long long>(e.uses));
     }},
    {"   share",
     [](report_text& text, int, const remap_entry& e, std::uint64_t total) {
         const double share =
             total > 0 ? 100.0 * static_cast<double>(e.uses) / static_cast<double>(total) : 0;
         put(text, "  %5.1f%%", share);
     }},
    {"  old hex", [](report_text& text, int, const remap_entry& e,
                     std::uint64_t) { hex_colour(text, e.old_colour); }},
    {"  new hex", [](report_text& text, int, const remap_entry& e,
                     std::uint64_t) { hex_colour(text, e.new_colour); }},
    {"    dE00", [](report_text& text, int, const remap_entry& e,
                    std::uint64_t) { put(text, "  %6.2f", e.de00); }},
    {"",
     [](report_text& text, int, const remap_entry& e, std::uint64_t) {
         put(text, "%s", e.kept ? "  kept" : e.mapped ? "  mapped" : "");
     }},
};

}  // namespace

const char* report_heading(std::size_t column) { return report_columns[column].heading; }

report_text report_cell(std::size_t column, int old_index, const remap_entry& entry,
                        std::uint64_t total_uses) {
    report_text text{};
    report_columns[column].cell(text, old_index, entry, total_uses);
    return text;
}

// Each line of the table is one write.
void report_header() {
    if (console_quiet()) return;
    std::string text;
    for (const report_column& column : report_columns) text += column.heading;
    write_text(data_console(), text + '\n');
}
void report_row(int old_index, const remap_entry& entry, std::uint64_t total_uses) {
    if (console_quiet()) return;
    std::string text;
    for (std::size_t column = 0; column < report_column_count; ++column) {
        text += report_cell(column, old_index, entry, total_uses).data();
    }
    write_text(data_console(), text + '\n');
}

void report_archive_heading(const char* archive) {
    if (console_quiet()) return;
    print_text(data_console(), "%s:\n", shown_text(archive).c_str());
}

void report_archive_line(const char* archive, const remap_report& report) {
    if (console_quiet()) return;
    print_text(data_console(),
               "%s: %llu %s, mean dE00 weighted by use %.2f, largest in use %.2f, mean distance "
               "weighted by use %.2f\n",
               shown_text(archive).c_str(), static_cast<unsigned long long>(report.counted_uses),
               counted(report.counted_uses, "byte", "bytes"), report.weighted_mean_de00,
               report.largest_used_de00, report.weighted_mean_distance);
}

void report_total_heading(std::size_t archives) {
    if (console_quiet()) return;
    print_text(data_console(), "total over %zu archives:\n", archives);
}

void report_pooled_total(std::size_t archives, std::uint64_t bytes, double mean_distance,
                         double mean_de00, double largest_de00) {
    if (console_quiet()) return;
    print_text(data_console(),
               "total over %zu archives, each from its own palette:\n"
               "bytes remapped: %llu\n"
               "mean distance weighted by use: %.2f (rms %.1f of 255)\n"
               "mean dE00 weighted by use: %.2f (%s; about 2.3 is just noticeable)\n"
               "largest dE00 among the colours in use: %.2f (%s; about 2.3 is just noticeable)\n",
               archives, static_cast<unsigned long long>(bytes), mean_distance,
               channel_difference(rounded_distance(mean_distance)), mean_de00,
               difference_sense(mean_de00), largest_de00, difference_sense(largest_de00));
}

void report_total_line(std::size_t archives, std::uint64_t bytes, double mean_de00,
                       double largest_de00) {
    if (console_quiet()) return;
    print_text(data_console(),
               "total over %zu archives: %llu %s, mean dE00 weighted by use %.2f, largest in use "
               "%.2f\n",
               archives, static_cast<unsigned long long>(bytes), counted(bytes, "byte", "bytes"),
               mean_de00, largest_de00);
}

std::string report_summary_text(const remap_report& report) {
    std::string out;
    append(out, "new colours chosen by %s\n", distance_title(report.chosen_by));
    if (report.kept.any()) {
        append(out, "kept old colours: %s (not counted below)\n",
               index_list_text(report.kept).c_str());
    }
    if (report.mapped.any()) {
        append(out, "old colours sent by --map: %s (counted below)\n",
               index_list_text(report.mapped).c_str());
    }
    append(out, "mean distance: %.2f\n", report.mean_distance);
    append(out, "largest distance: %d\n", report.largest_distance);
    append(out, "old colours the art uses: %d of %d, in %llu %s\n", report.used_colours,
           report.counted_colours, static_cast<unsigned long long>(report.counted_uses),
           counted(report.counted_uses, "byte", "bytes"));
    append(out, "old colours the art never uses: %d\n",
           report.counted_colours - report.used_colours);
    append(out, "mean distance weighted by use: %.2f (rms %.1f of 255)\n",
           report.weighted_mean_distance,
           channel_difference(rounded_distance(report.weighted_mean_distance)));
    append(out, "largest distance among the colours in use: %d (rms %.1f of 255)\n",
           report.largest_used_distance, channel_difference(report.largest_used_distance));
    append(out, "mean dE00 weighted by use: %.2f (%s; about 2.3 is just noticeable)\n",
           report.weighted_mean_de00, difference_sense(report.weighted_mean_de00));
    append(out, "largest dE00 among the colours in use: %.2f (%s; about 2.3 is just noticeable)\n",
           report.largest_used_de00, difference_sense(report.largest_used_de00));
    out += "worst matched old colours in use:";
    if (report.worst_used.empty()) out += " none";
    for (std::size_t i = 0; i < report.worst_used.size(); ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(report.worst_used[i])];
        append(out, "%s %d (dE00 %.2f, %llu %s)", i == 0 ? "" : ",", report.worst_used[i],
               entry.de00, static_cast<unsigned long long>(entry.uses),
               counted(entry.uses, "use", "uses"));
    }
    out += "\n";
    append(out, "new colours that several old colours land on: %d\n", report.shared_new_colours);
    append(out, "new colours that no old colour lands on: %d\n", report.unused_new_colours);
    return out;
}

void report_summary(const remap_report& report) {
    if (console_quiet()) return;
    write_text(data_console(), report_summary_text(report).c_str());
}

void filled(const char* entries, const char* archive, double before, double after) {
    if (console_quiet()) return;
    print_text(
        console(),
        "filled entries %s with colours chosen for %s's art (mean dE00 %.2f before, %.2f after)\n",
        entries, shown_text(archive).c_str(), before, after);
}

namespace {

// "the art of 2 archives and 1 picture (3571 colours, 86213 pixels)"
std::string art_text(const art_summary& art) {
    std::string text = "the art of ";
    char part[64];
    if (art.archives > 0) {
        std::snprintf(part, sizeof part, "%zu %s", art.archives,
                      counted(art.archives, "archive", "archives"));
        text += part;
        if (art.pictures > 0) text += " and ";
    }
    if (art.pictures > 0) {
        std::snprintf(part, sizeof part, "%zu %s", art.pictures,
                      counted(art.pictures, "picture", "pictures"));
        text += part;
    }
    std::snprintf(part, sizeof part, " (%zu %s, %llu %s)", art.colours,
                  counted(art.colours, "colour", "colours"),
                  static_cast<unsigned long long>(art.pixels),
                  counted(art.pixels, "pixel", "pixels"));
    return text + part;
}

}  // namespace

void designed_palette(std::size_t count, const art_summary& art, double mean) {
    if (console_quiet()) return;
    print_text(console(), "designed %zu %s for %s: mean dE00 %.2f\n", count,
               counted(count, "colour", "colours"), art_text(art).c_str(), mean);
}

void designed_beside_base(std::size_t kept, const char* base, std::size_t count,
                          const art_summary& art, double before, double after) {
    if (console_quiet()) return;
    print_text(console(),
               "kept %zu %s of %s and designed %zu for %s: mean dE00 %.2f before, %.2f after\n",
               kept, counted(kept, "entry", "entries"), shown_text(base).c_str(), count,
               art_text(art).c_str(), before, after);
}

void picked_palette(std::size_t count, std::size_t of, const char* base, const art_summary& art,
                    double mean) {
    if (console_quiet()) return;
    print_text(console(), "picked %zu of the %zu colours of %s for %s: mean dE00 %.2f\n", count, of,
               shown_text(base).c_str(), art_text(art).c_str(), mean);
}

void filled_for_several(const char* entries, std::size_t archives, double before, double after) {
    if (console_quiet()) return;
    print_text(console(),
               "filled entries %s with colours chosen for the art of %zu archives (mean dE00 %.2f "
               "before, %.2f after)\n",
               entries, archives, before, after);
}

void dither_result(const char* how, int lumps, const dither_figures& nearest,
                   const dither_figures& dithered) {
    if (console_quiet()) return;
    if (lumps == 0) {
        write_text(data_console(), "no lump to dither\n");
        return;
    }
    print_text(data_console(),
               "dithered %s, %d lump%s seen blurred (sigma 1): mean dE00 %.2f by the nearest "
               "colours, %.2f dithered (unblurred: %.2f and %.2f)\n",
               how, lumps, lumps == 1 ? "" : "s", nearest.blurred, dithered.blurred, nearest.plain,
               dithered.plain);
}

std::string better_distance_text(double now, double by_ciede2000, const std::string& command) {
    std::string out;
    append(out,
           "--distance ciede2000 would lower the mean dE00 weighted by use by %.2f, from %.2f to "
           "%.2f: %s\n",
           now - by_ciede2000, now, by_ciede2000, command.c_str());
    return out;
}

void left_out_bytes(const char* name, std::size_t count) {
    if (console_quiet()) return;
    std::string shown;
    if (count == 1) {
        print_text(console(), "%s: left out the last byte, less than a row\n",
                   shown_name(name, shown));
    } else {
        print_text(console(), "%s: left out the last %zu bytes, less than a row\n",
                   shown_name(name, shown), count);
    }
}
void short_lump_not_written(const char* name, std::size_t bytes, unsigned width) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s: %zu %s, less than one row of %u; not written\n",
               shown_name(name, shown), bytes, counted(bytes, "byte", "bytes"), width);
}
void unsafe_lump_name(const char* name, const char* file) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s is not a safe file name; writing it as %s\n", shown_name(name, shown),
               file);
}
void repeated_lump_name(const char* name, const char* file) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s is the file name of an earlier lump; writing it as %s\n",
               shown_name(name, shown), file);
}
void occupied_lump_name(const char* name, const char* what, const char* folder, const char* file) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s is the file name of %s in %s; writing it as %s\n",
               shown_name(name, shown), what, shown_text(folder).c_str(), file);
}
void dithered_lumps(int lumps, int guessed) {
    if (console_quiet()) return;
    print_text(console(), "dithering %d %s, %d %s guessed (-v names each)\n", lumps,
               counted(static_cast<unsigned>(lumps), "lump", "lumps"), guessed,
               counted(static_cast<unsigned>(guessed), "width", "widths"));
}
void lump_shape(const char* name, std::uint32_t width, std::uint32_t rows, bool guessed,
                std::uint32_t drawn) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s: %u x %u, width %s", shown_name(name, shown), width, rows,
               guessed ? "guessed" : "given");
    if (drawn > 0)
        print_text(console(), "; the first %u %s drawn", drawn, counted(drawn, "row", "rows"));
    write_text(console(), "\n");
}
void inserted(const char* name, unsigned width, unsigned height, const char* path) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s: %u x %u from %s\n", shown_name(name, shown), width, height,
               shown_text(path).c_str());
}
void lump_resized(const char* name, std::size_t bytes, std::size_t was) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s: %zu %s, was %zu\n", shown_name(name, shown), bytes,
               counted(bytes, "byte", "bytes"), was);
}
void new_lump(const char* name, std::size_t bytes) {
    if (console_quiet()) return;
    std::string shown;
    print_text(console(), "%s: a new lump of %zu %s, added at the end of the archive\n",
               shown_name(name, shown), bytes, counted(bytes, "byte", "bytes"));
}
void pixels_on_transparent(const char* name, std::size_t pixels, const char* art, int index,
                           bool background) {
    if (console_quiet()) return;
    std::string shown;
    print_text(
        console(),
        "%s: %zu %s inside %s landed on index %d, %s, and would show as %s; --transparent %d "
        "keeps opaque pixels off it (with the art's background transparent)\n",
        shown_name(name, shown), pixels, counted(pixels, "pixel", "pixels"),
        shown_text(art).c_str(), index,
        background ? "the old lump's transparent background" : "which --keep lists",
        counted(pixels, "a hole", "holes"), index);
}
std::string lumps_shown_text(int first, int last, int found, int next) {
    std::string text = first == last ? "showing colour-index lump " + std::to_string(first)
                                     : "showing colour-index lumps " + std::to_string(first) + "-" +
                                           std::to_string(last);
    text += " of " + std::to_string(found);
    if (next > 0) text += "; --from " + std::to_string(next) + " shows the next ones";
    return text;
}
void lumps_shown(const char* note) {
    if (console_quiet()) return;
    print_text(console(), "%s\n", note);
}
void repeated_entries(const char* entries, std::size_t count, padding_advice advice) {
    if (console_quiet()) return;
    const char* filler = advice == padding_advice::fill_for
                             ? "--fill-for ARCHIVE gives them colours for an archive's art"
                             : "--fill gives them colours for the art";
    if (count == 1) {
        print_text(console(), "entry %s repeats an earlier colour: %s\n", entries, filler);
    } else {
        print_text(console(), "entries %s repeat earlier colours: %s\n", entries, filler);
    }
}

void light_tables_heading() {
    if (console_quiet()) return;
    write_text(data_console(),
               "light tables (PAL lumps of whole rows of 256), the mean dE00 of the shades they "
               "give the art:\n");
}

void light_table(const char* name, std::size_t rows, std::size_t measured, double translated,
                 double rekeyed, table_fate fate) {
    if (console_quiet()) return;
    std::string shown;
    print_text(data_console(), "  %s: %zu %s", shown_name(name, shown), rows,
               counted(rows, "row", "rows"));
    if (measured < rows) print_text(data_console(), " (the first %zu measured)", measured);
    print_text(data_console(), ", %.2f translated, %.2f re-keyed; ", translated, rekeyed);
    switch (fate) {
        case table_fate::could_rekey:
            write_text(data_console(), "--tables rekey re-keys it\n");
            break;
        case table_fate::rekeyed:
            write_text(data_console(), "re-keyed\n");
            break;
        case table_fate::not_named:
            write_text(data_console(), "translated, as --tables rekey= does not name it\n");
            break;
    }
}

void light_table_untouched(const char* name, std::size_t indices) {
    if (console_quiet()) return;
    std::string shown;
    print_text(data_console(), "  %s: %zu %s after its header, no whole rows of 256; translated\n",
               shown_name(name, shown), indices, counted(indices, "index", "indices"));
}

void more_light_tables(std::size_t count) {
    if (console_quiet()) return;
    print_text(data_console(), "  and %zu more PAL %s\n", count, counted(count, "lump", "lumps"));
}

void palette_differs(const char* archive, const char* first, const char* entries) {
    if (console_quiet()) return;
    print_text(console(),
               "the palette of %s differs from that of %s in entries %s; each archive's indices "
               "stand for its own\n",
               shown_text(archive).c_str(), shown_text(first).c_str(), entries);
}

void list_header() {
    if (console_quiet()) return;
    write_text(data_console(), "    offset       size  kind            name\n");
}
void list_row(std::uint64_t offset, std::int32_t size, const char* kind, const char* stored_name) {
    if (console_quiet()) return;
    std::string shown;
    print_text(data_console(), "%10llu %10d  %-14s  %s\n", static_cast<unsigned long long>(offset),
               size, kind, shown_data_name(stored_name, shown));
}
void list_summary(int lumps, int master_palette, int colour_index, int palette_index, int other) {
    if (console_quiet()) return;
    print_text(data_console(),
               "%d %s: %d master palette, %d colour-index, %d palette-index, %d other\n", lumps,
               counted(static_cast<unsigned>(lumps), "lump", "lumps"), master_palette, colour_index,
               palette_index, other);
}

}  // namespace say
}  // namespace zuk

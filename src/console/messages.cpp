#include "console/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "palette/ciede2000.h"
#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette_formats.h"
#include "palette/remap_report.h"
#include "palette/srgb.h"

namespace zuk {
namespace say {
namespace {

// The noun that goes with a count: "1 use", "2 uses".
const char* counted(unsigned long long count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

}  // namespace

message usage(const char* program) {
    return {
        message_kind::fault,
        "syntax: %s <zukfile.zuk> <newpalette.mas> <outfile.zuk>\n\n"
        "input and output filenames must be different. if necessary, change the input file's extension to something like .old or .bak.",
        outside(program)};
}

message version(const char* tool) { return {message_kind::answer, "%s %s\n", tool, ZUK_VERSION}; }

walk_line reading_mas(std::int32_t size) { return {"reading mas ", nullptr, size, {}}; }
message negative_size(const char* name, std::int32_t size) {
    return {
        message_kind::note,
        "%s's size field reads %d (%u as unsigned): taken as empty, as zukremap does; the archive is probably damaged\n",
        outside(name), size, static_cast<std::uint32_t>(size)};
}
message reading_old_palette() { return {message_kind::note, "reading old palette\n"}; }
walk_line skipping(const char* name, std::int32_t size) {
    return {"skipping ", name, size, " bytes)"};
}
walk_line translating_mas(std::int32_t size) { return {"translating mas ", nullptr, size, {}}; }
walk_line translating_mxs_til(std::int32_t size) {
    return {"translating mxs/til ", nullptr, size, {}};
}
walk_line translating_pal(std::int32_t size) { return {"translating pal ", nullptr, size, {}}; }
walk_line copying(const char* name, std::int32_t size) {
    return {"copying ", name, size, " bytes) "};
}

message imported(int count, const char* path, const char* format) {
    return {message_kind::note,
            "imported %d %s from %s (%s)\n",
            count,
            counted(static_cast<unsigned>(count), "colour", "colours"),
            outside(path),
            format};
}
message padded_with_black(int first, padding_advice advice) {
    const char* advised = "";
    switch (advice) {
        case padding_advice::none:
            break;
        case padding_advice::see_report:
            advised =
                " (zukpal report shows how much of the art lands on them; --fill gives them colours for it)";
            break;
        case padding_advice::fill_for:
            advised = " (--fill-for ARCHIVE gives them colours for an archive's art)";
            break;
    }
    if (first == palette_colours - 1) {
        return {message_kind::note, "padded entry %d with black%s\n", first, advised};
    }
    return {message_kind::note, "padded entries %d-%d with black%s\n", first, palette_colours - 1,
            advised};
}
message padding_cost(int first, std::uint64_t landed, std::uint64_t pixels, double with,
                     double without) {
    std::string padding = "the padded entr" +
                          std::string(first == palette_colours - 1 ? "y " : "ies ") +
                          std::to_string(first);
    if (first < palette_colours - 1) padding += "-255";
    const std::string real = first == 1 ? "0" : "0-" + std::to_string(first - 1);
    if (landed == 0) {
        return {
            message_kind::data,
            "no pixel lands on %s: --targets %s leaves them out at no cost, and --fill gives them colours for the art\n",
            padding, real};
    }
    const double share =
        pixels > 0 ? 100.0 * static_cast<double>(landed) / static_cast<double>(pixels) : 0;
    const auto count = static_cast<unsigned long long>(landed);
    if (without <= with) {
        return {
            message_kind::data,
            "%llu pixels (%.1f%%) land on %s, and leaving them out with --targets %s costs nothing (mean dE00 %.2f, against %.2f); --fill gives them colours for the art\n",
            count,
            share,
            padding,
            real,
            without,
            with};
    }
    return {
        message_kind::data,
        "%llu pixels (%.1f%%) land on %s, and leaving them out with --targets %s would raise the mean dE00 from %.2f to %.2f; --fill gives them colours for the art instead\n",
        count,
        share,
        padding,
        real,
        with,
        without};
}

message wrote(const char* path) { return {message_kind::note, "wrote %s\n", outside(path)}; }
message wrote_files(std::size_t count, const char* folder) {
    return {message_kind::note, "wrote %zu %s into %s (-v names each)\n", count,
            counted(count, "file", "files"), outside(folder)};
}
message exported(const char* source, const char* path) {
    return {message_kind::note, "exported the palette of %s to %s\n", outside(source),
            outside(path)};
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
message report_header() {
    std::string text;
    for (const report_column& column : report_columns) text += column.heading;
    return message(message_kind::data).add_text(text + '\n');
}
message report_row(int old_index, const remap_entry& entry, std::uint64_t total_uses) {
    std::string text;
    for (std::size_t column = 0; column < report_column_count; ++column) {
        text += report_cell(column, old_index, entry, total_uses).data();
    }
    return message(message_kind::data).add_text(text + '\n');
}

message report_archive_heading(const char* archive) {
    return message(message_kind::data, "%s:\n", outside(archive));
}

message report_archive_line(const char* archive, const remap_report& report) {
    return message(
        message_kind::data,
        "%s: %llu %s, mean dE00 weighted by use %.2f, largest in use %.2f, mean distance weighted by use %.2f\n",
        outside(archive), static_cast<unsigned long long>(report.counted_uses),
        counted(report.counted_uses, "byte", "bytes"), report.weighted_mean_de00,
        report.largest_used_de00, report.weighted_mean_distance);
}

message report_total_heading(std::size_t archives) {
    return {message_kind::data, "total over %zu archives:\n", archives};
}

message report_pooled_total(std::size_t archives, std::uint64_t bytes, double mean_distance,
                            double mean_de00, double largest_de00) {
    return {message_kind::data,
            "total over %zu archives, each from its own palette:\n"
            "bytes remapped: %llu\n"
            "mean distance weighted by use: %.2f (rms %.1f of 255)\n"
            "mean dE00 weighted by use: %.2f (%s; about 2.3 is just noticeable)\n"
            "largest dE00 among the colours in use: %.2f (%s; about 2.3 is just noticeable)\n",
            archives,
            static_cast<unsigned long long>(bytes),
            mean_distance,
            channel_difference(rounded_distance(mean_distance)),
            mean_de00,
            difference_sense(mean_de00),
            largest_de00,
            difference_sense(largest_de00)};
}

message report_total_line(std::size_t archives, std::uint64_t bytes, double mean_de00,
                          double largest_de00) {
    return {
        message_kind::data,
        "total over %zu archives: %llu %s, mean dE00 weighted by use %.2f, largest in use %.2f\n",
        archives,
        static_cast<unsigned long long>(bytes),
        counted(bytes, "byte", "bytes"),
        mean_de00,
        largest_de00};
}

message report_summary(const remap_report& report) {
    message out(message_kind::data);
    out.add("new colours chosen by %s\n", distance_title(report.chosen_by));
    if (report.kept.any()) {
        out.add("kept old colours: %s (not counted below)\n", index_list_text(report.kept));
    }
    if (report.mapped.any()) {
        out.add("old colours sent by --map: %s (counted below)\n", index_list_text(report.mapped));
    }
    out.add("mean distance: %.2f\n", report.mean_distance);
    out.add("largest distance: %d\n", report.largest_distance);
    out.add("old colours the art uses: %d of %d, in %llu %s\n", report.used_colours,
            report.counted_colours, static_cast<unsigned long long>(report.counted_uses),
            counted(report.counted_uses, "byte", "bytes"));
    out.add("old colours the art never uses: %d\n", report.counted_colours - report.used_colours);
    out.add("mean distance weighted by use: %.2f (rms %.1f of 255)\n",
            report.weighted_mean_distance,
            channel_difference(rounded_distance(report.weighted_mean_distance)));
    out.add("largest distance among the colours in use: %d (rms %.1f of 255)\n",
            report.largest_used_distance, channel_difference(report.largest_used_distance));
    out.add("mean dE00 weighted by use: %.2f (%s; about 2.3 is just noticeable)\n",
            report.weighted_mean_de00, difference_sense(report.weighted_mean_de00));
    out.add("largest dE00 among the colours in use: %.2f (%s; about 2.3 is just noticeable)\n",
            report.largest_used_de00, difference_sense(report.largest_used_de00));
    out.add("worst matched old colours in use:");
    if (report.worst_used.empty()) out.add(" none");
    for (std::size_t i = 0; i < report.worst_used.size(); ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(report.worst_used[i])];
        out.add("%s %d (dE00 %.2f, %llu %s)", i == 0 ? "" : ",", report.worst_used[i], entry.de00,
                static_cast<unsigned long long>(entry.uses), counted(entry.uses, "use", "uses"));
    }
    out.add("\n");
    out.add("new colours that several old colours land on: %d\n", report.shared_new_colours);
    out.add("new colours that no old colour lands on: %d\n", report.unused_new_colours);
    return out;
}

message filled(const char* entries, const char* archive, double before, double after) {
    return {
        message_kind::note,
        "filled entries %s with colours chosen for %s's art (mean dE00 %.2f before, %.2f after)\n",
        entries,
        outside(archive),
        before,
        after};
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

message designed_palette(std::size_t count, const art_summary& art, double mean) {
    return {message_kind::note,
            "designed %zu %s for %s: mean dE00 %.2f\n",
            count,
            counted(count, "colour", "colours"),
            art_text(art).c_str(),
            mean};
}

message designed_beside_base(std::size_t kept, const char* base, std::size_t count,
                             const art_summary& art, double before, double after) {
    return {message_kind::note,
            "kept %zu %s of %s and designed %zu for %s: mean dE00 %.2f before, %.2f after\n",
            kept,
            counted(kept, "entry", "entries"),
            outside(base),
            count,
            art_text(art).c_str(),
            before,
            after};
}

message picked_palette(std::size_t count, std::size_t of, const char* base, const art_summary& art,
                       double mean) {
    return {message_kind::note,
            "picked %zu of the %zu colours of %s for %s: mean dE00 %.2f\n",
            count,
            of,
            outside(base),
            art_text(art).c_str(),
            mean};
}

message filled_for_several(const char* entries, std::size_t archives, double before, double after) {
    return {
        message_kind::note,
        "filled entries %s with colours chosen for the art of %zu archives (mean dE00 %.2f before, %.2f after)\n",
        entries,
        archives,
        before,
        after};
}

message dither_result(const char* how, int lumps, const dither_figures& nearest,
                      const dither_figures& dithered) {
    if (lumps == 0) {
        return {message_kind::data, "no lump to dither\n"};
    }
    return {
        message_kind::data,
        "dithered %s, %d lump%s seen blurred (sigma 1): mean dE00 %.2f by the nearest colours, %.2f dithered (unblurred: %.2f and %.2f)\n",
        how,
        lumps,
        lumps == 1 ? "" : "s",
        nearest.blurred,
        dithered.blurred,
        nearest.plain,
        dithered.plain};
}

message better_distance(double now, double by_ciede2000, const std::string& command) {
    return {
        message_kind::data,
        "--distance ciede2000 would lower the mean dE00 weighted by use by %.2f, from %.2f to %.2f: %s\n",
        now - by_ciede2000,
        now,
        by_ciede2000,
        command};
}

message left_out_bytes(const char* name, std::size_t count) {
    if (count == 1) {
        return {message_kind::note, "%s: left out the last byte, less than a row\n", outside(name)};
    } else {
        return {message_kind::note, "%s: left out the last %zu bytes, less than a row\n",
                outside(name), count};
    }
}
message short_lump_not_written(const char* name, std::size_t bytes, unsigned width) {
    return {message_kind::note,
            "%s: %zu %s, less than one row of %u; not written\n",
            outside(name),
            bytes,
            counted(bytes, "byte", "bytes"),
            width};
}
message unsafe_lump_name(const char* name, const char* file) {
    return {message_kind::note, "%s is not a safe file name; writing it as %s\n", outside(name),
            file};
}
message repeated_lump_name(const char* name, const char* file) {
    return {message_kind::note, "%s is the file name of an earlier lump; writing it as %s\n",
            outside(name), file};
}
message occupied_lump_name(const char* name, const char* what, const char* folder,
                           const char* file) {
    return {message_kind::note, "%s is the file name of %s in %s; writing it as %s\n",
            outside(name),      what,
            outside(folder),    file};
}
message dithered_lumps(int lumps, int guessed) {
    return {message_kind::note,
            "dithering %d %s, %d %s guessed (-v names each)\n",
            lumps,
            counted(static_cast<unsigned>(lumps), "lump", "lumps"),
            guessed,
            counted(static_cast<unsigned>(guessed), "width", "widths")};
}
message lump_shape(const char* name, std::uint32_t width, std::uint32_t rows, bool guessed,
                   std::uint32_t drawn) {
    message line(message_kind::note, "%s: %u x %u, width %s", outside(name), width, rows,
                 guessed ? "guessed" : "given");
    if (drawn > 0) line.add("; the first %u %s drawn", drawn, counted(drawn, "row", "rows"));
    return line.add("\n");
}
message inserted(const char* name, unsigned width, unsigned height, const char* path) {
    return {message_kind::note, "%s: %u x %u from %s\n", outside(name), width, height,
            outside(path)};
}
message lump_resized(const char* name, std::size_t bytes, std::size_t was) {
    return {message_kind::note,
            "%s: %zu %s, was %zu\n",
            outside(name),
            bytes,
            counted(bytes, "byte", "bytes"),
            was};
}
message new_lump(const char* name, std::size_t bytes) {
    return {message_kind::note, "%s: a new lump of %zu %s, added at the end of the archive\n",
            outside(name), bytes, counted(bytes, "byte", "bytes")};
}
message pixels_on_transparent(const char* name, std::size_t pixels, const char* art, int index,
                              bool background) {
    return {
        message_kind::note,
        "%s: %zu %s inside %s landed on index %d, %s, and would show as %s; --transparent %d keeps opaque pixels off it (with the art's background transparent)\n",
        outside(name),
        pixels,
        counted(pixels, "pixel", "pixels"),
        outside(art),
        index,
        background ? "the old lump's transparent background" : "which --keep lists",
        counted(pixels, "a hole", "holes"),
        index};
}
message lumps_shown(int first, int last, int found, int next) {
    message line(message_kind::note);
    if (first == last) {
        line.add("showing colour-index lump %d of %d", first, found);
    } else {
        line.add("showing colour-index lumps %d-%d of %d", first, last, found);
    }
    if (next > 0) line.add("; --from %d shows the next ones", next);
    return line.add("\n");
}
message repeated_entries(const char* entries, std::size_t count, padding_advice advice) {
    const char* filler = advice == padding_advice::fill_for
                             ? "--fill-for ARCHIVE gives them colours for an archive's art"
                             : "--fill gives them colours for the art";
    if (count == 1) {
        return {message_kind::note, "entry %s repeats an earlier colour: %s\n", entries, filler};
    } else {
        return {message_kind::note, "entries %s repeat earlier colours: %s\n", entries, filler};
    }
}

message light_tables_heading() {
    return {
        message_kind::data,
        "light tables (PAL lumps of whole rows of 256), the mean dE00 of the shades they give the art:\n"};
}

message light_table(const char* name, std::size_t rows, std::size_t measured, double translated,
                    double rekeyed, table_fate fate) {
    message line(message_kind::data, "  %s: %zu %s", outside(name), rows,
                 counted(rows, "row", "rows"));
    if (measured < rows) line.add(" (the first %zu measured)", measured);
    line.add(", %.2f translated, %.2f re-keyed; ", translated, rekeyed);
    switch (fate) {
        case table_fate::could_rekey:
            line.add("--tables rekey re-keys it\n");
            break;
        case table_fate::rekeyed:
            line.add("re-keyed\n");
            break;
        case table_fate::not_named:
            line.add("translated, as --tables rekey= does not name it\n");
            break;
    }
    return line;
}

message light_table_untouched(const char* name, std::size_t indices) {
    return message(message_kind::data,
                   "  %s: %zu %s after its header, no whole rows of 256; translated\n",
                   outside(name), indices, counted(indices, "index", "indices"));
}

message more_light_tables(std::size_t count) {
    return {message_kind::data, "  and %zu more PAL %s\n", count, counted(count, "lump", "lumps")};
}

message palette_differs(const char* archive, const char* first, const char* entries) {
    return {
        message_kind::note,
        "the palette of %s differs from that of %s in entries %s; each archive's indices stand for its own\n",
        outside(archive), outside(first), entries};
}

message list_header() {
    return {message_kind::data, "    offset       size  kind            name\n"};
}
message list_row(std::uint64_t offset, std::int32_t size, const char* kind,
                 const char* stored_name) {
    return {message_kind::data,
            "%10llu %10d  %-14s  %s\n",
            static_cast<unsigned long long>(offset),
            size,
            kind,
            outside(stored_name)};
}
message list_summary(int lumps, int master_palette, int colour_index, int palette_index,
                     int other) {
    return {message_kind::data,
            "%d %s: %d master palette, %d colour-index, %d palette-index, %d other\n",
            lumps,
            counted(static_cast<unsigned>(lumps), "lump", "lumps"),
            master_palette,
            colour_index,
            palette_index,
            other};
}

}  // namespace say
}  // namespace zuk

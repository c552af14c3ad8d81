// The text of every line the tools say, but the messages of faults, which
// are in console/faults: each function returns its message, which
// write_message says (console/console.h). The data lines (the report's,
// list's, the version) go to the data console, the others to the console;
// a quiet console leaves out every line that is no fault's (no ERROR:) but
// the version.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/message.h"

namespace zuk {

struct remap_entry;
struct remap_report;

namespace say {

// zukremap's usage text, the last line without a line end.
message usage(const char* program);
// "zukremap 1.1.0": the tool's name and the project's version.
message version(const char* tool);

walk_line reading_mas(std::int32_t size);
// A lump whose size field reads below 0, taken as empty: a warning.
message negative_size(const char* name, std::int32_t size);
message reading_old_palette();
walk_line skipping(const char* name, std::int32_t size);
walk_line translating_mas(std::int32_t size);
walk_line translating_mxs_til(std::int32_t size);
walk_line translating_pal(std::int32_t size);
walk_line copying(const char* name, std::int32_t size);

// zukpal
message imported(int count, const char* path, const char* format);
// Entries first-255 were padded, with what the line advises.
enum class padding_advice { none, see_report, fill_for };
message padded_with_black(int first, padding_advice advice);
// report: how many pixels land on the padding (entries first-255), and what
// leaving it out with --targets would do to the mean dE00: `without` is that
// mean, `with` the report's own.
message padding_cost(int first, std::uint64_t landed, std::uint64_t pixels, double with,
                     double without);
message wrote(const char* path);
// extract --all: `count` files written into `folder`.
message wrote_files(std::size_t count, const char* folder);
message exported(const char* source, const char* path);

message report_header();
message report_row(int old_index, const remap_entry& entry, std::uint64_t total_uses);
// The report table's columns one by one, as report_header and report_row
// print them: a column's heading, and a row's cell in it, each as wide as
// the other and as printed, blanks included.
inline constexpr std::size_t report_column_count = 10;
using report_text = std::array<char, 32>;
const char* report_heading(std::size_t column);
report_text report_cell(std::size_t column, int old_index, const remap_entry& entry,
                        std::uint64_t total_uses);
message report_summary(const remap_report& report);
// report of several archives: each one's heading before its table, or its
// line with --summary; the total's heading before the summary of every
// archive's counts (one old palette), or its lines when their palettes
// differ; with --summary, its line.
message report_archive_heading(const char* archive);
message report_archive_line(const char* archive, const remap_report& report);
message report_total_heading(std::size_t archives);
message report_pooled_total(std::size_t archives, std::uint64_t bytes, double mean_distance,
                            double mean_de00, double largest_de00);
message report_total_line(std::size_t archives, std::uint64_t bytes, double mean_de00,
                          double largest_de00);
// --fill: the entries given colours for the art of `archive`, or of
// `archives` of them.
message filled(const char* entries, const char* archive, double before, double after);
message filled_for_several(const char* entries, std::size_t archives, double before, double after);
// palette: the art designed for, and what was made of it.
struct art_summary {
    std::size_t archives = 0;
    std::size_t pictures = 0;
    std::size_t colours = 0;  // distinct 6-bit colours
    std::uint64_t pixels = 0;
};
message designed_palette(std::size_t count, const art_summary& art, double mean);
message designed_beside_base(std::size_t kept, const char* base, std::size_t count,
                             const art_summary& art, double before, double after);
message picked_palette(std::size_t count, std::size_t of, const char* base, const art_summary& art,
                       double mean);
// report --dither: the mean dE00 of the dithered lumps, by the table and
// dithered, blurred and not; `how` as "at 75%" or "by the search".
struct dither_figures {
    double blurred = 0, plain = 0;
};
message dither_result(const char* how, int lumps, const dither_figures& nearest,
                      const dither_figures& dithered);
// report: --distance ciede2000 would choose nearer colours, and `command`
// is how to remap with it.
message better_distance(double now, double by_ciede2000, const std::string& command);

// Art in and out of the archive.
message left_out_bytes(const char* name, std::size_t count);
message short_lump_not_written(const char* name, std::size_t bytes, unsigned width);
message unsafe_lump_name(const char* name, const char* file);
message repeated_lump_name(const char* name, const char* file);
// The lump's own file name in `folder` is taken by something that is not a
// file to replace: `what` is "a symbolic link" and the like.
message occupied_lump_name(const char* name, const char* what, const char* folder,
                           const char* file);
message inserted(const char* name, unsigned width, unsigned height, const char* path);
// insert: the lump's data is `bytes` long, where it was `was`; or it is new.
message lump_resized(const char* name, std::size_t bytes, std::size_t was);
message new_lump(const char* name, std::size_t bytes);
// insert: `pixels` inside the art landed on `index`, the old lump's
// transparent background (or one that --keep lists), and would be holes.
message pixels_on_transparent(const char* name, std::size_t pixels, const char* art, int index,
                              bool background);
// Lump shapes, the preview's lumps, the report's kept colours and the
// palette's repeated entries.
// A lump `rows` high in all; `drawn` are the rows drawn when not all of them, else 0.
// The lumps a remap dithers, and how many of their widths were guessed.
message dithered_lumps(int lumps, int guessed);
message lump_shape(const char* name, std::uint32_t width, std::uint32_t rows, bool guessed,
                   std::uint32_t drawn = 0);
// Lumps first-last of `found` are drawn; `next` is the --from that shows
// the ones after them, or 0 when there are none. Its text is the preview's
// note too, without the line end.
message lumps_shown(int first, int last, int found, int next);
// Palette entries that repeat an earlier one, as a list, and how many;
// what fills them, as the padding's line advises (--fill-for for import).
message repeated_entries(const char* entries, std::size_t count, padding_advice advice);

// report: the PAL lumps that are light tables. A table of `rows` rows, the
// first `measured` of them measured: the mean dE00 of its shades translated
// and re-keyed, and what the remap does with it.
enum class table_fate { could_rekey, rekeyed, not_named };
message light_tables_heading();
message light_table(const char* name, std::size_t rows, std::size_t measured, double translated,
                    double rekeyed, table_fate fate);
// A PAL lump of `indices` after its header, no whole number of rows.
message light_table_untouched(const char* name, std::size_t indices);
message more_light_tables(std::size_t count);

// Several archives: one's own palette is not the first one's.
message palette_differs(const char* archive, const char* first, const char* entries);

message list_header();
message list_row(std::uint64_t offset, std::int32_t size, const char* kind,
                 const char* stored_name);
message list_summary(int lumps, int master_palette, int colour_index, int palette_index, int other);

}  // namespace say
}  // namespace zuk

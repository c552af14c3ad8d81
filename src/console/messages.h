// Every line the tools print, but the messages of faults, which are in
// console/faults: the data lines (the report's, list's, the version) on the
// data console, the others on the console. A quiet console leaves out every
// line that is no fault's (no ERROR:).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zuk {

struct remap_entry;
struct remap_report;

namespace say {

// zukremap's usage text: two writes, the second without a line end.
void usage(const char* program);
// "zukremap 1.1.0": the tool's name and the project's version.
void version(const char* tool);

void reading_mas(std::int32_t size);
// A lump whose size field reads below 0, taken as empty: a warning.
void negative_size(const char* name, std::int32_t size);
void reading_old_palette();
void skipping(const char* name, std::int32_t size);
void translating_mas(std::int32_t size);
void translating_mxs_til(std::int32_t size);
void translating_pal(std::int32_t size);
void copying(const char* name, std::int32_t size);

// zukpal
void imported(int count, const char* path, const char* format);
// Entries first-255 were padded, with what the line advises.
enum class padding_advice { none, see_report, fill_for };
void padded_with_black(int first, padding_advice advice);
// report: how many pixels land on the padding (entries first-255), and what
// leaving it out with --targets would do to the mean dE00: `without` is that
// mean, `with` the report's own. As a line of text, which say::line prints.
std::string padding_cost_text(int first, std::uint64_t landed, std::uint64_t pixels, double with,
                              double without);
// Lines of a command's data made as text, printed as they are (nothing for none).
void data_line(const std::string& text);
void wrote(const char* path);
// extract --all: `count` files written into `folder`.
void wrote_files(std::size_t count, const char* folder);
void exported(const char* source, const char* path);

void report_header();
void report_row(int old_index, const remap_entry& entry, std::uint64_t total_uses);
// The report table's columns one by one, as report_header and report_row
// print them: a column's heading, and a row's cell in it, each as wide as
// the other and as printed, blanks included.
inline constexpr std::size_t report_column_count = 10;
using report_text = std::array<char, 32>;
const char* report_heading(std::size_t column);
report_text report_cell(std::size_t column, int old_index, const remap_entry& entry,
                        std::uint64_t total_uses);
void report_summary(const remap_report& report);
// report of several archives: each one's heading before its table, or its
// line with --summary; the total's heading before the summary of every
// archive's counts (one old palette), or its lines when their palettes
// differ; with --summary, its line.
void report_archive_heading(const char* archive);
void report_archive_line(const char* archive, const remap_report& report);
void report_total_heading(std::size_t archives);
void report_pooled_total(std::size_t archives, std::uint64_t bytes, double mean_distance,
                         double mean_de00, double largest_de00);
void report_total_line(std::size_t archives, std::uint64_t bytes, double mean_de00,
                       double largest_de00);
// The summary's lines as report_summary prints them.
std::string report_summary_text(const remap_report& report);
// --fill: the entries given colours for the art of `archive`, or of
// `archives` of them.
void filled(const char* entries, const char* archive, double before, double after);
void filled_for_several(const char* entries, std::size_t archives, double before, double after);
// palette: the art designed for, and what was made of it.
struct art_summary {
    std::size_t archives = 0;
    std::size_t pictures = 0;
    std::size_t colours = 0;  // distinct 6-bit colours
    std::uint64_t pixels = 0;
};
void designed_palette(std::size_t count, const art_summary& art, double mean);
void designed_beside_base(std::size_t kept, const char* base, std::size_t count,
                          const art_summary& art, double before, double after);
void picked_palette(std::size_t count, std::size_t of, const char* base, const art_summary& art,
                    double mean);
// report --dither: the mean dE00 of the dithered lumps, by the table and
// dithered, blurred and not; `how` as "at 75%" or "by the search".
struct dither_figures {
    double blurred = 0, plain = 0;
};
void dither_result(const char* how, int lumps, const dither_figures& nearest,
                   const dither_figures& dithered);
// report: --distance ciede2000 would choose nearer colours, and `command`
// is how to remap with it.
std::string better_distance_text(double now, double by_ciede2000, const std::string& command);

// Art in and out of the archive.
void left_out_bytes(const char* name, std::size_t count);
void short_lump_not_written(const char* name, std::size_t bytes, unsigned width);
void unsafe_lump_name(const char* name, const char* file);
void repeated_lump_name(const char* name, const char* file);
// The lump's own file name in `folder` is taken by something that is not a
// file to replace: `what` is "a symbolic link" and the like.
void occupied_lump_name(const char* name, const char* what, const char* folder, const char* file);
void inserted(const char* name, unsigned width, unsigned height, const char* path);
// insert: the lump's data is `bytes` long, where it was `was`; or it is new.
void lump_resized(const char* name, std::size_t bytes, std::size_t was);
void new_lump(const char* name, std::size_t bytes);
// insert: `pixels` inside the art landed on `index`, the old lump's
// transparent background (or one that --keep lists), and would be holes.
void pixels_on_transparent(const char* name, std::size_t pixels, const char* art, int index,
                           bool background);
// Lump shapes, the preview's lumps, the report's kept colours and the
// palette's repeated entries.
// A lump `rows` high in all; `drawn` are the rows drawn when not all of them, else 0.
// The lumps a remap dithers, and how many of their widths were guessed.
void dithered_lumps(int lumps, int guessed);
void lump_shape(const char* name, std::uint32_t width, std::uint32_t rows, bool guessed,
                std::uint32_t drawn = 0);
// Lumps first-last of `found` are drawn; `next` is the --from that shows
// the ones after them, or 0 when there are none. The text is the preview's
// note, which lumps_shown says on the console.
std::string lumps_shown_text(int first, int last, int found, int next);
void lumps_shown(const char* note);
// Palette entries that repeat an earlier one, as a list, and how many;
// what fills them, as the padding's line advises (--fill-for for import).
void repeated_entries(const char* entries, std::size_t count, padding_advice advice);

// report: the PAL lumps that are light tables. A table of `rows` rows, the
// first `measured` of them measured: the mean dE00 of its shades translated
// and re-keyed, and what the remap does with it.
enum class table_fate { could_rekey, rekeyed, not_named };
void light_tables_heading();
void light_table(const char* name, std::size_t rows, std::size_t measured, double translated,
                 double rekeyed, table_fate fate);
// A PAL lump of `indices` after its header, no whole number of rows.
void light_table_untouched(const char* name, std::size_t indices);
void more_light_tables(std::size_t count);

// Several archives: one's own palette is not the first one's.
void palette_differs(const char* archive, const char* first, const char* entries);

void list_header();
void list_row(std::uint64_t offset, std::int32_t size, const char* kind, const char* stored_name);
void list_summary(int lumps, int master_palette, int colour_index, int palette_index, int other);

}  // namespace say
}  // namespace zuk

// Every line the tools print, all to the console stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zuk {

enum class import_fault;
struct remap_entry;
struct remap_report;

namespace say {

// zukremap's usage text: two writes, the second without a line end.
void usage(const char* program);
// "zukremap 1.1.0": the tool's name and the project's version.
void version(const char* tool);

void cannot_open_mas_file(const char* path);
void cannot_open_input_file(const char* path);
void cannot_open_output_file(const char* path);
void cannot_read_mas_file(const char* path);
void cannot_read_input_file(const char* path);
void cannot_write_output_file(const char* path);
void same_file(const char* input, const char* output);
void mas_file_is_output(const char* palette, const char* output);
void output_is_standard_output(const char* path);
void input_not_regular(const char* path);
// A palette file of another program's; `kind` is "a GIMP palette" and the like.
void mas_file_is_other_kind(const char* path, const char* kind);
void mas_file_too_short(const char* path);
void mas_file_above_six_bits(const char* path, int colour);
void no_mas_lump(const char* path);
// Standard output is an input (`>> game.zuk`): on standard error, since the
// console is that file. `which` is "input file" or "MAS file".
void console_is_input(const char* which, const char* path);
void mas_file_is_input(const char* palette, const char* input);
// On standard error: standard output could not take the lines written to it.
void cannot_write_standard_output();

void lump_name_too_long();
void lump_cut_short(const char* name);
void lump_too_small(const char* name);

void reading_mas(std::int32_t size);
void reading_old_palette();
void skipping(const char* name, std::int32_t size);
void translating_mas(std::int32_t size);
void translating_mxs_til(std::int32_t size);
void translating_pal(std::int32_t size);
void copying(const char* name, std::int32_t size);

// zukpal
void zukpal_usage();
void cannot_open_palette_file(const char* path);
void cannot_read_palette_file(const char* path);
// A palette file that cannot be taken as it is; line is 0 for a binary format.
void palette_fault(const char* path, import_fault fault, int line, long value, const char* text);
void imported(int count, const char* path, const char* format);
// Entries first-255 were padded; `targets` lists the others for --targets.
void padded_with_black(int first, const char* targets);
// A list given to --keep or --targets that is not one; `part` as written.
void bad_index_list(const char* option, const char* part);
void index_out_of_range(const char* option, const char* part);
void empty_index_list(const char* option);
void wrote(const char* path);
// An existing file that is not of the kind to be written: "a MAS palette file" and the like.
void not_overwriting(const char* path, const char* kind);
void bad_width(const char* text);
// A file the user may not write.
void write_protected(const char* path);
// No MXS, TIL or PAL lump to draw; `name` is the one asked for, or null.
void no_index_lump(const char* name, const char* archive);
void unknown_command(const char* command);
void exported(const char* source, const char* path);

void report_header();
void report_row(int old_index, const remap_entry& entry, std::uint64_t total_uses);
void report_summary(const remap_report& report);

// Art in and out of the archive.
void left_out_bytes(const char* name, std::size_t count);
void lump_smaller_than_row(const char* name, std::size_t bytes, unsigned width);
void short_lump_not_written(const char* name, std::size_t bytes, unsigned width);
void unsafe_lump_name(const char* name, const char* file);
void repeated_lump_name(const char* name, const char* file);
void cannot_make_directory(const char* path);
void cannot_open_png_file(const char* path);
void cannot_read_png_file(const char* path);
void unreadable_png(const char* path);
void transparent_without_option(const char* path, unsigned x, unsigned y);
void bad_distance(const char* text);
void bad_lump_name(const char* text);
void not_an_index_lump(const char* name, const char* archive);
void new_lump_kind(const char* name, const char* archive);
void inserted(const char* name, unsigned width, unsigned height, const char* path);
// Lump shapes, the preview's lumps, the report's kept colours and the
// palette's repeated entries.
void cannot_open_shapes_file(const char* path);
void cannot_read_shapes_file(const char* path);
// A line of a shapes file that is not "NAME WIDTH"; `width` is the width at
// fault, or null when the line holds no name and width.
void bad_shapes_line(const char* path, int line, const char* width);
void lump_shape(const char* name, std::uint32_t width, std::uint32_t rows, bool guessed);
void bad_scale(const char* text);
void bad_transparent(const char* text);
void bad_from(const char* text);
void bad_rows(const char* text);
void rows_without_lump();
void from_past_the_end(int from, const char* archive, int found);
// Lumps first-last of `found` are drawn; `next` is the --from that shows
// the ones after them, or 0 when there are none. The text is also the
// preview's note, without the line end.
std::string lumps_shown_text(int first, int last, int found, int next);
void lumps_shown(int first, int last, int found, int next);
void picture_too_large(std::uint32_t width, std::uint32_t height);
// Palette entries that repeat an earlier one, as a list.
void repeated_entries(const char* entries);

void list_header();
void list_row(std::uint64_t offset, std::int32_t size, const char* kind, const char* stored_name);
void list_summary(int lumps, int master_palette, int colour_index, int palette_index, int other);

}  // namespace say
}  // namespace zuk

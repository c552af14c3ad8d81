// The faults of a run and their messages. Each kind of fault is an enum with
// one function here that returns its message, a switch over every value
// with no default, so that a new value without a message is a compiler
// warning; a fault of one message is a function of its own. The words of
// every fault's message are in console/faults.cpp and nowhere else, each
// message on one line of it, and every name, option text and file line in
// them is a text from outside (console/message.h). write_message says them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/status.h"
#include "console/message.h"
#include "io/whole_file.h"
#include "palette/index_list.h"
#include "palette/palette_formats.h"

namespace zuk {

// The message of a fault: none (empty) for ok, archive_end and done.
message fault_message(status result, const fault_site& site);
// Says the message of a fault, if `result` is one; whether it was a success.
bool write_fault(status result, const fault_site& site);
// Says `fault`, if it is one (not empty); whether there was none.
bool write_fault(const message& fault);

// What would make a preview too large to draw fit within the bound.
enum class picture_advice { smaller_scale, fewer_rows, smaller_width };

// The file a whole read took in, which its messages name.
enum class read_subject { palette_file, png_file, shapes_file };

namespace say {

// A palette file that cannot be taken as it is, as `result` says.
message palette_fault(const char* path, const import_result& result);
// A palette file larger than largest_palette_file: `size` bytes, or 0 when
// it has no length to tell (a pipe).
message palette_file_too_large(const char* path, std::uint64_t size);

// A PNG file that is damaged, cut short or no PNG file: `reason` in the PNG library's words.
message unreadable_png(const char* path, const char* reason);
// --png-level given something other than 0-9.
message bad_png_level(const char* text);
// A PNG image larger than the largest art taken.
message png_too_large(const char* path, std::uint32_t width, std::uint32_t height);

// A list given to --keep or --targets that is not one; `part` as written.
// Nothing for list_fault::none.
message index_list_fault(const char* option, list_fault fault, const char* part);

// --map: a pair of lists that is not one; an old index sent twice, or one
// that --keep or --transparent keeps; a colour sent onto the transparent index.
message map_fault(const map_result& result);
message mapped_twice(int old_index);
message mapped_and_kept(int old_index, bool transparent);
message mapped_onto_transparent(const char* map, int index);

// palette: --colours that is no count; --free without --base; an OUT of
// no kind it writes; no art; a base that keeps more entries than --colours
// or leaves none to choose; --free on a base of more than 256 colours.
message bad_colour_count(const char* text);
message free_needs_base();
message palette_output_kind(const char* path);
message no_art_given();
message no_art_colours();
message base_keeps_too_many(const char* base, std::size_t kept, int count);
message base_leaves_nothing(const char* base, std::size_t colours);
message free_on_a_large_base(const char* base, std::size_t colours);

// remap --out-dir: two archives of one name; and the output that could not
// be put in place, `error` why, after `replaced` were already, `left` of
// them (it included) not.
message same_output_name(const char* archive, const char* output);
message outputs_replaced_before(const char* output, int error,
                                std::span<const std::string> replaced, std::size_t left);

// report --png of several archives whose palettes differ.
message picture_of_several_palettes();

// --tables given something other than translate, rekey or rekey=NAMES.
message bad_tables(const char* text);

// A file that could not be read whole; nothing for whole_read::ok. `error`
// is the system's reason, or 0.
message read_fault(whole_read fault, read_subject subject, const char* path, int error);

// Outputs that are not to be written over: a file the user may not write,
// one of another kind ("a MAS palette file" and the like), one that could not
// be read to tell, and one that extract would replace.
message write_protected(const char* path);
message not_overwriting(const char* path, const char* kind);
message unreadable_output(const char* path, int error);
message already_exists(const char* path);
message cannot_make_directory(const char* path, int error);
// On standard error: standard output could not take the lines written to it.
message cannot_write_standard_output(int error);

// The command line: each option's text as given. `nearest` is the word
// meant, or empty.
message unknown_command(const char* command, const char* nearest);
message unknown_option(const char* option, const char* nearest);
message option_not_taken(const char* command, const char* option);
message missing_value(const char* option, const char* label);
message value_not_taken(const char* option);
message repeated_option(const char* option);
message missing_operand(const char* command, const char* operand);
// Operands past those the command takes (`operands`, their names); `apart`
// is the option with an optional value given right before them, or empty.
message extra_operands(const std::vector<std::string>& extra, const char* command,
                       const char* operands, const char* apart);
message quiet_and_verbose();
// zukpal --completion SHELL for a shell it writes no script for.
message unknown_shell(const char* shell);
// `-`: standard input given for two inputs; an archive on a pipe, which
// `command` would read more than once; a folder of outputs.
message standard_input_twice();
message archive_read_twice(const char* command);
message folder_is_standard_output(const char* option);
// export's source is neither a MAS palette file nor an archive, but another
// palette file or a picture.
message not_an_export_source(const char* path, const char* kind, std::uint64_t bytes);
// A file given where an archive goes, of another kind ("a MAS palette file").
message not_an_archive(const char* path, const char* kind, std::uint64_t bytes,
                       const char* command);
// An archive given where a palette goes.
message archive_as_palette(const char* path, std::uint64_t bytes);
message bad_width(const char* text);
message bad_scale(const char* text);
message bad_transparent(const char* text);
message bad_distance(const char* text);
message bad_lump_name(const char* text);
message bad_from(const char* text);
message bad_rows(const char* text);
message rows_without_lump();
// A line of a shapes file that is not "NAME WIDTH"; `width` is the width at
// fault, or null when the line holds no name and width.
message bad_shapes_line(const char* path, int line, const char* width);

// The lumps asked for. No MXS, TIL or PAL lump to draw: `name` is the one
// asked for, or null.
message no_index_lump(const char* name, const char* archive);
message from_past_the_end(int from, const char* archive, int found);
// The page's --at: offsets of lumps' headers, as its index of the archive has them.
message bad_offsets(const char* text);
message no_index_lump_at(std::uint64_t offset, const char* archive);
message lump_smaller_than_row(const char* name, std::size_t bytes, unsigned width);
message not_an_index_lump(const char* name, const char* archive);
message new_lump_kind(const char* name, const char* archive);

// insert --all: the folder of art and what it says.
message cannot_read_folder(const char* path, int error);
message no_pictures_in_folder(const char* path);
// A "#=" line of the folder's shapes file that insert --all can't read, or
// one naming a lump that `archive` does not hold there.
message bad_folder_note(const char* path, int line);
message folder_note_mismatch(const char* path, int line, std::size_t position, const char* name,
                             const char* archive);
message pictures_of_one_lump(const char* first, const char* second, const char* name);
// A picture that is no lump's file: with --only-existing, or when its stem
// is no name for a new lump.
message not_a_lump_picture(const char* path, const char* archive);
message new_picture_kind(const char* path, const char* archive);

// Pictures brought in.
// `first`: the first in reading order; else one that the passes of an
// interlaced picture came to first.
message transparent_without_option(const char* path, unsigned x, unsigned y, bool first);
// The picture would be width x height pixels. `lump` is the one that does
// not fit even alone, `value` the scale or the rows that would fit it, and
// `from_next` the --from that starts after it, or 0.
message picture_too_large(std::uint32_t width, std::uint32_t height, picture_advice advice,
                          const char* lump, std::uint32_t value, int from_next);

// --dither=PERCENT with a strength that is not one.
message bad_dither_strength(const char* text);
// --dither-lumps with an empty name in its list.
message bad_dither_lumps(const char* text);
// --dither-method, or a method in --dither-lumps, that is not one.
message bad_dither_method(const char* option, const char* text);
// --dither=PERCENT with a method that has no strength.
message strength_without_diffusion(const char* percent, const char* method);
// An option that only a dithered remap takes, given without --dither.
message option_needs_dither(const char* option);
// --free or --fill-from without the option that fills.
message option_needs_fill(const char* option, const char* fill_option);
// insert --fill with --free entries that the archive's art uses.
message free_entries_in_use(const char* entries, const char* archive);
// --fill with no free entry among the targets.
message nothing_to_fill(const char* palette_path);
// A command run without an option it cannot do without: "preview needs --png
// FILE". The command's usage follows it.
message needs_option(const char* command, const char* option);

}  // namespace say
}  // namespace zuk

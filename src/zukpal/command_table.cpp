#include "zukpal/command_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "io/checked_calls.h"
#include "palette/palette_formats.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// The rows name the options by id.
using id = option_id;

constexpr zukpal_command commands[] = {
    {{"import", "SOURCE OUT.mas",
      option_set{id::fill_for, id::free, id::fill_from, id::keep, id::targets, id::distance,
                 id::force}},
     "zukpal import SOURCE OUT.mas [--fill-for ARCHIVE [--free LIST] [--fill-from ART.png]...\n"
     "[--keep LIST] [--targets LIST] [--distance D]] [--force]\n",
     "make a MAS palette file from a {palette kinds} palette, recognised by its content\n",
     import_command},
    {{"export", "SOURCE OUT", option_set{id::force}},
     "zukpal export SOURCE OUT [--force]\n",
     "write the palette of a MAS palette file (exactly 1543 bytes) or of the\n"
     "first MAS lump of an archive, as OUT's ending says: .pal (JASC-PAL),\n"
     ".act, .hex, .png, .mas, or a GIMP palette for .gpl and any other\n",
     export_command},
    {{"palette", "[ARCHIVE]... OUT",
      option_set{id::colours, id::base, id::free, id::art, id::transparent, id::distance,
                 id::force}},
     "zukpal palette [ARCHIVE]... OUT [--colours N] [--base PALETTE [--free LIST]]\n"
     "[--art ART.png]... [--transparent INDEX] [--distance D] [--force]\n",
     "design a palette for the art of every ARCHIVE and --art picture, each colour\n"
     "weighed by its uses, written as OUT's ending says (.gpl, .pal, .act, .hex,\n"
     ".png or .mas)\n",
     palette_command},
    {{"report", "ARCHIVE... NEWPALETTE",
      option_set{id::summary, id::png, id::png_level, id::keep, id::targets, id::map,
                 id::transparent, id::distance, id::fill, id::free, id::fill_from, id::dither,
                 id::dither_method, id::dither_lumps, id::tables, id::width, id::shapes,
                 id::force}},
     "zukpal report ARCHIVE... NEWPALETTE [--summary] [--png FILE] [--png-level L] [--keep LIST]\n"
     "[--targets LIST] [--map LIST=LIST]... [--transparent INDEX] [--distance D]\n"
     "[--fill [--free LIST] [--fill-from ART.png]...] [--dither[=PERCENT]] [--dither-method M]\n"
     "[--dither-lumps NAMES] [--tables translate|rekey[=NAMES]] [--width [NAME=]W]...\n"
     "[--shapes FILE] [--force]\n",
     "show the remap that zukremap would build for ARCHIVE and NEWPALETTE, each\n"
     "colour weighed by the art's use of it; --png also draws it as a picture;\n"
     "of several archives, each one's and their total\n",
     report_command,
     true},
    {{"preview", "ARCHIVE NEWPALETTE",
      option_set{id::png,    id::png_level,   id::lump,   id::width,         id::shapes,
                 id::scale,  id::transparent, id::from,   id::rows,          id::heat,
                 id::keep,   id::targets,     id::map,    id::distance,      id::fill,
                 id::free,   id::fill_from,   id::dither, id::dither_method, id::dither_lumps,
                 id::tables, id::force}},
     "zukpal preview ARCHIVE NEWPALETTE --png FILE [--png-level L] [--lump NAME [--rows N]]\n"
     "[--width [NAME=]W]... [--shapes FILE] [--scale N] [--transparent INDEX]\n"
     "[--from N] [--heat] [--keep LIST] [--targets LIST] [--map LIST=LIST]... [--distance D]\n"
     "[--fill [--free LIST] [--fill-from ART.png]...] [--dither[=PERCENT]] [--dither-method M]\n"
     "[--dither-lumps NAMES] [--tables translate|rekey[=NAMES]] [--force]\n",
     "draw the colour-index lumps of ARCHIVE before and after the remap\n",
     preview_command},
    {{"remap",
      "ARCHIVE NEWPALETTE OUT.zuk",
      option_set{id::keep, id::targets, id::map, id::transparent, id::distance, id::fill, id::free,
                 id::fill_from, id::dither, id::dither_method, id::dither_lumps, id::tables,
                 id::width, id::shapes, id::out_dir, id::force, id::strict},
      {},
      "ARCHIVE... NEWPALETTE"},
     "zukpal remap ARCHIVE NEWPALETTE OUT.zuk [--keep LIST] [--targets LIST] [--map LIST=LIST]...\n"
     "[--transparent INDEX] [--distance D] [--fill [--free LIST] [--fill-from ART.png]...]\n"
     "[--dither[=PERCENT]] [--dither-method M] [--dither-lumps NAMES]\n"
     "[--tables translate|rekey[=NAMES]] [--width [NAME=]W]... [--shapes FILE] [--force]\n"
     "[--strict]\n"
     "zukpal remap --out-dir DIR ARCHIVE... NEWPALETTE [the options above]\n",
     "rewrite ARCHIVE into OUT.zuk as zukremap does, with the options below; with\n"
     "--out-dir, each ARCHIVE into DIR under its own name, every one written\n"
     "whole before the first is put in place\n",
     remap_command},
    {{"extract", "ARCHIVE LUMP OUT.png",
      option_set{id::width, id::shapes, id::all, id::transparent, id::png_level, id::force},
      "ARCHIVE"},
     "zukpal extract ARCHIVE LUMP OUT.png [--width [NAME=]W]... [--shapes FILE]\n"
     "[--transparent INDEX] [--png-level L] [--force]\n"
     "zukpal extract ARCHIVE --all DIR [--width [NAME=]W]... [--shapes FILE]\n"
     "[--transparent INDEX] [--png-level L] [--force]\n",
     "write a colour-index lump as an indexed PNG image on the archive's palette\n",
     extract_command},
    {{"insert", "ARCHIVE LUMP ART.png OUT.zuk",
      option_set{id::dither, id::dither_method, id::transparent, id::keep, id::targets,
                 id::distance, id::fill, id::free, id::fill_from, id::all, id::only_existing,
                 id::force},
      "ARCHIVE OUT.zuk"},
     "zukpal insert ARCHIVE LUMP ART.png OUT.zuk [--dither[=PERCENT]] [--dither-method M]\n"
     "[--transparent INDEX] [--keep LIST]\n"
     "[--targets LIST] [--distance D] [--fill --free LIST [--fill-from ART.png]...]\n"
     "[--force]\n"
     "zukpal insert ARCHIVE --all DIR OUT.zuk [--only-existing] [the options above]\n",
     "map a PNG image onto the archive's palette and write it into LUMP; with\n"
     "--all, every picture of DIR into its lump, as extract --all wrote them\n",
     insert_command},
    {{"list", "ARCHIVE", option_set{}},
     "zukpal list ARCHIVE\n",
     "list the lumps of ARCHIVE with their offsets, sizes and kinds\n",
     list_command,
     true},
};

// Each line of `lines` after `first` (the first line's own lead) and
// `indent` (every other's).
void add_lines(std::string& out, std::string_view lines, std::string_view first,
               std::string_view indent) {
    std::string_view lead = first;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        out.append(lead).append(lines.substr(0, end)).push_back('\n');
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        lead = indent;
    }
}

// The synopsis's lines, the first after `lead`, each form's own lines
// indented under its first operand.
void add_synopsis(std::string& out, const zukpal_command& command, std::string_view lead) {
    const std::string indent(std::string("usage: zukpal ").size() + command.form.name.size() + 1,
                             ' ');
    std::string_view lines = command.synopsis;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        out.append(line.starts_with("zukpal ") ? lead : std::string_view(indent))
            .append(line)
            .push_back('\n');
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        lead = "       ";
    }
}

void add_option(std::string& out, const option_row& option) {
    constexpr std::size_t label_width = 14;
    const std::string label = option_label(option);
    std::string first(2, ' ');
    first.append(label);
    first.append(label_width - std::min(label_width, label.size()) + 2, ' ');
    add_lines(out, option.help, first, std::string(2 + label_width + 2, ' '));
}

// The summary's lines. "{palette kinds}" stands for every kind import reads,
// and the summary that names them is wrapped to the usage text's width.
std::string summary_lines(const zukpal_command& command) {
    constexpr std::string_view kinds = "{palette kinds}";
    std::string text(command.summary);
    const std::size_t at = text.find(kinds);
    if (at == std::string::npos) return text;
    text.replace(at, kinds.size(), usage_names());
    constexpr std::size_t width = 75;
    std::string wrapped;
    std::size_t line_start = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const std::size_t line = wrapped.size() - line_start;
        if (line > 0 && line + 1 + word.size() > width) {
            wrapped += '\n';
            line_start = wrapped.size();
        } else if (line > 0) {
            wrapped += ' ';
        }
        wrapped += word;
    }
    return wrapped + '\n';
}

bool takes(const zukpal_command& command, const option_row& option) {
    return !option.short_name.empty() || command.form.options.has(option.id);
}

constexpr auto names = [] {
    std::array<std::string_view, std::size(commands)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = commands[i].form.name;
    return out;
}();

}  // namespace

std::string summary_text(const zukpal_command& command) { return summary_lines(command); }

std::span<const zukpal_command> zukpal_commands() { return commands; }
std::span<const std::string_view> command_names() { return names; }

const zukpal_command* find_command(std::string_view name) {
    for (const zukpal_command& command : commands) {
        if (command.form.name == name) return &command;
    }
    return nullptr;
}

std::string command_list_text() {
    std::string out;
    for (const zukpal_command& command : commands) {
        std::string first(2, ' ');
        first.append(command.form.name);
        first.resize(11, ' ');
        add_lines(out, summary_lines(command), first, std::string(11, ' '));
    }
    return out;
}

std::string usage_text() {
    std::string out;
    std::string_view lead = "usage: ";
    for (const zukpal_command& command : commands) {
        add_synopsis(out, command, lead);
        lead = "       ";
    }
    out += '\n';
    out += command_list_text();
    out +=
        "\n  NEWPALETTE is any palette that import reads. Every command also takes -q or -v.\n"
        "  - stands for standard input or output. zukpal --completion bash|zsh|fish prints\n"
        "  a completion script.\n";
    for (const option_row& option : option_rows()) add_option(out, option);
    return out;
}

std::string synopsis_text(const zukpal_command& command) {
    std::string out;
    add_synopsis(out, command, "usage: ");
    return out;
}

std::string command_help_text(const zukpal_command& command) {
    std::string out = synopsis_text(command);
    out += '\n';
    add_lines(out, summary_lines(command), "  ", "  ");
    out += '\n';
    for (const option_row& option : option_rows()) {
        if (takes(command, option)) add_option(out, option);
    }
    return out;
}

void say_zukpal_usage() { write_text(console(), usage_text().c_str()); }

void say_command_list() {
    write_text(console(),
               ("commands:\n" + command_list_text() +
                "zukpal --help shows every command's options; zukpal COMMAND --help one's\n")
                   .c_str());
}

int say_usage_fault(const parse_result& parsed, const command_form* form) {
    const char* word = parsed.word.c_str();
    const char* nearest = parsed.nearest.c_str();
    switch (parsed.fault) {
        case parse_fault::none:
            return exit_success;
        case parse_fault::no_command:
            say_zukpal_usage();
            return exit_usage;
        case parse_fault::unknown_command:
            write_message(say::unknown_command(word, nearest));
            say_command_list();
            return exit_usage;
        case parse_fault::unknown_option:
            write_message(say::unknown_option(word, nearest));
            break;
        case parse_fault::option_not_taken:
            write_message(say::option_not_taken(form->name.data(), word));
            break;
        case parse_fault::missing_value:
            write_message(say::missing_value(word, nearest));
            break;
        case parse_fault::value_not_taken:
            write_message(say::value_not_taken(word));
            break;
        case parse_fault::repeated_option:
            write_message(say::repeated_option(word));
            break;
        case parse_fault::missing_operand:
            write_message(say::missing_operand(form->name.data(), word));
            break;
        case parse_fault::extra_operands: {
            std::string operands;
            for (const std::string_view name : operand_names(*form, command_line{}))
                operands.append(operands.empty() ? "" : " ").append(name);
            write_message(say::extra_operands(parsed.extra, form->name.data(), operands.c_str(),
                                              parsed.value_apart.c_str()));
            break;
        }
        case parse_fault::quiet_and_verbose:
            write_message(say::quiet_and_verbose());
            break;
    }
    say_command_usage(form->name);
    return exit_usage;
}

void say_command_usage(std::string_view name) {
    if (const zukpal_command* command = find_command(name))
        write_text(console(), synopsis_text(*command).c_str());
}

}  // namespace zuk

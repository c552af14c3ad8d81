#include "zukpal/command_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "palette/palette_formats.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

// The rows name the options by id.
using id = option_id;
using part = synopsis_part;
using shown = synopsis_part::shown;
constexpr bool line_after = true;

// Each command's options, in its synopsis's order.
constexpr part import_options[] = {
    {id::fill_for, shown::nesting, false,
     "[--fill-for ARCHIVE [--free LIST] [--fill-from ART.png]...\n"
     "[--keep LIST] [--targets LIST] [--distance D]]"},
    {id::free, shown::nested},
    {id::fill_from, shown::nested},
    {id::keep, shown::nested},
    {id::targets, shown::nested},
    {id::distance, shown::nested},
    {id::force},
};
constexpr part export_options[] = {{id::force}};
constexpr part palette_options[] = {
    {id::colours},
    {id::base, shown::nesting, line_after, "[--base PALETTE [--free LIST]]"},
    {id::free, shown::nested},
    {id::art},
    {id::transparent},
    {id::distance},
    {id::force},
};
constexpr std::string_view fill_nesting = "[--fill [--free LIST] [--fill-from ART.png]...]";
constexpr part report_options[] = {
    {id::summary},
    {id::png},
    {id::png_level},
    {id::keep, shown::optional, line_after},
    {id::targets},
    {id::map},
    {id::transparent},
    {id::distance, shown::optional, line_after},
    {id::fill, shown::nesting, false, fill_nesting},
    {id::free, shown::nested},
    {id::fill_from, shown::nested},
    {id::dither},
    {id::dither_method, shown::optional, line_after},
    {id::dither_lumps},
    {id::tables},
    {id::width, shown::optional, line_after},
    {id::shapes},
    {id::force},
};
constexpr part preview_options[] = {
    {id::png, shown::required},
    {id::png_level},
    {id::lump, shown::nesting, line_after, "[--lump NAME [--rows N]]"},
    {id::rows, shown::nested},
    {id::width},
    {id::shapes},
    {id::scale},
    {id::transparent, shown::optional, line_after},
    {id::from},
    {id::heat},
    {id::keep},
    {id::targets},
    {id::map},
    {id::distance, shown::optional, line_after},
    {id::fill, shown::nesting, false, fill_nesting},
    {id::free, shown::nested},
    {id::fill_from, shown::nested},
    {id::dither},
    {id::dither_method, shown::optional, line_after},
    {id::dither_lumps},
    {id::tables},
    {id::force},
};
constexpr part remap_options[] = {
    {id::keep},
    {id::targets},
    {id::map, shown::optional, line_after},
    {id::transparent},
    {id::distance},
    {id::fill, shown::nesting, line_after, fill_nesting},
    {id::free, shown::nested},
    {id::fill_from, shown::nested},
    {id::dither},
    {id::dither_method},
    {id::dither_lumps, shown::optional, line_after},
    {id::tables},
    {id::width},
    {id::shapes},
    {id::force, shown::optional, line_after},
    {id::strict},
    {id::out_dir, shown::second_form},
};
constexpr part extract_options[] = {
    {id::width},       {id::shapes, shown::optional, line_after},
    {id::transparent}, {id::png_level},
    {id::force},       {id::all, shown::second_form, false, {}, 1, true},
};
constexpr part insert_options[] = {
    {id::dither},
    {id::dither_method, shown::optional, line_after},
    {id::transparent},
    {id::keep, shown::optional, line_after},
    {id::targets},
    {id::distance},
    {id::fill, shown::nesting, line_after, "[--fill --free LIST [--fill-from ART.png]...]"},
    {id::free, shown::nested},
    {id::fill_from, shown::nested},
    {id::force},
    {id::all, shown::second_form, false, {}, 1},
    {id::only_existing, shown::second_only},
};

// The options a command takes: every one its synopsis names.
template <std::size_t count>
constexpr option_set options_of(const part (&parts)[count]) {
    option_set options;
    for (const part& option : parts) options.add(option.id);
    return options;
}

constexpr zukpal_command commands[] = {
    {{"import", "SOURCE OUT.mas", options_of(import_options)},
     import_options,
     "make a MAS palette file from a {palette kinds} palette, recognised by its content\n",
     import_command},
    {{"export", "SOURCE OUT", options_of(export_options)},
     export_options,
     "write the palette of a MAS palette file (exactly 1543 bytes) or of the\n"
     "first MAS lump of an archive, as OUT's ending says: .pal (JASC-PAL),\n"
     ".act, .hex, .png, .mas, or a GIMP palette for .gpl and any other\n",
     export_command},
    {{"palette", "[ARCHIVE]... OUT", options_of(palette_options)},
     palette_options,
     "design a palette for the art of every ARCHIVE and --art picture, each colour\n"
     "weighed by its uses, written as OUT's ending says (.gpl, .pal, .act, .hex,\n"
     ".png or .mas)\n",
     palette_command},
    {{"report", "ARCHIVE... NEWPALETTE", options_of(report_options)},
     report_options,
     "show the remap that zukremap would build for ARCHIVE and NEWPALETTE, each\n"
     "colour weighed by the art's use of it; --png also draws it as a picture;\n"
     "of several archives, each one's and their total\n",
     report_command,
     true},
    {{"preview", "ARCHIVE NEWPALETTE", options_of(preview_options)},
     preview_options,
     "draw the colour-index lumps of ARCHIVE before and after the remap\n",
     preview_command},
    {{"remap",
      "ARCHIVE NEWPALETTE OUT.zuk",
      options_of(remap_options),
      {},
      "ARCHIVE... NEWPALETTE"},
     remap_options,
     "rewrite ARCHIVE into OUT.zuk as zukremap does, with the options below; with\n"
     "--out-dir, each ARCHIVE into DIR under its own name, every one written\n"
     "whole before the first is put in place\n",
     remap_command},
    {{"extract", "ARCHIVE LUMP OUT.png", options_of(extract_options), "ARCHIVE"},
     extract_options,
     "write a colour-index lump as an indexed PNG image on the archive's palette\n",
     extract_command},
    {{"insert", "ARCHIVE LUMP ART.png OUT.zuk", options_of(insert_options), "ARCHIVE OUT.zuk"},
     insert_options,
     "map a PNG image onto the archive's palette and write it into LUMP; with\n"
     "--all, every picture of DIR into its lump, as extract --all wrote them\n",
     insert_command},
    {{"list", "ARCHIVE", option_set{}},
     {},
     "list the lumps of ARCHIVE with their offsets, sizes and kinds\n",
     list_command,
     true},
};

// An option as a synopsis shows it: "--png FILE", "--tables translate|rekey[=NAMES]".
std::string shown_option(const option_row& row) {
    if (row.synopsis_values.empty()) return option_label(row);
    return std::string(row.name) + " " + std::string(row.synopsis_values);
}

// The first form's options, each after the one before it and a space or,
// after the last of a line, a new line.
void add_first_form_options(std::string& out, const zukpal_command& command) {
    for (const part& option : command.synopsis) {
        const option_row& row = row_of(option.id);
        switch (option.as) {
            case shown::optional:
                out.append(" [").append(shown_option(row)).append("]");
                if (row.texts != nullptr) out.append("...");
                break;
            case shown::required:
                out.append(" ").append(shown_option(row));
                break;
            case shown::nesting:
                out.append(" ").append(option.nesting);
                break;
            case shown::nested:
            case shown::second_form:
            case shown::second_only:
                continue;
        }
        if (option.line_after) out += '\n';
    }
    // Each line but the first starts without the space before its first option.
    for (std::size_t at = out.find("\n "); at != std::string::npos; at = out.find("\n ", at))
        out.erase(at + 1, 1);
    if (!out.ends_with('\n')) out += '\n';
}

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
    const std::string synopsis = synopsis_lines(command);
    std::string_view lines = synopsis;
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

std::string synopsis_lines(const zukpal_command& command) {
    std::string out = "zukpal ";
    out.append(command.form.name);
    if (!command.form.operands.empty()) out.append(" ").append(command.form.operands);
    std::string options;
    add_first_form_options(options, command);
    out += options;
    for (const part& form : command.synopsis) {
        if (form.as != shown::second_form) continue;
        const option_row& row = row_of(form.id);
        command_line with_it;
        (with_it.*row.text) = std::string();
        std::string line = "zukpal ";
        line.append(command.form.name);
        std::size_t operand = 0;
        for (const std::string_view name : operand_names(command.form, with_it)) {
            if (operand++ == form.operands_before) line.append(" ").append(shown_option(row));
            line.append(" ").append(name);
        }
        if (operand <= form.operands_before) line.append(" ").append(shown_option(row));
        for (const part& option : command.synopsis) {
            if (option.as == shown::second_only)
                line.append(" [").append(shown_option(row_of(option.id))).append("]");
        }
        out += line + (form.options_again ? options : " [the options above]\n");
    }
    return out;
}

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

void say_zukpal_usage() { write_message(message(message_kind::fault).add_text(usage_text())); }

void say_command_list() {
    write_message(
        message(message_kind::fault)
            .add_text(
                "commands:\n" + command_list_text() +
                "zukpal --help shows every command's options; zukpal COMMAND --help one's\n"));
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
        write_message(message(message_kind::fault).add_text(synopsis_text(*command)));
}

}  // namespace zuk

#include "zukpal/command_table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "console/console.h"
#include "palette/palette_formats.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

constexpr zukpal_command commands[] = {
    {{"import", 2, " --fill-for --free --fill-from --keep --targets --distance --force "},
     "zukpal import SOURCE OUT.mas [--fill-for ARCHIVE [--free LIST] [--fill-from ART.png]...\n"
     "[--keep LIST] [--targets LIST] [--distance D]] [--force]\n",
     "make a MAS palette file from a {palette kinds} palette, recognised by its content\n",
     import_command},
    {{"export", 2, " --force "},
     "zukpal export SOURCE OUT.gpl [--force]\n",
     "write a GIMP palette from a MAS palette file (exactly 1543 bytes) or\n"
     "from the first MAS lump of an archive\n",
     export_command},
    {{"report", 2,
      " --summary --png --png-level --keep --targets --transparent --distance --fill --free "
      "--fill-from --dither --dither-method --dither-lumps --width --shapes --force "},
     "zukpal report ARCHIVE NEWPALETTE [--summary] [--png FILE] [--png-level L] [--keep LIST]\n"
     "[--targets LIST] [--transparent INDEX] [--distance D] [--fill [--free LIST]\n"
     "[--fill-from ART.png]...] [--dither[=PERCENT]] [--dither-method M]\n"
     "[--dither-lumps NAMES] [--width [NAME=]W]... [--shapes FILE] [--force]\n",
     "show the remap that zukremap would build for ARCHIVE and NEWPALETTE, each\n"
     "colour weighed by the art's use of it; --png also draws it as a picture\n",
     report_command,
     true},
    {{"preview", 2,
      " --png --png-level --lump --width --shapes --scale --transparent --from --rows --heat "
      "--keep --targets --distance --fill --free --fill-from --dither --dither-method "
      "--dither-lumps "
      "--force "},
     "zukpal preview ARCHIVE NEWPALETTE --png FILE [--png-level L] [--lump NAME [--rows N]]\n"
     "[--width [NAME=]W]... [--shapes FILE] [--scale N] [--transparent INDEX]\n"
     "[--from N] [--heat] [--keep LIST] [--targets LIST] [--distance D] [--fill [--free LIST]\n"
     "[--fill-from ART.png]...] [--dither[=PERCENT]] [--dither-method M] [--dither-lumps NAMES]\n"
     "[--force]\n",
     "draw the colour-index lumps of ARCHIVE before and after the remap\n",
     preview_command},
    {{"remap", 3,
      " --keep --targets --transparent --distance --fill --free --fill-from --dither "
      "--dither-method --dither-lumps --width --shapes --force "},
     "zukpal remap ARCHIVE NEWPALETTE OUT.zuk [--keep LIST] [--targets LIST] [--transparent "
     "INDEX]\n"
     "[--distance D] [--fill [--free LIST] [--fill-from ART.png]...]\n"
     "[--dither[=PERCENT]] [--dither-method M] [--dither-lumps NAMES] [--width [NAME=]W]...\n"
     "[--shapes FILE] [--force]\n",
     "rewrite ARCHIVE into OUT.zuk as zukremap does, with the options below\n",
     remap_command},
    {{"extract", 3, " --width --shapes --all --transparent --png-level --force ", 1},
     "zukpal extract ARCHIVE LUMP OUT.png [--width [NAME=]W]... [--shapes FILE]\n"
     "[--transparent INDEX] [--png-level L] [--force]\n"
     "zukpal extract ARCHIVE --all DIR [--width [NAME=]W]... [--shapes FILE]\n"
     "[--transparent INDEX] [--png-level L] [--force]\n",
     "write a colour-index lump as an indexed PNG image on the archive's palette\n",
     extract_command},
    {{"insert", 4,
      " --dither --dither-method --transparent --keep --targets --distance --fill --free "
      "--fill-from --force "},
     "zukpal insert ARCHIVE LUMP ART.png OUT.zuk [--dither[=PERCENT]] [--dither-method M]\n"
     "[--transparent INDEX] [--keep LIST]\n"
     "[--targets LIST] [--distance D] [--fill --free LIST [--fill-from ART.png]...]\n"
     "[--force]\n",
     "map a PNG image onto the archive's palette and write it into LUMP\n",
     insert_command},
    {{"list", 1, " "},
     "zukpal list ARCHIVE\n",
     "list the lumps of ARCHIVE with their offsets, sizes and kinds\n",
     list_command,
     true},
};

// In the order the usage text shows them. -q and -v, which every command
// takes, are named without "--".
constexpr option_help options[] = {
    {"-q", "-q, --quiet", "print nothing but errors\n"},
    {"-v", "-v, --verbose", "also print the lines of the walks over the archive, as remap does\n"},
    {"--summary", "--summary", "report: print the summary alone, without the table\n"},
    {"--keep", "--keep LIST",
     "write these old indices unchanged (LIST: 0,247 or 224-255 or 0-191,255);\n"
     "insert: say when pixels inside the art land on them\n"},
    {"--targets", "--targets LIST",
     "choose the new colours among these entries of the palette only\n"},
    {"--distance", "--distance D",
     "choose the nearest colour by D: weighted (the default, as zukremap), oklab or ciede2000\n"},
    {"--lump", "--lump NAME", "draw only this lump, named as list shows it\n"},
    {"--width", "--width W",
     "draw or extract the lumps W pixels wide, in place of the guessed width;\n"},
    {"--width", "--width NAME=W", "that lump only (repeatable), before --shapes and --width W\n"},
    {"--shapes", "--shapes FILE", "the widths of lumps, one 'NAME WIDTH' a line ('#' comments)\n"},
    {"--scale", "--scale N",
     "pixels a colour index, 1 to 16 (default: the widest lump 128 wide, at most 8)\n"},
    {"--transparent", "--transparent INDEX",
     "an old index written as it was, which no other colour becomes\n"
     "(preview draws it as a grey checkerboard); insert: the pixels whose\n"
     "alpha is below 128; extract: made transparent in the PNG file\n"},
    {"--from", "--from N",
     "draw the lumps from the Nth colour-index lump on (as many as fit, 64 at most)\n"},
    {"--rows", "--rows N", "with --lump: draw up to N rows, past the limit of 512 rows\n"},
    {"--heat", "--heat", "preview: a third picture of each lump, each pixel shaded by its dE00\n"},
    {"--all", "--all DIR", "extract every colour-index lump into DIR, a PNG file each\n"},
    {"--dither", "--dither[=PERCENT]",
     "spread each pixel's colour error over the pixels after it, that\n"
     "share of it (remap, report, preview: 75 by default, each MXS and TIL\n"
     "lump at its width; insert: 100)\n"},
    {"--dither-method", "--dither-method M",
     "dither by M (implies --dither): diffusion (the default), search (the\n"
     "arrangement the eye sees nearest the art) or ordered (a pattern by place,\n"
     "for frames and tiles that must not shimmer)\n"},
    {"--dither-lumps", "--dither-lumps NAMES",
     "dither only these lumps (HERO.MXS,SKY.TIL), NAME=M by its own method;\n"
     "a shapes file's 'NAME WIDTH nodither' leaves one out, 'ordered' orders it\n"},
    {"--fill", "--fill",
     "give the new palette's free entries colours chosen for the archive's art\n"},
    {"--free", "--free LIST",
     "the free entries (default: the padding past the palette file's colours)\n"},
    {"--fill-from", "--fill-from ART.png",
     "the fill also weighs this picture's pixels (repeatable)\n"},
    {"--fill-for", "--fill-for ARCHIVE",
     "import: write the palette filled for this archive's art\n"},
    {"--png-level", "--png-level L",
     "zlib's level for the PNG files written, 0 (none) to 9 (smallest; default 4)\n"},
    {"--force", "--force",
     "write over an existing file that is not of the kind written;\n"
     "extract: over any file already there\n"},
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

void add_option(std::string& out, const option_help& option) {
    constexpr std::size_t label_width = 14;
    std::string first(2, ' ');
    first.append(option.label);
    first.append(label_width - std::min(label_width, option.label.size()) + 2, ' ');
    add_lines(out, option.help, first, std::string(2 + label_width + 2, ' '));
}

// The summary's lines. "{palette kinds}" stands for every kind import reads,
// and the summary that names them is wrapped to the usage text's width.
std::string summary_of(const zukpal_command& command) {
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

bool takes(const zukpal_command& command, const option_help& option) {
    std::string word(1, ' ');
    word.append(option.name).push_back(' ');
    return !option.name.starts_with("--") || command.form.options.find(word) != std::string::npos;
}

}  // namespace

std::span<const zukpal_command> zukpal_commands() { return commands; }
std::span<const option_help> zukpal_options() { return options; }

const zukpal_command* find_command(std::string_view name) {
    for (const zukpal_command& command : commands) {
        if (command.form.name == name) return &command;
    }
    return nullptr;
}

std::string usage_text() {
    std::string out;
    std::string_view lead = "usage: ";
    for (const zukpal_command& command : commands) {
        add_synopsis(out, command, lead);
        lead = "       ";
    }
    out += '\n';
    for (const zukpal_command& command : commands) {
        std::string first(2, ' ');
        first.append(command.form.name);
        first.resize(11, ' ');
        add_lines(out, summary_of(command), first, std::string(11, ' '));
    }
    out += "\n  NEWPALETTE is any palette that import reads. Every command also takes -q or -v.\n";
    for (const option_help& option : options) add_option(out, option);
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
    add_lines(out, summary_of(command), "  ", "  ");
    out += '\n';
    for (const option_help& option : options) {
        if (takes(command, option)) add_option(out, option);
    }
    return out;
}

void say_zukpal_usage() { std::fputs(usage_text().c_str(), console()); }

void say_command_usage(std::string_view name) {
    if (const zukpal_command* command = find_command(name))
        std::fputs(synopsis_text(*command).c_str(), console());
}

}  // namespace zuk

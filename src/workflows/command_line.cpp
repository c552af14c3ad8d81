#include "workflows/command_line.h"

#include <string_view>

#include "workflows/nearest_word.h"

namespace zuk {
namespace {

using line = command_line;
using id = option_id;
using value = option_value;
using kind = value_kind;

// In the order of option_id, which is the usage text's.
constexpr option_row option_table[] = {
    {id::quiet, "--quiet", "-q", value::none, "", kind::none, &line::quiet, nullptr, nullptr,
     "print nothing but errors\n"},
    {id::verbose, "--verbose", "-v", value::none, "", kind::none, &line::verbose, nullptr, nullptr,
     "also print the lines of the walks over the archive, as remap does\n"},
    {id::help, "--help", "-h", value::none, "", kind::none, &line::help, nullptr, nullptr,
     "print this help\n"},
    {id::summary, "--summary", "", value::none, "", kind::none, &line::summary, nullptr, nullptr,
     "report: print the summary alone, without the table\n"},
    {id::keep, "--keep", "", value::required, "LIST", kind::text, nullptr, &line::keep, nullptr,
     "write these old indices unchanged (LIST: 0,247 or 224-255 or 0-191,255);\n"
     "insert: say when pixels inside the art land on them\n"},
    {id::targets, "--targets", "", value::required, "LIST", kind::text, nullptr, &line::targets,
     nullptr, "choose the new colours among these entries of the palette only\n"},
    {id::map, "--map", "", value::required, "LIST=LIST", kind::text, nullptr, nullptr, &line::maps,
     "send these old indices to these new entries, in order (112-127=176-191,\n"
     "37=12; repeatable); they need not be targets, and --dither keeps them\n"},
    {id::distance, "--distance", "", value::required, "D", kind::distance, nullptr, &line::distance,
     nullptr,
     "choose the nearest colour by D: weighted (the default, as zukremap), oklab or ciede2000\n"},
    {id::lump, "--lump", "", value::required, "NAME", kind::text, nullptr, &line::lump, nullptr,
     "draw only this lump, named as list shows it\n"},
    {id::width, "--width", "", value::required, "[NAME=]W", kind::text, nullptr, nullptr,
     &line::widths,
     "draw or extract the lumps W pixels wide, in place of the guessed width;\n"
     "NAME=W: that lump only (repeatable), before --shapes and --width W\n"},
    {id::shapes, "--shapes", "", value::required, "FILE", kind::file, nullptr, &line::shapes,
     nullptr, "the widths of lumps, one 'NAME WIDTH' a line ('#' comments)\n"},
    {id::scale, "--scale", "", value::required, "N", kind::text, nullptr, &line::scale, nullptr,
     "pixels a colour index, 1 to 16 (default: the widest lump 128 wide, at most 8)\n"},
    {id::transparent, "--transparent", "", value::required, "INDEX", kind::text, nullptr,
     &line::transparent, nullptr,
     "an old index written as it was, which no other colour becomes\n"
     "(preview draws it as a grey checkerboard); insert: the pixels whose\n"
     "alpha is below 128; extract: made transparent in the PNG file;\n"
     "palette: left out of the art\n"},
    {id::from, "--from", "", value::required, "N", kind::text, nullptr, &line::from, nullptr,
     "draw the lumps from the Nth colour-index lump on (as many as fit, 64 at most)\n"},
    {id::rows, "--rows", "", value::required, "N", kind::text, nullptr, &line::rows, nullptr,
     "with --lump: draw up to N rows, past the limit of 512 rows\n"},
    {id::heat, "--heat", "", value::none, "", kind::none, &line::heat, nullptr, nullptr,
     "preview: a third picture of each lump, each pixel shaded by its dE00\n"},
    {id::all, "--all", "", value::required, "DIR", kind::folder, nullptr, &line::all, nullptr,
     "extract every colour-index lump into DIR, a PNG file each, and\n"
     "DIR/shapes.txt; insert: put every PNG file of DIR back, as its lump or new\n"},
    {id::only_existing, "--only-existing", "", value::none, "", kind::none, &line::only_existing,
     nullptr, nullptr,
     "insert --all: refuse a picture that is no lump's file, rather than add it\n"},
    {id::out_dir, "--out-dir", "", value::required, "DIR", kind::folder, nullptr, &line::out_dir,
     nullptr, "remap: write each archive given into DIR, under its own name\n"},
    {id::dither, "--dither", "", value::optional, "PERCENT", kind::text, &line::dither,
     &line::dither_percent, nullptr,
     "spread each pixel's colour error over the pixels after it, that\n"
     "share of it (remap, report, preview: 75 by default, each MXS and TIL\n"
     "lump at its width; insert: 100)\n"},
    {id::dither_method, "--dither-method", "", value::required, "M", kind::text, nullptr,
     &line::dither_method, nullptr,
     "dither by M (implies --dither): diffusion (the default), search (the\n"
     "arrangement the eye sees nearest the art) or ordered (a pattern by place,\n"
     "for frames and tiles that must not shimmer)\n"},
    {id::dither_lumps, "--dither-lumps", "", value::required, "NAMES", kind::text, nullptr,
     &line::dither_lumps, nullptr,
     "dither only these lumps (HERO.MXS,SKY.TIL), NAME=M by its own method;\n"
     "a shapes file's 'NAME WIDTH nodither' leaves one out, 'ordered' orders it\n"},
    {id::tables, "--tables", "", value::required, "T", kind::text, nullptr, &line::tables, nullptr,
     "the PAL lumps of whole rows of 256, shade tables: translate their values\n"
     "(the default, as zukremap), or rekey them too, so that row position j means\n"
     "new colour j (rekey=NAMES: those lumps only)\n",
     "translate|rekey[=NAMES]"},
    {id::fill, "--fill", "", value::none, "", kind::none, &line::fill, nullptr, nullptr,
     "give the new palette's free entries colours chosen for the archive's art\n"},
    {id::free, "--free", "", value::required, "LIST", kind::text, nullptr, &line::free, nullptr,
     "the free entries (default: the padding past the palette file's colours,\n"
     "and the entries that repeat an earlier one)\n"},
    {id::fill_from, "--fill-from", "", value::required, "ART.png", kind::png_file, nullptr, nullptr,
     &line::fill_from, "the fill also weighs this picture's pixels (repeatable)\n"},
    {id::fill_for, "--fill-for", "", value::required, "ARCHIVE", kind::archive, nullptr,
     &line::fill_for, nullptr, "import: write the palette filled for this archive's art\n"},
    {id::colours, "--colours", "", value::required, "N", kind::text, nullptr, &line::colours,
     nullptr,
     "palette: the entries the art may use, 2 to 256, the base's kept ones\n"
     "included (default 256); the rest is padding\n"},
    {id::base, "--base", "", value::required, "PALETTE", kind::file, nullptr, &line::base, nullptr,
     "palette: keep this palette's entries but --free's; of one of more than\n"
     "--colours colours, pick those that serve the art best\n"},
    {id::art, "--art", "", value::required, "ART.png", kind::png_file, nullptr, nullptr, &line::art,
     "palette: design for this picture's pixels too (repeatable)\n"},
    {id::png, "--png", "", value::required, "FILE", kind::png_file, nullptr, &line::png, nullptr,
     "draw the report or the preview into this PNG file ('-': standard output)\n"},
    {id::png_level, "--png-level", "", value::required, "L", kind::png_level, nullptr,
     &line::png_level, nullptr,
     "zlib's level for the PNG files written, 0 (none) to 9 (smallest; default 4)\n"},
    {id::force, "--force", "", value::none, "", kind::none, &line::force, nullptr, nullptr,
     "write over an existing file that is not of the kind written;\n"
     "extract: over any file already there\n"},
    {id::strict, "--strict", "", value::none, "", kind::none, &line::strict, nullptr, nullptr,
     "refuse an archive with a lump whose size field reads below 0, which\n"
     "zukremap takes as empty\n"},
};

// The options that every command takes.
bool every_command_takes(option_id option) {
    return option == id::quiet || option == id::verbose || option == id::help;
}

bool takes(const command_form& form, option_id option) {
    return every_command_takes(option) || form.options.has(option);
}

// The row spelt `word`, long or short, or null.
const option_row* row_spelt(std::string_view word) {
    for (const option_row& row : option_table) {
        if (word == row.name || (!row.short_name.empty() && word == row.short_name)) return &row;
    }
    return nullptr;
}

// A word spelt as one of zukpal's options, with its value or without.
bool is_option(std::string_view word) {
    if (word.starts_with("--")) word = word.substr(0, word.find('='));
    return row_spelt(word) != nullptr;
}

// The option meant by an unknown word, among those the command takes.
std::string nearest_option(std::string_view word, const command_form& form) {
    std::vector<std::string_view> names;
    for (const option_row& row : option_table) {
        if (takes(form, row.id)) names.push_back(row.name);
    }
    return std::string(nearest_word(word, names));
}

// Sets the option's member; false when it is set already and is no list.
bool set_option(const option_row& row, command_line& to, std::optional<std::string> given) {
    if (row.texts != nullptr) {
        (to.*row.texts).push_back(std::move(*given));
        return true;
    }
    // A flag given twice is no harm; a value given twice is.
    if (row.flag != nullptr) to.*row.flag = true;
    if (row.text != nullptr && given) {
        if ((to.*row.text).has_value()) return false;
        to.*row.text = std::move(given);
    }
    return true;
}

}  // namespace

std::span<const option_row> option_rows() { return option_table; }

const option_row& row_of(option_id option) {
    return option_table[static_cast<std::size_t>(option)];
}

std::string option_label(const option_row& row) {
    std::string label;
    if (!row.short_name.empty()) label.append(row.short_name).append(", ");
    label.append(row.name);
    switch (row.value) {
        case value::none:
            break;
        case value::required:
            label.append(" ").append(row.label);
            break;
        case value::optional:
            label.append("[=").append(row.label).append("]");
            break;
    }
    return label;
}

std::vector<std::string> option_words(const command_line& line, option_set options) {
    std::vector<std::string> words;
    for (const option_row& row : option_table) {
        if (!options.has(row.id)) continue;
        const std::string name(row.name);
        if (row.texts != nullptr) {
            for (const std::string& given : line.*row.texts)
                words.insert(words.end(), {name, given});
        } else if (row.value == value::optional) {
            if (line.*row.flag)
                words.push_back((line.*row.text) ? name + "=" + *(line.*row.text) : name);
        } else if (row.text != nullptr) {
            if ((line.*row.text).has_value()) words.insert(words.end(), {name, *(line.*row.text)});
        } else if (line.*row.flag) {
            words.push_back(name);
        }
    }
    return words;
}

std::vector<std::string_view> operand_names(const command_form& form, const command_line& line) {
    std::string_view names = form.operands;
    if (line.all && !form.operands_with_all.empty()) names = form.operands_with_all;
    if (line.out_dir && !form.operands_with_out_dir.empty()) names = form.operands_with_out_dir;
    std::vector<std::string_view> out;
    while (!names.empty()) {
        const std::size_t end = names.find(' ');
        out.push_back(names.substr(0, end));
        names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
    }
    return out;
}

const command_form* find_form(std::span<const command_form> forms, std::string_view name) {
    for (const command_form& form : forms) {
        if (form.name == name) return &form;
    }
    return nullptr;
}

parse_result parse_command_line(int argc, char** argv, const command_form* form,
                                std::span<const std::string_view> commands, command_line& line) {
    parse_result result;
    const auto fault = [&](parse_fault what, std::string_view word, std::string nearest = {}) {
        if (result.fault == parse_fault::none) {
            result.fault = what;
            result.word = word;
            result.nearest = std::move(nearest);
        }
    };
    if (argc < 2) {
        fault(parse_fault::no_command, "");
        return result;
    }
    line.command = argv[1];
    if (form == nullptr) {
        fault(parse_fault::unknown_command, line.command,
              std::string(nearest_word(line.command, commands)));
        return result;
    }
    bool options_ended = false;
    // An option with an optional value, right before the word now read.
    std::string_view optional_before;
    std::vector<std::string_view> optional_before_operand;
    for (int i = 2; i < argc; ++i) {
        const std::string_view word = argv[i];
        const std::string_view just_before = optional_before;
        optional_before = {};
        if (options_ended || word == "-" || !word.starts_with("-")) {
            line.operands.emplace_back(word);
            optional_before_operand.push_back(just_before);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        const std::string_view spelling = word.substr(0, equals);
        const option_row* row = row_spelt(spelling);
        if (row == nullptr) {
            fault(parse_fault::unknown_option, spelling, nearest_option(spelling, *form));
            continue;
        }
        if (!takes(*form, row->id)) {
            fault(parse_fault::option_not_taken, row->name);
            continue;
        }
        std::optional<std::string> given;
        if (equals != std::string_view::npos) {
            if (row->value == value::none) {
                fault(parse_fault::value_not_taken, row->name);
                continue;
            }
            given = std::string(word.substr(equals + 1));
        } else if (row->value == value::required) {
            // A value that is an option of zukpal's is no value: the value was left out.
            if (i + 1 == argc || is_option(argv[i + 1])) {
                fault(parse_fault::missing_value, row->name, std::string(row->label));
                continue;
            }
            given = argv[++i];
        }
        if (row->value == value::optional && !given) optional_before = row->name;
        if (!set_option(*row, line, std::move(given)))
            fault(parse_fault::repeated_option, row->name);
        // --force only lets an output be replaced: it asks nothing else of a command.
        if (!every_command_takes(row->id) && row->id != id::force) line.options_given = true;
    }
    if (line.help) {
        result = {};
        return result;
    }
    if (line.quiet && line.verbose) fault(parse_fault::quiet_and_verbose, "-q");
    const std::vector<std::string_view> wanted = operand_names(*form, line);
    std::vector<std::string_view> required;
    bool variadic = false;
    for (const std::string_view name : wanted) {
        variadic = variadic || name.ends_with("...");
        if (!name.starts_with('[')) required.push_back(name);
    }
    if (line.operands.size() < required.size()) {
        // The operands go to the names after a variadic one first.
        const std::size_t given = line.operands.size();
        const std::size_t missing = variadic && given > 0 ? required.size() - 1 : given;
        fault(parse_fault::missing_operand, required[missing]);
    } else if (!variadic && line.operands.size() > wanted.size() &&
               result.fault == parse_fault::none) {
        result.fault = parse_fault::extra_operands;
        result.extra.assign(line.operands.begin() + static_cast<std::ptrdiff_t>(wanted.size()),
                            line.operands.end());
        result.value_apart = optional_before_operand[wanted.size()];
    }
    return result;
}

}  // namespace zuk

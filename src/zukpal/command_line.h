// zukpal's command line: a command, its operands, and the options it takes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {

struct command_line {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> png;             // --png FILE
    std::optional<std::string> lump;            // --lump NAME
    std::vector<std::string> widths;            // --width W or --width NAME=W, repeatable
    std::optional<std::string> shapes;          // --shapes FILE
    std::optional<std::string> scale;           // --scale N
    std::optional<std::string> transparent;     // --transparent INDEX
    std::optional<std::string> from;            // --from N
    std::optional<std::string> rows;            // --rows N
    std::optional<std::string> keep;            // --keep LIST
    std::optional<std::string> targets;         // --targets LIST
    std::optional<std::string> distance;        // --distance weighted|oklab|ciede2000
    std::optional<std::string> all;             // --all DIR
    std::optional<std::string> png_level;       // --png-level 0-9
    bool dither = false;                        // --dither or --dither=PERCENT
    std::optional<std::string> dither_percent;  // the PERCENT of --dither=PERCENT
    std::optional<std::string> dither_lumps;    // --dither-lumps NAME[=METHOD],...
    std::optional<std::string> dither_method;   // --dither-method search|diffusion|ordered
    bool fill = false;                          // --fill
    std::optional<std::string> free;            // --free LIST
    std::vector<std::string> fill_from;         // --fill-from ART.png, repeatable
    std::optional<std::string> fill_for;        // --fill-for ARCHIVE
    bool heat = false;                          // --heat
    bool force = false;                         // --force
    bool summary = false;                       // --summary
    bool verbose = false;                       // -v, --verbose: the walk's lines too
    bool quiet = false;                         // -q, --quiet: nothing but errors
};

enum class parse_result { ok, usage, unknown_command };

// A command, how many operands it takes, and the options it allows.
struct command_form {
    std::string_view name;
    std::size_t operands;
    std::string_view options;           // each option's name between spaces
    std::size_t operands_with_all = 0;  // in place of `operands` when --all is given
};

// Reads argv[1...]: the command first, then operands and options in any
// order, as `form` (argv[1]'s, null when there is none) takes them.
// unknown_command without a form; usage without a command, for an option
// the command does not take, an option without its value, the wrong number
// of operands, or both -q and -v.
parse_result parse_command_line(int argc, char** argv, const command_form* form,
                                command_line& line);
// The form of the command named so among `forms`, or null.
const command_form* find_form(std::span<const command_form> forms, std::string_view name);

}  // namespace zuk

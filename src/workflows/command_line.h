// zukpal's command line: a command, its operands, and the options it takes.
//
// Each option is one row: its id, its spellings, whether it takes a value
// and the value's label, what the value is (for completion), its help and
// the member of command_line it sets. A command lists the ids it takes; the
// parser, the usage's lines of options, the completion scripts and the
// page's forms are made from the rows, so that an option is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
    std::vector<std::string> maps;              // --map LIST=LIST, repeatable
    std::optional<std::string> tables;          // --tables translate|rekey[=NAMES]
    std::optional<std::string> out_dir;         // --out-dir DIR
    bool only_existing = false;                 // --only-existing
    std::optional<std::string> colours;         // --colours N
    std::optional<std::string> base;            // --base PALETTE
    std::vector<std::string> art;               // --art ART.png, repeatable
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
    bool strict = false;                        // --strict
    bool summary = false;                       // --summary
    bool verbose = false;                       // -v, --verbose: the walk's lines too
    bool quiet = false;                         // -q, --quiet: nothing but errors
    bool help = false;                          // -h, --help: the command's help
    bool options_given = false;                 // any option but -q, -v, -h and --force
};

// Every option of zukpal, in the order the usage text shows them.
enum class option_id : std::uint8_t {
    quiet,
    verbose,
    help,
    summary,
    keep,
    targets,
    map,
    distance,
    lump,
    width,
    shapes,
    scale,
    transparent,
    from,
    rows,
    heat,
    all,
    only_existing,
    out_dir,
    dither,
    dither_method,
    dither_lumps,
    tables,
    fill,
    free,
    fill_from,
    fill_for,
    colours,
    base,
    art,
    png,
    png_level,
    force,
    strict,
};

// Whether an option takes a value. An optional one takes it only in the
// same word (--dither=75), so that the word after it stays an operand.
enum class option_value { none, required, optional };

// What a value is, for the completion scripts.
enum class value_kind { none, file, png_file, folder, archive, distance, png_level, text };

struct option_row {
    option_id id;
    std::string_view name;        // "--png"
    std::string_view short_name;  // "-q", or empty
    option_value value;
    std::string_view label;  // the value's label: "FILE", "PERCENT"
    value_kind kind;
    // The member the option sets: a flag, a value, or a repeatable value.
    bool command_line::*flag;
    std::optional<std::string> command_line::*text;
    std::vector<std::string> command_line::*texts;
    std::string_view help;  // one line or more, as the usage text shows it
    // The values a synopsis spells out in place of the label
    // ("translate|rekey[=NAMES]" for --tables T), or empty.
    std::string_view synopsis_values = {};
};

std::span<const option_row> option_rows();
const option_row& row_of(option_id id);
// The option as the usage shows it: "--png FILE", "-q, --quiet", "--dither[=PERCENT]".
std::string option_label(const option_row& row);

// The options a command takes, by id.
class option_set {
  public:
    constexpr option_set() = default;
    constexpr option_set(std::initializer_list<option_id> ids) {
        for (const option_id id : ids) add(id);
    }
    constexpr void add(option_id id) { bits_ |= std::uint64_t{1} << static_cast<unsigned>(id); }
    constexpr bool has(option_id id) const { return (bits_ >> static_cast<unsigned>(id) & 1) != 0; }

  private:
    std::uint64_t bits_ = 0;
};

// A command, its operands and the options it allows. -q, -v and -h go with
// every command.
struct command_form {
    std::string_view name;
    // Their names between spaces: "ARCHIVE NEWPALETTE OUT.zuk". A name that
    // ends in "..." takes one operand or more, "[ARCHIVE]..." none or more;
    // the operands after them go to the names after them.
    std::string_view operands;
    option_set options;
    std::string_view operands_with_all = {};      // in place of `operands` when --all is given
    std::string_view operands_with_out_dir = {};  // and when --out-dir is given
};

// The options of `options` that `line` holds, spelt again as words of a
// command line, in the usage text's order: "--width", "16", "--dither=50".
std::vector<std::string> option_words(const command_line& line, option_set options);

// The names of the operands the form takes, as the options given choose them.
std::vector<std::string_view> operand_names(const command_form& form, const command_line& line);

// What is wrong with a command line, the first thing in its order.
enum class parse_fault {
    none,
    no_command,
    unknown_command,    // `word`; `nearest` the command meant, or empty
    unknown_option,     // `word`; `nearest` the command's option meant, or empty
    option_not_taken,   // `word` is another command's option
    missing_value,      // `word` needs its value, labelled `nearest`
    value_not_taken,    // `word` was given a value (--force=yes)
    repeated_option,    // `word` given twice
    missing_operand,    // `word` is the first operand not given
    extra_operands,     // `extra` are the operands past the form's
    quiet_and_verbose,  // both -q and -v
};

struct parse_result {
    parse_fault fault = parse_fault::none;
    std::string word;
    std::string nearest;
    std::vector<std::string> extra;
    // The option with an optional value given right before the first extra
    // operand (--dither 75), which takes a value only as --dither=75.
    std::string value_apart;
};

// Reads argv[1...]: the command first, then operands and options in any
// order, as `form` (argv[1]'s, null when there is none) takes them; after
// `--` every word is an operand. `--opt value` and `--opt=value` are one;
// `commands` are the names an unknown command is matched against.
parse_result parse_command_line(int argc, char** argv, const command_form* form,
                                std::span<const std::string_view> commands, command_line& line);
// The form of the command named so among `forms`, or null.
const command_form* find_form(std::span<const command_form> forms, std::string_view name);

}  // namespace zuk

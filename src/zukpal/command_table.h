// zukpal's commands, one row each: the name, the operands and options the
// command line takes, the synopsis and summary of the usage text, and the
// function that runs it. The dispatch, the usage text, each command's
// --help and the fuzzer's choice of command all come from this table; a new
// command is its own file and one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "workflows/command_line.h"

namespace zuk {

// A piece of a command's synopsis, which is made from the pieces, the
// operands and the options' rows: an option shown as its row says
// ("[--png FILE]", "[--map LIST=LIST]..."), or as one of these.
struct synopsis_part {
    enum class shown : std::uint8_t {
        optional,     // "[--png FILE]"
        required,     // "--png FILE"
        nesting,      // written as `nesting` says, with options inside it
        nested,       // shown inside a nesting before it
        second_form,  // opens a second form: "zukpal NAME ... --all DIR ..."
        second_only,  // an option of the second form alone
    };
    option_id id;
    shown as = shown::optional;
    bool line_after = false;  // the synopsis goes on on a new line after it
    // nesting: the option with the options it nests, "[--fill [--free LIST]]".
    std::string_view nesting = {};
    // second_form: how many of its operands come before the option.
    std::size_t operands_before = 0;
    // second_form: the first form's options again, not "[the options above]".
    bool options_again = false;
};

struct zukpal_command {
    command_form form;
    // Its options, in the synopsis's order: the options it takes, and its
    // forms, one "zukpal NAME ..." line each.
    std::span<const synopsis_part> synopsis;
    // One line or more; import's names the palette kinds as "{palette kinds}".
    std::string_view summary;
    int (*run)(const command_line& line);
    // For report and list the console is the product: lines it could not
    // take are a failure.
    bool console_is_the_product = false;
};

std::span<const zukpal_command> zukpal_commands();
// The commands' names, in the table's order.
std::span<const std::string_view> command_names();
// The row of the command named so, or null.
const zukpal_command* find_command(std::string_view name);

// zukpal's usage text: every command's synopsis, the summaries, the options.
std::string usage_text();
// A command's summary as the usage shows it, the palette kinds named.
std::string summary_text(const zukpal_command& command);
// Each command's name and summary, a line or more each.
std::string command_list_text();
// A command's forms, one "zukpal NAME ..." line each; a line that does not
// start with "zukpal " goes on with the form above it.
std::string synopsis_lines(const zukpal_command& command);
// One command's synopsis, as "usage: zukpal preview ...".
std::string synopsis_text(const zukpal_command& command);
// One command's --help: its synopsis, its summary and the options it takes.
std::string command_help_text(const zukpal_command& command);

// The usage text on the console.
void say_zukpal_usage();
// The list of commands on the console, for a command line that names none.
void say_command_list();
// Says what is wrong with the command line, then the usage of the command
// of `form` (null: none, such as one of the page's) or, when no command is
// known, the list of commands. The status of a usage error.
int say_usage_fault(const parse_result& parsed, const command_form* form);
// One command's synopsis on the console.
void say_command_usage(std::string_view name);

}  // namespace zuk

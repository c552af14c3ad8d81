#include "zukpal/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tool_runs.h"

namespace zuk {
namespace {

using testing::run_zukpal;

// One form of a command as a synopsis shows it: the command, its operands
// up to the first optional part, and every option it names.
struct synopsis_form {
    std::string command;
    // The table's operands are lowered on the way in, the man page's are taken as they stand, so
    // that page has to write them in lower case to match.
    std::vector<std::string> operands;  // lower case
    std::set<std::string> options;
};

// Takes the name alone: "[--force]" gives "--force", and "-q" gives nothing since two hyphens are
// needed. The regex is a named object because the iterators keep a pointer to it.
std::set<std::string> options_named(const std::string& text) {
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), option);
         at != std::sregex_iterator(); ++at) {
        options.insert(at->str());
    }
    return options;
}

std::string lower(std::string word) {
    // The inner cast matters: std::tolower is undefined for a negative char other than EOF.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// The table's forms: a synopsis line "zukpal NAME ..." opens one.
std::vector<synopsis_form> table_forms() {
    std::vector<synopsis_form> forms;
    for (const zukpal_command& command : zukpal_commands()) {
        std::istringstream lines{synopsis_lines(command)};
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("zukpal ")) {
                forms.push_back({std::string(command.form.name), {}, {}});
                std::istringstream words(line.substr(7 + command.form.name.size()));
                // Operands up to the first option; "[ARCHIVE]..." is one too.
                for (std::string word;
                     words >> word && (word[0] != '[' || word.ends_with("]...")) && word[0] != '-';)
                    forms.back().operands.push_back(lower(word));
            }
            for (const std::string& option : options_named(line))
                forms.back().options.insert(option);
        }
    }
    return forms;
}

// The man page's forms: each ".B zukpal NAME" up to the next ".br".
std::vector<synopsis_form> man_forms() {
    std::ifstream page(std::string(ZUK_SOURCE_DIR) + "/man/zukpal.1.in");
    std::vector<synopsis_form> forms;
    bool in_synopsis = false, in_form = false, in_operands = false;
    const std::regex font("\\\\f[RBIP]");
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH")) in_synopsis = line == ".SH SYNOPSIS";
        if (!in_synopsis) continue;
        line = std::regex_replace(line, font, "");
        std::erase(line, '\\');  // "\\-" is a hyphen
        if (line.starts_with(".B zukpal")) {
            // "zukpal --help" and "zukpal COMMAND --help" are no command's form.
            in_form = in_operands =
                line.starts_with(".B zukpal ") && !line.starts_with(".B zukpal -");
            if (in_form) forms.push_back({line.substr(10), {}, {}});
            continue;
        }
        if (!in_form) continue;
        if (line == ".br") {
            in_form = in_operands = false;
            continue;
        }
        if (line.starts_with(".RB")) in_operands = false;
        if (in_operands) {
            std::istringstream words(line.substr(line.find(' ') + 1));
            for (std::string word; in_operands && words >> word;) {
                in_operands = word[0] != '-';
                if (in_operands) forms.back().operands.push_back(word);
            }
        }
        for (const std::string& option : options_named(line)) forms.back().options.insert(option);
    }
    return forms;
}

TEST(CommandTable, TheManPagesSynopsisIsTheTables) {
    const std::vector<synopsis_form> table = table_forms();
    const std::vector<synopsis_form> man = man_forms();
    // Fatal, because the loop indexes man with the table's size.
    ASSERT_EQ(man.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(man[i].command, table[i].command) << "form " << i;
        EXPECT_EQ(man[i].operands, table[i].operands) << table[i].command;
        EXPECT_EQ(man[i].options, table[i].options) << table[i].command;
    }
}

// What a command's synopsis names is what its command line takes: its
// operands, and the options of its row, each with its line in the usage.
TEST(CommandTable, EachSynopsisNamesTheOperandsAndOptionsItsCommandTakes) {
    std::set<std::string> first_forms;
    for (const synopsis_form& form : table_forms()) {
        if (!first_forms.insert(form.command).second) continue;
        const zukpal_command& command = *find_command(form.command);
        std::vector<std::string> operands;
        for (const std::string_view name : operand_names(command.form, command_line{}))
            operands.push_back(lower(std::string(name)));
        EXPECT_EQ(form.operands, operands) << form.command;
    }
    for (const zukpal_command& command : zukpal_commands()) {
        std::set<std::string> taken;
        for (const option_row& row : option_rows()) {
            if (command.form.options.has(row.id)) taken.insert(std::string(row.name));
        }
        EXPECT_EQ(options_named(synopsis_lines(command)), taken) << command.form.name;
    }
}

TEST(CommandTable, EachCommandsHelpIsItsSynopsisSummaryAndOptions) {
    const std::string every_command =
        "  -q, --quiet     print nothing but errors\n"
        "  -v, --verbose   also print the lines of the walks over the archive, as remap does\n"
        "  -h, --help      print this help\n";
    const auto list = run_zukpal({"list", "--help"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.console,
              "usage: zukpal list ARCHIVE\n"
              "\n"
              "  list the lumps of ARCHIVE with their offsets, sizes and kinds\n"
              "\n" +
                  every_command);
    const auto exported = run_zukpal({"export", "-h"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.console,
              "usage: zukpal export SOURCE OUT [--force]\n"
              "\n"
              "  write the palette of a MAS palette file (exactly 1543 bytes) or of the\n"
              "  first MAS lump of an archive, as OUT's ending says: .pal (JASC-PAL),\n"
              "  .act, .hex, .png, .mas, or a GIMP palette for .gpl and any other\n"
              "\n" +
                  every_command +
                  "  --force         write over an existing file that is not of the kind written;\n"
                  "                  extract: over any file already there\n");
    // The usage's lines for the options the command takes, in the usage's order.
    const auto report = run_zukpal({"report", "--help"});
    EXPECT_EQ(report.status, 0);
    std::string opening = synopsis_text(*find_command("report"));
    opening.append("\n  show the remap");
    EXPECT_TRUE(report.console.starts_with(opening)) << report.console;
    EXPECT_NE(report.console.find("\n  --summary       report: print the summary alone"),
              std::string::npos);
    EXPECT_EQ(report.console.find("--heat"), std::string::npos) << report.console;
    // --help among other words is a call for help all the same, and `--` ends the options.
    const auto mixed = run_zukpal({"list", "game.zuk", "--help"});
    EXPECT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.console, list.console);
    const auto operand = run_zukpal({"list", "--", "--help"});
    EXPECT_EQ(operand.status, 1);
    EXPECT_TRUE(operand.console.starts_with("ERROR: couldn't open input file --help"))
        << operand.console;
}

}  // namespace
}  // namespace zuk

namespace zuk {
namespace {

// The completion scripts in completion/ are what zukpal --completion
// writes, so that a build for another system installs them as they are.
TEST(Completion, TheScriptsShippedAreTheOnesZukpalWrites) {
    for (const auto& [shell, file] : {std::pair<const char*, const char*>{"bash", "zukpal.bash"},
                                      {"zsh", "_zukpal"},
                                      {"fish", "zukpal.fish"}}) {
        const auto run = run_zukpal({"--completion", shell});
        EXPECT_EQ(run.status, 0) << shell;
        std::ifstream shipped(std::string(ZUK_SOURCE_DIR) + "/completion/" + file,
                              std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(shipped)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(run.console, text) << file << ": write it with zukpal --completion " << shell;
    }
    const auto unknown = run_zukpal({"--completion", "tcsh"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.console, "ERROR: --completion: 'tcsh' is not bash, zsh or fish\n");
}

}  // namespace
}  // namespace zuk

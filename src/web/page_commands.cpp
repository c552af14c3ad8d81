#include "web/page_commands.h"

#include <string_view>

#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "web/page_answers.h"
#include "zukpal/command_table.h"
#include "zukpal/zukpal.h"

namespace zuk {
namespace {

// The options of report, of preview and of both, as zukpal takes them.
constexpr command_form page_forms[] = {
    {"page-report", 3,
     " --keep --targets --transparent --distance --fill --free --fill-from "
     "--dither --dither-method --dither-lumps --width --shapes "},
    {"page-report-again", 4,
     " --keep --targets --transparent --distance --fill --free --fill-from "
     "--dither --dither-method --dither-lumps --width --shapes "},
    {"page-lumps", 3, " --from --width --shapes --transparent "},
    {"page-lump", 4,
     " --lump --rows --width --shapes --transparent --keep --targets --distance "
     "--fill --free --fill-from --dither --dither-method --dither-lumps "},
    {"page-art", 3, " --lump --rows --width --shapes --transparent "},
};

}  // namespace

int run_page(int argc, char** argv) {
    if (argc < 2 || !std::string_view(argv[1]).starts_with("page-")) return run_zukpal(argc, argv);
    command_line line;
    switch (parse_command_line(argc, argv, find_form(page_forms, argv[1]), line)) {
        case parse_result::ok:
            break;
        case parse_result::unknown_command:
            say::unknown_command(argv[1]);
            return exit_failure;
        case parse_result::usage:
            say_zukpal_usage();
            return exit_failure;
    }
    if (line.command.starts_with("page-report")) return page_report(line);
    if (line.command == "page-lumps") return page_lumps(line);
    return page_lump(line, line.command == "page-lump");
}

}  // namespace zuk

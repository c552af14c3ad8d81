#include "zukpal/zukpal.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "zukpal/command_line.h"
#include "zukpal/commands.h"

namespace zuk {
namespace {

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

// For report and list the console is the product: lines it could not take
// are a failure, said on standard error.
int console_delivered(int status) {
    std::FILE* out = console();
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return status;
    say::cannot_write_standard_output();
    return exit_failure;
}

int run_command(const command_line& line) {
    if (line.command == "import") return import_command(line);
    if (line.command == "export") return export_command(line);
    if (line.command == "report") return console_delivered(report_command(line));
    if (line.command == "preview") return preview_command(line);
    if (line.command == "remap") return remap_command(line);
    if (line.command == "extract") return extract_command(line);
    if (line.command == "insert") return insert_command(line);
    return console_delivered(list_command(line));
}

}  // namespace

int run_zukpal(int argc, char** argv) {
    if (argc == 2 && (is(argv[1], "--help") || is(argv[1], "-h"))) {
        say::zukpal_usage();
        return exit_success;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        say::version("zukpal");
        return exit_success;
    }
    command_line line;
    switch (parse_command_line(argc, argv, line)) {
        case parse_result::ok:
            break;
        case parse_result::unknown_command:
            say::unknown_command(argv[1]);
            say::zukpal_usage();
            return exit_failure;
        case parse_result::usage:
            say::zukpal_usage();
            return exit_failure;
    }
    set_console_quiet(line.quiet);
    const int status = run_command(line);
    set_console_quiet(false);
    return status;
}

}  // namespace zuk

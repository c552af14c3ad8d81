#include "zukpal/zukpal.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "io/process_setup.h"
#include "workflows/command_line.h"
#include "zukpal/command_table.h"
#include "zukpal/completion.h"

namespace zuk {
namespace {

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }
bool is_help(const char* argument) { return is(argument, "--help") || is(argument, "-h"); }

// For report and list the console is the product: lines it could not take
// are a failure, said on standard error; but a reader that went away
// (`| head`) took what it wanted, and the command ends as it would have.
int console_delivered(int status) {
    const int error = data_console_failure();
    if (error == 0 || reader_went_away(error)) return status;
    write_message(say::cannot_write_standard_output(error));
    return exit_failed;
}

int run_zukpal_command(int argc, char** argv) {
    if (argc == 2 && is_help(argv[1])) {
        write_message(message(message_kind::answer).add_text(usage_text()));
        return exit_success;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        write_message(say::version("zukpal"));
        return exit_success;
    }
    if (argc == 3 && is(argv[1], "--completion")) {
        const std::optional<std::string> script = completion_script(argv[2]);
        if (!script) {
            write_message(say::unknown_shell(argv[2]));
            return exit_usage;
        }
        write_message(message(message_kind::answer).add_text(*script));
        return exit_success;
    }
    const zukpal_command* command = argc < 2 ? nullptr : find_command(argv[1]);
    command_line line;
    const parse_result parsed = parse_command_line(
        argc, argv, command == nullptr ? nullptr : &command->form, command_names(), line);
    if (parsed.fault != parse_fault::none)
        return say_usage_fault(parsed, command == nullptr ? nullptr : &command->form);
    if (line.help) {
        write_message(message(message_kind::answer).add_text(command_help_text(*command)));
        return exit_success;
    }
    set_console_quiet(line.quiet);
    const int status = command->console_is_the_product ? console_delivered(command->run(line))
                                                       : command->run(line);
    set_console_quiet(false);
    return status;
}

// zukpal's data on standard output, the rest on standard error, and a
// backslash before an x shown as \x5c on a terminal, while it runs.
class zukpal_console {
  public:
    zukpal_console() {
        set_console_streams(console_streams::data_apart);
        set_backslash_x_escaped(true);
    }
    ~zukpal_console() {
        set_backslash_x_escaped(false);
        set_console_streams(console_streams::one);
    }
    zukpal_console(const zukpal_console&) = delete;
    zukpal_console& operator=(const zukpal_console&) = delete;
};

}  // namespace

int run_zukpal(int argc, char** argv) {
    const zukpal_console console_of_zukpal;
    return run_zukpal_command(argc, argv);
}

}  // namespace zuk

/*
 * Passes the converted arguments to a tool in the form of argv.
 */
#include "io/process_setup.h"

namespace zuk {

int run_on_command_line(int argc, char** argv, int (*tool)(int, char**)) {
    std::vector<std::string> arguments = command_line_arguments(argc, argv);
    std::vector<char*> words;
    // The pointers reach into `arguments`, which must outlive the call.
    for (std::string& argument : arguments) words.push_back(argument.data());
    words.push_back(nullptr);
    return tool(static_cast<int>(arguments.size()), words.data());
}

}  // namespace zuk

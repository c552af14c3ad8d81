#include "io/process_setup.h"

#include <windows.h>

#include <cerrno>
// shellapi.h after windows.h, whose declarations it takes.
#include <shellapi.h>

#include "io/file_name.h"

namespace zuk {

// Windows hands a process no numbered descriptors to take over, and raises
// no signal for a closed pipe or a file-size limit: a failed write is a
// failed write. The console takes the tools' lines as UTF-8, as they are
// written.
void prepare_process() { SetConsoleOutputCP(CP_UTF8); }

bool reader_went_away(int error) { return error == EPIPE || error == EINVAL; }

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(name_of(std::filesystem::path(wide[i])));
    LocalFree(wide);
    return arguments;
}

}  // namespace zuk

#include "shell.h"

#include <sys/wait.h>

#include <cstdlib>

#include "scratch.h"

namespace zuk::testing {

int shell_status(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string file_text(const std::string& path) {
    const bytes text = read_file(path);
    return std::string(text.begin(), text.end());
}

}  // namespace zuk::testing

#include "shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "scratch_dir.h"

namespace zuk::testing {

int shell_status(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int shell_in(const scratch_dir& dir, const std::string& variables, const std::string& line,
             const std::string& errors) {
    std::string root = dir.path("");
    root.pop_back();  // the slash
    const std::string command = variables + " D='" + root + "' bash -c '" + line + "' >" +
                                dir.path("console.txt") + " 2>" +
                                (errors.empty() ? "&1" : dir.path(errors));
    return shell_status(command);
}

std::string file_text(const std::string& path) {
    const bytes text = read_file(path);
    return std::string(text.begin(), text.end());
}

int signal_when_temporary(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, int signal_number, bool ignored,
                          std::size_t& temporaries) {
    int console_pipe[2];
    if (pipe(console_pipe) != 0) return -1;
    std::vector<char*> words;
    std::vector<std::string> copies = arguments;
    for (std::string& word : copies) words.push_back(word.data());
    words.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(console_pipe[1], STDOUT_FILENO);
        dup2(console_pipe[1], STDERR_FILENO);
        close(console_pipe[0]);
        close(console_pipe[1]);
        if (ignored) signal(signal_number, SIG_IGN);
        execv(program.c_str(), words.data());
        _exit(127);
    }
    close(console_pipe[1]);
    // Waits for the temporary file: no time is measured, the loop only gives
    // up after a minute so that a fault cannot hang the tests.
    for (int tries = 0; names_in(folder, true).empty() && tries < 6000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    temporaries = names_in(folder, true).size();
    kill(child, signal_number);
    // A signal the tool takes ends it while its console is still held up,
    // so that it cannot go on to commit meanwhile: only then is the pipe
    // drained. One it ignores lets the run go on to its end, reading its
    // console as it does. As above, only a fault makes the wait give up.
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; !ignored && ended == 0 && tries < 6000; ++tries) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char drained[4096];
    while (read(console_pipe[0], drained, sizeof drained) > 0) {
    }
    if (ended != child) waitpid(child, &status, 0);
    close(console_pipe[0]);
    return status;
}

}  // namespace zuk::testing

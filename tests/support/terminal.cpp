#include "terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "console/console.h"
#include "tool_runs.h"

namespace zuk::testing {

terminal_run run_on_terminal(bool zukremap, const std::vector<std::string>& arguments,
                             const std::string& standard_output, const std::string& program,
                             const std::string& diagnostics) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
    termios mode;
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);  // line ends as written
    tcsetattr(slave, TCSANOW, &mode);
    std::FILE* terminal = fdopen(slave, "w");
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_error = dup(STDERR_FILENO);
    const int saved_output = dup(STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    if (!standard_output.empty()) {
        const int file = open(standard_output.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (file == -1) std::abort();
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    // Read as it comes, so that a long console never fills the terminal's buffer.
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        // Once the terminal's side is closed, a read past what it holds fails.
        for (ssize_t got; (got = read(master, chunk, sizeof chunk)) > 0;) {
            received.append(chunk, static_cast<std::size_t>(got));
        }
    });
    std::FILE* diagnostics_file = nullptr;
    if (diagnostics.empty()) {
        set_console(terminal);
    } else {
        diagnostics_file = std::fopen(diagnostics.c_str(), "a");
        if (diagnostics_file == nullptr) std::abort();
        set_console_apart(terminal, diagnostics_file);
    }
    const int status = run_named_on_console(
        zukremap, program.empty() ? (zukremap ? "zukremap" : "zukpal") : program, arguments);
    set_console(nullptr);
    if (diagnostics_file != nullptr) std::fclose(diagnostics_file);
    std::fflush(stderr);
    dup2(saved_error, STDERR_FILENO);
    dup2(saved_output, STDOUT_FILENO);
    close(saved_error);
    close(saved_output);
    std::fclose(terminal);
    reader.join();
    close(master);
    return {status, received};
}

}  // namespace zuk::testing

// Runs of zukremap and zukpal in the test's own process, with their console
// captured.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace zuk::testing {

// ": REASON", the system's words for `error` as zukpal ends the message
// of a call that failed so.
std::string because(int error);
// What opening a folder as a file fails with: POSIX opens it and fails its
// first read (EISDIR); Windows will not open it (EACCES).
#ifdef _WIN32
inline constexpr int folder_error = EACCES;
#else
inline constexpr int folder_error = EISDIR;
#endif

// Collects what the tools print while it lives.
class console_capture {
  public:
    console_capture();
    ~console_capture();
    console_capture(const console_capture&) = delete;
    console_capture& operator=(const console_capture&) = delete;

    std::string text();

  private:
    std::FILE* stream_;
};

struct run_result {
    int status;
    std::string console;
};

// A run whose data lines (standard output's) and other lines (standard
// error's) were captured apart.
struct streams_run {
    int status;
    std::string output;
    std::string errors;
};
streams_run run_zukpal_apart(const std::vector<std::string>& arguments);

// Runs a tool's function in this process, with `name` as argument 0.
run_result run_tool(int (*tool)(int, char**), const char* name,
                    const std::vector<std::string>& arguments);
// Runs zukremap or zukpal in this process, with its name as argument 0.
run_result run_zukremap(const std::vector<std::string>& arguments);
run_result run_zukpal(const std::vector<std::string>& arguments);
// Runs a command line of the page's module (a command of the page's, or of
// zukpal's) in this process, as the module does.
run_result run_page_module(const std::vector<std::string>& arguments);
// Runs zukremap or zukpal under `name` as argument 0, printing to the
// console as it is set; returns the status.
int run_named_on_console(bool zukremap, const std::string& name,
                         const std::vector<std::string>& arguments);

}  // namespace zuk::testing

// Temporary files for the tests, and a run of zukremap with its console captured.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/status.h"
#include "archive_builder.h"
#include "io/block_pass.h"
#include "io/input_file.h"

namespace zuk::testing {

// A fresh directory, removed with everything in it at the end of the test.
// Every PNG file that the tools write in it, whatever a test does with it,
// is checked by pngcheck (where the system has it) after each run of a tool
// in this process and at the end: a file it faults fails the test. Files
// the test wrote itself, such as damaged ones, and files that do not begin
// with the PNG signature, are left alone.
class scratch_dir {
  public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    // The path of a file in the directory, as a string for the command line.
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const bytes& data) const;

    // Runs pngcheck on the PNG files that are new or changed since it last looked.
    void check_pngs() const;

  private:
    std::filesystem::path root_;
    mutable std::map<std::string, bytes>
        seen_;  // by path: what the test wrote, or what was checked
};

// check_pngs() of every scratch directory there is now.
void check_every_png();
// pngcheck on these files, where the system has it: a fault fails the test.
void check_with_pngcheck(const std::vector<std::string>& files);

bytes read_file(const std::string& path);

bool file_exists(const std::string& path);

// The names in a folder, in order; with `hidden`, only those that begin
// with a dot: the temporary files an output leaves if it fails to clean up.
std::vector<std::string> names_in(const std::string& folder, bool hidden = false);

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

// Runs a tool's function in this process, with `name` as argument 0.
run_result run_tool(int (*tool)(int, char**), const char* name,
                    const std::vector<std::string>& arguments);
// Runs zukremap or zukpal in this process, with its name as argument 0.
run_result run_zukremap(const std::vector<std::string>& arguments);
run_result run_zukpal(const std::vector<std::string>& arguments);
// The same, printing to the console as it is set; returns the status.
int run_zukremap_on_console(const std::vector<std::string>& arguments);
int run_zukpal_on_console(const std::vector<std::string>& arguments);
// The same under another name as argument 0.
int run_named_on_console(bool zukremap, const std::string& name,
                         const std::vector<std::string>& arguments);

}  // namespace zuk::testing

namespace zuk::testing {

using file_ptr = file_handle;

// An anonymous temporary file holding `data`, positioned at its start.
file_ptr memory_input(const bytes& data);
// An anonymous temporary file to write to, and what it holds afterwards.
file_ptr memory_output();
// A stream whose every write fails: a file open only for reading.
file_ptr unwritable_stream(const scratch_dir& dir);
bytes contents(std::FILE* file);

}  // namespace zuk::testing

namespace zuk::testing {

// Every way a pass can move its blocks.
inline constexpr pass_threads every_pass_threads[] = {
    pass_threads::none, pass_threads::write_behind, pass_threads::read_ahead_and_write_behind,
    pass_threads::write_behind_on_two_processors,
    pass_threads::read_ahead_and_write_behind_on_three_processors};

struct pass_run {
    status result;
    std::string console;
    bytes output;   // what the pass wrote, finished
    bool finished;  // what finish() said
};

// Runs `work` on a pass over `input` that writes an output, capturing the
// console; once with each way of moving the blocks, checking that all of
// them give the same run, which it returns.
pass_run run_pass(const bytes& input, const std::function<status(block_pass&)>& work);

// The same, once, with these threads.
pass_run run_pass_with(pass_threads threads, const bytes& input,
                       const std::function<status(block_pass&)>& work);

}  // namespace zuk::testing

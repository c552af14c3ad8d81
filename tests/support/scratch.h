// Temporary files for the tests, and a run of zukremap with its console captured.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive_builder.h"
#include "io/input_file.h"
#include "io/status.h"

namespace zuk::testing {

// A fresh directory, removed with everything in it at the end of the test.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    // The path of a file in the directory, as a string for the command line.
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const bytes& data) const;

private:
    std::filesystem::path root_;
};

bytes read_file(const std::string& path);
bool file_exists(const std::string& path);

// Collects what the tools print while it lives.
class console_capture {
public:
    console_capture();
    ~console_capture();
    console_capture(const console_capture&) = delete;
    console_capture& operator=(const console_capture&) = delete;

    std::string text();

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

struct run_result {
    int status;
    std::string console;
};

// Runs zukremap or zukpal in this process, with its name as argument 0.
run_result run_zukremap(const std::vector<std::string>& arguments);
run_result run_zukpal(const std::vector<std::string>& arguments);

}  // namespace zuk::testing

namespace zuk::testing {

using file_ptr = file_handle;

// An anonymous temporary file holding `data`, positioned at its start.
file_ptr memory_input(const bytes& data);
// An anonymous temporary file to write to, and what it holds afterwards.
file_ptr memory_output();
bytes contents(std::FILE* file);

}  // namespace zuk::testing

namespace zuk {
class byte_reader;
class byte_writer;
}  // namespace zuk

namespace zuk::testing {

struct stream_run {
    status result;
    std::string console;
    bytes output;
};

// Runs `work` from a reader over `input` to a writer, capturing the console.
stream_run run_streams(const bytes& input,
                       const std::function<status(byte_reader&, byte_writer&)>& work);

}  // namespace zuk::testing

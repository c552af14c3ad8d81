// A fresh directory for a test's files, each PNG file the tools write in
// it checked; and reading what a test's files hold.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_fixtures.h"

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

    // Runs pngcheck on the PNG files whose bytes it has not seen under their
    // names: neither checked already nor written by the test.
    void check_pngs() const;

  private:
    std::filesystem::path root_;
    // By path, the hashes of what the test wrote there and of what was checked.
    mutable std::map<std::string, std::set<std::size_t>> seen_;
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

}  // namespace zuk::testing

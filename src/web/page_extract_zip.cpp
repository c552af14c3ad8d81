// page-extract-zip: zukpal extract --all into a folder of the module's own
// memory, that folder as one .zip, then the folder gone, so that the page
// offers every colour-index lump's PNG image as one download.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "console/exit_status.h"
#include "console/faults.h"
#include "io/staged_output.h"
#include "io/whole_file.h"
#include "web/page_answers.h"
#include "web/zip_file.h"

namespace zuk {
namespace {

// A folder of its own for the run, in the system's folder for temporary
// files (in the page's module, a folder of its memory): zip-1, zip-2, ...,
// the first that could be made.
std::filesystem::path scratch_folder(std::error_code& error) {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    for (int n = 1; !error && n < 1000; ++n) {
        const std::filesystem::path folder = temporary / ("zip-" + std::to_string(n));
        if (std::filesystem::create_directory(folder, error)) return folder;
    }
    return {};
}

// The most one file of the folder may hold: a lump's PNG image of 4096 x
// 4096, with room to spare.
constexpr std::size_t largest_file = std::size_t{1} << 30;

// The folder's files, by their paths within it, in name order.
std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(std::filesystem::relative(it->path(), folder, error).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// zukpal extract ARCHIVE --all FOLDER with the page's options for it.
int extract_all(const command_line& line, const std::string& folder, const page_call& call) {
    std::vector<std::string> words = {"zukpal", "extract", line.operands[0], "--all", folder};
    for (std::string& word : option_words(line, call.form.options))
        words.push_back(std::move(word));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return call.zukpal.run(static_cast<int>(words.size()), argv.data());
}

// Every file of the folder into the .zip at `path`; says so when that fails.
bool zip_folder(const std::filesystem::path& folder, const std::string& path) {
    output_place place = look_at_output(path.c_str());
    staged_output out;
    bool written = out.open(place);
    zip_file zip(out.stream());
    std::vector<std::uint8_t> data;
    for (const std::string& name : written ? files_in(folder) : std::vector<std::string>{}) {
        data.clear();
        written = read_whole_file((folder / name).string().c_str(), largest_file, data) ==
                      whole_read::ok &&
                  zip.add(name, data);
        if (!written) break;
    }
    if (written && zip.finish() && out.commit()) return true;
    write_fault(status::write_error, {.output = path.c_str(), .error = out.failure().error});
    return false;
}

}  // namespace

int page_extract_zip(const command_line& line, const page_call& call) {
    std::error_code error;
    const std::filesystem::path scratch = scratch_folder(error);
    if (scratch.empty()) {
        write_fault(status::cannot_open_output_file,
                    {.output = line.operands[1].c_str(), .error = error.value()});
        return exit_failed;
    }
    // The folder is named after the .zip, as the command line shown names it.
    const std::filesystem::path folder = scratch / std::filesystem::path(line.operands[1]).stem();
    int status = extract_all(line, folder.string(), call);
    if (status == exit_success && !zip_folder(folder, line.operands[1])) status = exit_failed;
    std::filesystem::remove_all(scratch, error);
    return status;
}

}  // namespace zuk

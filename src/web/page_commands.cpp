#include "web/page_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "web/page_answers.h"
#include "zukpal/command_table.h"
#include "zukpal/zukpal.h"

namespace zuk {
namespace {

// The options of report, of preview and of both, as zukpal takes them.
constexpr command_form page_forms[] = {
    {"page-report", 3,
     " --keep --targets --transparent --distance --fill --free --fill-from "
     "--dither --dither-lumps --width --shapes "},
    {"page-report-again", 4,
     " --keep --targets --transparent --distance --fill --free --fill-from "
     "--dither --dither-lumps --width --shapes "},
    {"page-index", 3, " "},
    {"page-lumps", 3, " --width --shapes --transparent "},
    {"page-lump", 4,
     " --lump --rows --width --shapes --transparent --keep --targets --distance "
     "--fill --free --fill-from --dither --dither-lumps "},
    {"page-art", 3, " --lump --rows --width --shapes --transparent "},
};

// Takes the page's own --at OFFSETS out of argv, for the commands that read
// lumps at their offsets; zukpal's parser reads the rest. False, with the
// message, when the offsets are not a list of numbers.
bool take_offsets(int& argc, char** argv, std::vector<std::uint64_t>& offsets) {
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) != "--at") continue;
        const std::string_view text = argv[i + 1];
        for (std::size_t from = 0; from <= text.size();) {
            const std::size_t end = std::min(text.find(',', from), text.size());
            std::uint64_t offset = 0;
            const char* first = text.data() + from;
            const char* last = text.data() + end;
            const auto [rest, error] = std::from_chars(first, last, offset);
            if (first == last || error != std::errc() || rest != last) {
                say::bad_offsets(argv[i + 1]);
                return false;
            }
            offsets.push_back(offset);
            from = end + 1;
        }
        std::copy(argv + i + 2, argv + argc + 1, argv + i);
        argc -= 2;
        return true;
    }
    return true;
}

}  // namespace

int run_page(int argc, char** argv) {
    if (argc < 2 || !std::string_view(argv[1]).starts_with("page-")) return run_zukpal(argc, argv);
    std::vector<std::uint64_t> at;
    if (!take_offsets(argc, argv, at)) return exit_failure;
    const std::string_view command = argv[1];
    const bool reads_at =
        command == "page-lumps" || command == "page-lump" || command == "page-art";
    command_line line;
    switch (parse_command_line(argc, argv, find_form(page_forms, argv[1]), line)) {
        case parse_result::ok:
            break;
        case parse_result::unknown_command:
            say::unknown_command(argv[1]);
            return exit_failure;
        case parse_result::usage:
            say_zukpal_usage();
            return exit_failure;
    }
    if ((command == "page-lumps" && at.empty()) || (!at.empty() && !reads_at)) {
        say_zukpal_usage();
        return exit_failure;
    }
    if (line.command.starts_with("page-report")) return page_report(line);
    if (line.command == "page-index") return page_index(line);
    if (line.command == "page-lumps") return page_lumps(line, at);
    return page_lump(line, line.command == "page-lump", at);
}

}  // namespace zuk

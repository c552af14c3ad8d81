#include "web/page_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/faults.h"
#include "console/messages.h"
#include "palette/palette_formats.h"
#include "web/json_text.h"
#include "web/page_answers.h"

namespace zuk {
namespace {

using id = option_id;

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
                write_message(say::bad_offsets(argv[i + 1]));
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

// The palette kinds, in the usage text's order: each one's name as import
// says it, as the usage lists it, the endings its files have, and the
// ending that palette and export write it under, or null.
int page_kinds(const command_line& line) {
    json_text json;
    json.begin_object().key("kinds").begin_array();
    for (const palette_kind_row& row : palette_kinds()) {
        json.begin_object()
            .key("name")
            .string(row.name)
            .key("usage")
            .string(row.usage_name)
            .key("extensions")
            .string(row.extensions)
            .key("written");
        const std::string_view ending = written_ending_of(row);
        if (ending.empty()) {
            json.null();
        } else {
            json.string(ending);
        }
        json.end_object();
    }
    json.end_array().end_object();
    return write_answer(line.operands[0], json.text()) ? exit_success : exit_failed;
}

// Whether a command reads lumps at the offsets of their headers (--at).
enum class offsets {
    none,
    required,  // page-lumps: the lumps at OFFSETS
    one_lump,  // page-lump, page-art: the lump at OFFSET, or the one --lump names
};

// A command of the page: its form, as zukpal's parser takes it, and the function that runs it.
struct page_command {
    command_form form;
    int (*run)(const command_line& line, const page_call& call);
    offsets at = offsets::none;
};

// The options of report, and those of preview that page-lump takes, as zukpal takes them.
constexpr option_set report_options{
    id::keep,         id::targets, id::map,       id::transparent, id::distance,
    id::fill,         id::free,    id::fill_from, id::dither,      id::dither_method,
    id::dither_lumps, id::tables,  id::width,     id::shapes};
constexpr page_command page_commands[] = {
    {{"page-report", "ARCHIVE NEWPALETTE OUT.json", report_options},
     [](const command_line& line, const page_call&) { return page_report(line); }},
    {{"page-report-again", "ARCHIVE NEWPALETTE OUT.json USES", report_options},
     [](const command_line& line, const page_call&) { return page_report(line); }},
    {{"page-index", "ARCHIVE OUT.json OUT.bin", option_set{}},
     [](const command_line& line, const page_call&) { return page_index(line); }},
    {{"page-extract-zip", "ARCHIVE OUT.zip",
      option_set{id::width, id::shapes, id::transparent, id::png_level}},
     page_extract_zip},
    {{"page-lumps", "ARCHIVE OUT.json OUT.rgba",
      option_set{id::width, id::shapes, id::transparent}},
     [](const command_line& line, const page_call& call) { return page_lumps(line, call.at); },
     offsets::required},
    {{"page-lump", "ARCHIVE NEWPALETTE OUT.json OUT.rgba OUT.idx",
      option_set{id::lump, id::rows, id::width, id::shapes, id::transparent, id::keep, id::targets,
                 id::map, id::distance, id::fill, id::free, id::fill_from, id::dither,
                 id::dither_method, id::dither_lumps, id::tables}},
     [](const command_line& line, const page_call& call) { return page_lump(line, true, call.at); },
     offsets::one_lump},
    {{"page-art", "ARCHIVE OUT.json OUT.rgba OUT.idx",
      option_set{id::lump, id::rows, id::width, id::shapes, id::transparent}},
     [](const command_line& line, const page_call& call) {
         return page_lump(line, false, call.at);
     },
     offsets::one_lump},
    {{"page-kinds", "OUT.json", option_set{}},
     [](const command_line& line, const page_call&) { return page_kinds(line); }},
};

const page_command* find_page_command(std::string_view name) {
    for (const page_command& command : page_commands) {
        if (command.form.name == name) return &command;
    }
    return nullptr;
}

// Whether the offsets given suit the command: --at always for page-lumps,
// one offset in place of --lump for page-lump and page-art, none for the rest.
bool offsets_suit(const page_command& command, const command_line& line,
                  std::span<const std::uint64_t> at) {
    switch (command.at) {
        case offsets::none:
            return at.empty();
        case offsets::required:
            return !at.empty();
        case offsets::one_lump:
            return line.lump.has_value() != (at.size() == 1) && at.size() <= 1;
    }
    return false;
}

}  // namespace

int run_page(int argc, char** argv, const zukpal_front_end& zukpal) {
    if (argc < 2 || !std::string_view(argv[1]).starts_with("page-")) return zukpal.run(argc, argv);
    std::vector<std::uint64_t> at;
    if (!take_offsets(argc, argv, at)) return exit_failed;
    const page_command* command = find_page_command(argv[1]);
    command_line line;
    // The page builds its own command lines: a fault is the page's, and
    // zukpal's message for it is enough.
    const parse_result parsed =
        parse_command_line(argc, argv, command == nullptr ? nullptr : &command->form, {}, line);
    if (parsed.fault != parse_fault::none)
        return zukpal.say_usage_fault(parsed, command == nullptr ? nullptr : &command->form);
    if (!offsets_suit(*command, line, at)) {
        zukpal.say_usage();
        return exit_usage;
    }
    return command->run(line, {at, command->form, zukpal});
}

}  // namespace zuk

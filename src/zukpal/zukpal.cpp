#include "zukpal/zukpal.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/archive_file.h"
#include "archive/faults.h"
#include "archive/lump_data.h"
#include "archive/lump_walk.h"
#include "archive/palette_loading.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "io/block_pass.h"
#include "io/same_file.h"
#include "io/whole_file.h"
#include "palette/palette_block.h"
#include "palette/palette_formats.h"
#include "palette/png_image.h"
#include "palette/png_palette.h"
#include "palette/remap_report.h"
#include "palette/report_picture.h"
#include "zukpal/command_line.h"
#include "zukpal/outputs.h"

namespace zuk {
namespace {

// Larger than any palette file, PNG images with a palette included.
constexpr std::size_t largest_palette_file = 64 * 1024 * 1024;

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

// Writing `output` would destroy `input`: prints the message.
bool refuse_same_file(const char* input, const char* output) {
    return same_file(input, output) && !report(status::input_is_output, {.input = input, .output = output});
}

int import_command(const char* source, const char* output, bool force) {
    std::vector<std::uint8_t> data;
    switch (read_whole_file(source, largest_palette_file, data)) {
        case whole_read::cannot_open:
            say::cannot_open_palette_file(source);
            return exit_failure;
        case whole_read::cannot_read:
            say::cannot_read_palette_file(source);
            return exit_failure;
        case whole_read::too_large:
            say::palette_fault(source, import_fault::unknown_format, 0, 0, "");
            return exit_failure;
        case whole_read::ok:
            break;
    }
    const import_result result = looks_like_png(data) ? import_png_palette(data) : import_palette(data);
    if (result.fault != import_fault::none) {
        say::palette_fault(source, result.fault, result.line, result.value, result.text.c_str());
        return exit_failure;
    }
    say::imported(result.count, source, format_name(result.format));
    if (result.count < palette_colours) say::padded_with_black(palette_colours - result.count);
    if (refuse_same_file(source, output) || !may_overwrite(output, output_kind::mas_palette, force)) {
        return exit_failure;
    }
    // The header is seven zero bytes.
    std::vector<std::uint8_t> block(palette_header_bytes, 0);
    const palette_colour_area colours = encode_colours(result.colours);
    block.insert(block.end(), colours.begin(), colours.end());
    if (!write_output(output, block)) return exit_failure;
    say::wrote(output);
    return exit_success;
}

// A file of exactly one palette block is a palette file; anything else is
// read as an archive, whose first MAS lump holds the palette.
bool load_export_source(const char* source, palette& colours) {
    std::error_code error;
    const auto size = std::filesystem::file_size(source, error);
    if (!error && size == palette_block_bytes) return load_new_palette(source, colours);
    return load_old_palette(source, colours);
}

int export_command(const char* source, const char* output, bool force) {
    palette colours{};
    if (!load_export_source(source, colours)) return exit_failure;
    if (const int entry = first_entry_above_six_bits(colours); entry >= 0) {
        say::palette_fault(source, import_fault::above_six_bits, 0, entry, "");
        return exit_failure;
    }
    if (refuse_same_file(source, output) || !may_overwrite(output, output_kind::gimp_palette, force)) {
        return exit_failure;
    }
    const std::string text = gimp_palette_text(colours, std::filesystem::path(source).stem().string());
    if (!write_output(output, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) return exit_failure;
    say::exported(source, output);
    return exit_success;
}

int report_command(const char* archive, const char* new_mas, const char* picture_path, bool force) {
    palette new_colours{};
    palette old_colours{};
    if (!load_new_palette(new_mas, new_colours) || !load_old_palette(archive, old_colours)) return exit_failure;
    const remap_report report = build_remap_report(old_colours, new_colours);
    say::report_header();
    for (std::size_t i = 0; i < report.entries.size(); ++i) say::report_row(static_cast<int>(i), report.entries[i]);
    say::report_summary(report);
    if (picture_path == nullptr) return exit_success;
    if (refuse_same_file(archive, picture_path) || refuse_same_file(new_mas, picture_path) ||
        !may_overwrite(picture_path, output_kind::png_image, force)) {
        return exit_failure;
    }
    const std::vector<std::uint8_t> png = encode_png(remap_picture(report));
    if (png.empty()) {
        say::cannot_write_output_file(picture_path);
        return exit_failure;
    }
    if (!write_output(picture_path, png)) return exit_failure;
    say::wrote(picture_path);
    return exit_success;
}

const char* kind_label(lump_kind kind) {
    switch (kind) {
        case lump_kind::master_palette:
            return "master palette";
        case lump_kind::colour_index:
            return "colour-index";
        case lump_kind::palette_index:
            return "palette-index";
        case lump_kind::other:
            return "other";
    }
    return "other";
}

// A row for each whole lump, and a count of each kind.
class list_visitor final : public lump_visitor {
public:
    bool reads_into(lump_kind) const override { return true; }

    status visit(block_pass& pass, const lump_header& lump) override {
        if (const status s = pass_over(pass, byte_count(lump.size)); s != status::ok) return s;
        const lump_kind kind = kind_of(lump.name);
        ++counts[static_cast<int>(kind)];
        ++lumps;
        say::list_row(lump.offset, lump.size, kind_label(kind), reinterpret_cast<const char*>(lump.stored));
        return status::ok;
    }

    int counts[4] = {};
    int lumps = 0;
};

int list_command(const char* archive) {
    const file_handle file = open_archive(archive);
    if (!file) return exit_failure;
    say::list_header();
    list_visitor visitor;
    lump_header lump;
    status result;
    {
        block_pass pass(file.get(), nullptr, pass_threads::none);
        result = walk_lumps(pass, visitor, lump);
    }
    if (result == status::archive_end) result = status::ok;
    if (!report(result, {.input = archive, .lump = lump.name})) return exit_failure;
    const auto count = [&](lump_kind kind) { return visitor.counts[static_cast<int>(kind)]; };
    say::list_summary(visitor.lumps, count(lump_kind::master_palette), count(lump_kind::colour_index),
                      count(lump_kind::palette_index), count(lump_kind::other));
    return exit_success;
}

}  // namespace

int run_zukpal(int argc, char** argv) {
    if (argc == 2 && (is(argv[1], "--help") || is(argv[1], "-h"))) {
        say::zukpal_usage();
        return exit_success;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        say::version("zukpal");
        return exit_success;
    }
    command_line line;
    switch (parse_command_line(argc, argv, line)) {
        case parse_result::ok:
            break;
        case parse_result::unknown_command:
            say::unknown_command(argv[1]);
            say::zukpal_usage();
            return exit_failure;
        case parse_result::usage:
            say::zukpal_usage();
            return exit_failure;
    }
    const std::vector<std::string>& words = line.operands;
    if (line.command == "import") return import_command(words[0].c_str(), words[1].c_str(), line.force);
    if (line.command == "export") return export_command(words[0].c_str(), words[1].c_str(), line.force);
    if (line.command == "report") {
        return report_command(words[0].c_str(), words[1].c_str(), line.png ? line.png->c_str() : nullptr, line.force);
    }
    return list_command(words[0].c_str());
}

}  // namespace zuk

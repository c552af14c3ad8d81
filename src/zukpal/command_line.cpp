#include "zukpal/command_line.h"

#include <cstddef>
#include <string_view>

namespace zuk {
namespace {

std::optional<std::string>* value_of(command_line& line, std::string_view option) {
    if (option == "--png") return &line.png;
    if (option == "--lump") return &line.lump;
    if (option == "--shapes") return &line.shapes;
    if (option == "--scale") return &line.scale;
    if (option == "--transparent") return &line.transparent;
    if (option == "--from") return &line.from;
    if (option == "--rows") return &line.rows;
    if (option == "--keep") return &line.keep;
    if (option == "--targets") return &line.targets;
    if (option == "--distance") return &line.distance;
    if (option == "--all") return &line.all;
    if (option == "--png-level") return &line.png_level;
    if (option == "--dither-lumps") return &line.dither_lumps;
    if (option == "--dither-method") return &line.dither_method;
    if (option == "--free") return &line.free;
    if (option == "--fill-for") return &line.fill_for;
    return nullptr;
}

bool allows(const command_form& form, std::string_view option) {
    for (std::size_t at = form.options.find(option); at != std::string_view::npos;
         at = form.options.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        if (form.options[at - 1] == ' ' && end < form.options.size() && form.options[end] == ' ')
            return true;
    }
    return false;
}

}  // namespace

const command_form* find_form(std::span<const command_form> forms, std::string_view name) {
    for (const command_form& form : forms) {
        if (form.name == name) return &form;
    }
    return nullptr;
}

parse_result parse_command_line(int argc, char** argv, const command_form* form,
                                command_line& line) {
    if (argc < 2) return parse_result::usage;
    line.command = argv[1];
    if (form == nullptr) return parse_result::unknown_command;
    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        // Every command takes these two.
        if (word == "-v" || word == "--verbose") {
            line.verbose = true;
            continue;
        }
        if (word == "-q" || word == "--quiet") {
            line.quiet = true;
            continue;
        }
        if (!word.starts_with("--")) {
            line.operands.emplace_back(word);
            continue;
        }
        // --dither=PERCENT: the option with its value in one word.
        if (word.starts_with("--dither=")) {
            if (line.dither_percent) return parse_result::usage;
            line.dither_percent = std::string(word.substr(9));
            word = "--dither";
        }
        if (!allows(*form, word)) return parse_result::usage;
        if (word == "--force") {
            line.force = true;
            continue;
        }
        if (word == "--dither") {
            line.dither = true;
            continue;
        }
        if (word == "--fill") {
            line.fill = true;
            continue;
        }
        if (word == "--fill-from") {
            if (i + 1 == argc) return parse_result::usage;
            line.fill_from.emplace_back(argv[++i]);
            continue;
        }
        if (word == "--summary") {
            line.summary = true;
            continue;
        }
        if (word == "--heat") {
            line.heat = true;
            continue;
        }
        if (word == "--width") {
            if (i + 1 == argc) return parse_result::usage;
            line.widths.emplace_back(argv[++i]);
            continue;
        }
        std::optional<std::string>* value = value_of(line, word);
        if (value == nullptr || value->has_value() || i + 1 == argc) return parse_result::usage;
        *value = argv[++i];
    }
    const std::size_t operands = line.all ? form->operands_with_all : form->operands;
    return line.operands.size() == operands && !(line.quiet && line.verbose) ? parse_result::ok
                                                                             : parse_result::usage;
}

}  // namespace zuk

#include "zukpal/remap_options.h"

#include "console/messages.h"
#include "palette/index_list.h"

namespace zuk {
namespace {

bool read_list(const char* option, const std::string& text, index_set& into) {
    const list_result result = parse_index_list(text);
    switch (result.fault) {
        case list_fault::none:
            into = result.indices;
            return true;
        case list_fault::malformed:
            say::bad_index_list(option, result.bad_part.c_str());
            return false;
        case list_fault::out_of_range:
            say::index_out_of_range(option, result.bad_part.c_str());
            return false;
        case list_fault::empty:
            say::empty_index_list(option);
            return false;
    }
    return false;
}

}  // namespace

std::string remap_options_text(const command_line& line) {
    std::string text;
    if (line.keep) text += "--keep " + *line.keep;
    if (line.targets) text += (text.empty() ? "--targets " : " --targets ") + *line.targets;
    return text;
}

bool read_remap_choices(const command_line& line, remap_choices& choices) {
    if (line.keep && !read_list("--keep", *line.keep, choices.keep)) return false;
    return !line.targets || read_list("--targets", *line.targets, choices.targets);
}

}  // namespace zuk

#include "zukpal/lump_shapes.h"

#include <charconv>

#include "console/messages.h"
#include "palette/preview_picture.h"

namespace zuk {
namespace {

constexpr std::uint32_t widest = 4096;

}  // namespace

bool read_shape_options(const command_line& line, shape_options& options) {
    if (!line.width) return true;
    const std::string& text = *line.width;
    const char* end = text.data() + text.size();
    std::uint32_t width = 0;
    const auto [rest, error] = std::from_chars(text.data(), end, width);
    if (error == std::errc() && rest == end && width >= 1 && width <= widest) {
        options.width = width;
        return true;
    }
    say::bad_width(text.c_str());
    return false;
}

lump_shape shape_of(const shape_options& options, const std::string&, std::size_t bytes) {
    if (options.width > 0) return {options.width, true};
    return {guess_width(bytes), false};
}

}  // namespace zuk

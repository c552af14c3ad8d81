#include "web/page_answers.h"

#include "workflows/outputs.h"

namespace zuk {

void append_rgba(std::vector<std::uint8_t>& into, const rgb_picture& picture, std::size_t pixels) {
    const std::size_t all = std::size_t{picture.width} * picture.height;
    into.reserve(into.size() + 4 * all);
    for (std::size_t i = 0; i < all; ++i) {
        const std::uint8_t* p = &picture.pixels[3 * i];
        into.insert(into.end(),
                    {p[0], p[1], p[2], static_cast<std::uint8_t>(i < pixels ? 255 : 0)});
    }
}

bool load_archive_palette(const char* path, archive_source& archive, palette& colours,
                          archive_progress& progress) {
    archive = open_archive_source(path);
    return !console_is_archive_or_palette(&archive, nullptr, progress) &&
           load_old_palette(archive, colours, progress);
}

bool write_answer(const std::string& path, std::span<const std::uint8_t> bytes) {
    output_place place = look_at_output(path.c_str());
    return write_output(path.c_str(), place, bytes);
}

bool write_answer(const std::string& path, const std::string& text) {
    return write_answer(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace zuk

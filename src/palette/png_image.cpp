/*
 * Encodes an RGB picture as PNG in memory, with stb_image_write handing its output to append,
 * which adds it to the vector passed as context.
 */
#include "palette/png_image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace zuk {
namespace {

void append(void* context, void* data, int size) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    file->insert(file->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const rgb_picture& picture) {
    std::vector<std::uint8_t> file;
    if (!picture_fits(picture.width, picture.height)) return file;
    const auto width = static_cast<int>(picture.width);
    const auto height = static_cast<int>(picture.height);
    // picture_fits has bounded the width by 2^28, so the row length 3 * width, at most 805306368,
    // fits an int.
    if (stbi_write_png_to_func(append, &file, width, height, 3, picture.pixels.data(), 3 * width) == 0) {
        file.clear();
    }
    return file;
}

}  // namespace zuk

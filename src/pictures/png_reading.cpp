/*
 * Decodes a PNG held in memory through stb_image, compiled in here as static functions without
 * file access. The pixels are copied into the caller's picture and the library's buffer is freed.
 */
#include "pictures/png_reading.h"

#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace zuk {

bool decode_png(std::span<const std::uint8_t> file, rgba_picture& picture) {
    // The library takes the length as an int, so a longer file cannot be passed.
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    constexpr int rgba = 4;
    stbi_uc* pixels =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, rgba);
    if (pixels == nullptr) return false;
    picture.width = static_cast<std::uint32_t>(width);
    picture.height = static_cast<std::uint32_t>(height);
    picture.pixels.assign(pixels, pixels + std::size_t{rgba} * picture.width * picture.height);
    stbi_image_free(pixels);
    return true;
}

}  // namespace zuk

/*
 * Reads the PLTE colours of a PNG held in memory through libpng, and writes an RGB picture to a
 * PNG file. import_png_palette wraps the bytes in a memory_source, read_plte copies the palette
 * out, and add_colour reduces each entry to 6 bits. Any libpng error jumps back into read_plte,
 * which frees its structures and returns false.
 */
#include "palette/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace zuk {
namespace {

struct memory_source {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

void read_from_memory(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<memory_source*>(png_get_io_ptr(png));
    // position never passes the size, so the subtraction cannot wrap, as position + length might.
    // png_error does not return, so the copy below stays within the data.
    if (length > source->data.size() - source->position) png_error(png, "truncated");
    std::memcpy(into, source->data.data() + source->position, length);
    source->position += length;
}

// libpng reports through these; a fault ends the read, a warning is ignored.
[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// Kept apart from import_png_palette so that no object with a destructor
// lives across setjmp.
bool read_plte(memory_source& source, png_colorp colours, int& count, bool& has_plte) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first; on_error's jump comes back here with 1, and the same branch frees
    // whatever was created.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, read_from_memory);
    // Reads the chunks ahead of the image data, PLTE among them, and decodes no pixels.
    png_read_info(png, info);
    png_colorp plte = nullptr;
    int entries = 0;
    has_plte = png_get_PLTE(png, info, &plte, &entries) & PNG_INFO_PLTE;
    if (has_plte) {
        count = entries;
        // plte points into memory that info owns, so the entries are copied before the structures
        // are destroyed.
        std::memcpy(colours, plte, static_cast<std::size_t>(entries) * sizeof(png_color));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

import_result import_png_palette(std::span<const std::uint8_t> data) {
    import_result result;
    result.format = palette_format::png;
    memory_source source{data};
    png_color colours[PNG_MAX_PALETTE_LENGTH];
    int count = 0;
    bool has_plte = false;
    if (!read_plte(source, colours, count, has_plte)) {
        result.fault = import_fault::bad_png;
    } else if (!has_plte) {
        result.fault = import_fault::no_png_palette;
    } else {
        for (int i = 0; i < count && result.fault == import_fault::none; ++i) {
            add_colour(result, colours[i].red, colours[i].green, colours[i].blue);
        }
    }
    return result;
}

bool write_png(const std::string& path, const rgb_picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows are packed without padding.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace zuk

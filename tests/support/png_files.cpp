#include "png_files.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "pictures/png_decoding.h"

namespace zuk::testing {
namespace {

using file_bytes = std::vector<std::uint8_t>;

void put32(file_bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(file_bytes& out, const char* type, const file_bytes& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    file_bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A zlib stream of stored (uncompressed) deflate blocks: the header 78 01;
// each block its flag (01 for the final one, 00 before it), its length and
// the length's complement (little-endian), and at most 65535 bytes; then
// the Adler-32 of all the bytes (big-endian).
file_bytes stored_zlib_stream(const file_bytes& data) {
    file_bytes out = {0x78, 0x01};
    constexpr std::size_t most_stored = 65535;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(most_stored, data.size() - at);
        const auto length = static_cast<std::uint16_t>(n);
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(at + n == data.size() ? 1 : 0),
                    static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                    static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)});
        out.insert(out.end(), data.begin() + static_cast<long>(at),
                   data.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < data.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, b << 16 | a);
    return out;
}

}  // namespace

namespace {

// The picture's rows as RGB, the alpha left out.
class rgb_rows final : public rgba_rows {
  public:
    explicit rgb_rows(rgb_picture& picture) : picture_(picture) {}
    bool begin(const png_header& header) override {
        picture_ = blank_picture(header.width, header.height, 0);
        return true;
    }
    bool row(std::uint32_t y, std::span<const std::uint8_t> rgba) override {
        return pass_row(y, 0, 1, rgba);
    }
    bool pass_row(std::uint32_t y, std::uint32_t first_x, std::uint32_t step,
                  std::span<const std::uint8_t> rgba) override {
        for (std::size_t k = 0; 4 * k < rgba.size(); ++k) {
            const std::size_t x = first_x + k * step;
            std::copy_n(&rgba[4 * k], 3,
                        &picture_.pixels[3 * (std::size_t{y} * picture_.width + x)]);
        }
        return true;
    }

  private:
    rgb_picture& picture_;
};

}  // namespace

bool read_png(const std::string& path, rgb_picture& picture) {
    std::ifstream in(path, std::ios::binary);
    const file_bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rgb_rows rows(picture);
    return decode_png(data, rows).fault == png_fault::none;
}

file_bytes indexed_png(const file_bytes& colour_map) {
    file_bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 1 x 1, 8 bits, indexed colour (3).
    put_chunk(out, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0});
    put_chunk(out, "PLTE", colour_map);
    // One scan line: filter 0, then pixel index 0.
    put_chunk(out, "IDAT", stored_zlib_stream({0, 0}));
    put_chunk(out, "IEND", {});
    return out;
}

int samples_per_pixel(int colour_type) {
    switch (colour_type) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

file_bytes png_file(const png_art& art) {
    file_bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file_bytes header;
    put32(header, art.width);
    put32(header, art.height);
    header.insert(header.end(), {static_cast<std::uint8_t>(art.bit_depth),
                                 static_cast<std::uint8_t>(art.colour_type), 0, 0,
                                 static_cast<std::uint8_t>(art.interlaced ? 1 : 0)});
    put_chunk(out, "IHDR", header);
    if (!art.colour_map.empty()) put_chunk(out, "PLTE", art.colour_map);
    if (!art.transparency.empty()) put_chunk(out, "tRNS", art.transparency);
    // Adam7's passes: first column and row, then the steps between them.
    struct pass {
        std::uint32_t x, y, dx, dy;
    };
    const std::vector<pass> passes =
        art.interlaced ? std::vector<pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                       : std::vector<pass>{{0, 0, 1, 1}};
    const auto n = static_cast<std::size_t>(samples_per_pixel(art.colour_type));
    file_bytes raw;
    for (const pass& p : passes) {
        if (p.x >= art.width || p.y >= art.height) continue;
        for (std::uint32_t y = p.y; y < art.height; y += p.dy) {
            raw.push_back(0);
            // Below 8 bits, samples are packed into bytes from the high bits down.
            int bits = 0;
            for (std::uint32_t x = p.x; x < art.width; x += p.dx) {
                for (std::size_t c = 0; c < n; ++c) {
                    const std::uint16_t v = art.samples[(std::size_t{y} * art.width + x) * n + c];
                    if (art.bit_depth < 8) {
                        if (bits == 0) raw.push_back(0);
                        bits += art.bit_depth;
                        raw.back() = static_cast<std::uint8_t>(raw.back() | v << (8 - bits));
                        bits %= 8;
                        continue;
                    }
                    if (art.bit_depth == 16) raw.push_back(static_cast<std::uint8_t>(v >> 8));
                    raw.push_back(static_cast<std::uint8_t>(v));
                }
            }
        }
    }
    put_chunk(out, "IDAT", stored_zlib_stream(raw));
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<png_chunk> chunks_of(const file_bytes& file) {
    std::vector<png_chunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = std::uint32_t{file[at]} << 24 |
                                     std::uint32_t{file[at + 1]} << 16 |
                                     std::uint32_t{file[at + 2]} << 8 | file[at + 3];
        if (file.size() - at - 12 < length) break;
        png_chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
        chunk.data.assign(file.begin() + static_cast<long>(at + 8),
                          file.begin() + static_cast<long>(at + 8 + length));
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

file_bytes file_of(const std::vector<png_chunk>& chunks) {
    file_bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const png_chunk& chunk : chunks) {
        put32(out, static_cast<std::uint32_t>(chunk.data.size()));
        file_bytes typed(chunk.type.begin(), chunk.type.end());
        typed.insert(typed.end(), chunk.data.begin(), chunk.data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        put32(out, chunk.keep_crc ? chunk.crc
                                  : static_cast<std::uint32_t>(
                                        crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    }
    return out;
}

file_bytes zero_bomb(std::uint32_t width, std::uint32_t height, bool indexed) {
    return indexed ? zero_picture(width, height, 3, 8, false)
                   : zero_picture(width, height, 0, 16, false);
}

file_bytes zero_picture(std::uint32_t width, std::uint32_t height, int colour_type, int bit_depth,
                        bool interlaced) {
    const auto bits = static_cast<std::uint64_t>(samples_per_pixel(colour_type) * bit_depth);
    // Each row of each pass: its filter byte, then its pixels' bytes.
    const auto rows_bytes = [&](std::uint64_t w, std::uint64_t h) {
        return w == 0 ? 0 : h * (1 + (w * bits + 7) / 8);
    };
    std::uint64_t total = 0;
    if (interlaced) {
        const std::uint32_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1},
                            y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            const std::uint64_t w = width > x0[p] ? (width - x0[p] + dx[p] - 1) / dx[p] : 0;
            const std::uint64_t h = height > y0[p] ? (height - y0[p] + dy[p] - 1) / dy[p] : 0;
            total += rows_bytes(w, h);
        }
    } else {
        total = rows_bytes(width, height);
    }
    const bool indexed = colour_type == 3;
    // One run of zeros, deflated and flushed whole, repeated: after a full
    // flush the compressor starts afresh, so every run comes out the same.
    constexpr std::size_t run = 1 << 20;
    const file_bytes zeros(run, 0);
    const auto deflated = [&](std::size_t n, int flush) {
        z_stream z{};
        deflateInit(&z, 9);
        file_bytes out(deflateBound(&z, static_cast<uLong>(n)) + 64);
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(n);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        deflateEnd(&z);
        return out;
    };
    // A raw deflate stream would start each with a zlib header: take it off
    // all but the first, and end with the last run, finished, and the Adler-32.
    file_bytes stream = deflated(run, Z_FULL_FLUSH);
    const file_bytes body(stream.begin() + 2, stream.end());
    std::uint64_t left = total - run;
    for (; left > run; left -= run) stream.insert(stream.end(), body.begin(), body.end());
    const file_bytes last = deflated(static_cast<std::size_t>(left), Z_FINISH);
    stream.insert(stream.end(), last.begin() + 2, last.end() - 4);
    uLong adler = adler32(0, nullptr, 0);
    const uLong adler_run = adler32(adler32(0, nullptr, 0), zeros.data(), run);
    for (std::uint64_t done = 0; done + run <= total; done += run)
        adler = adler32_combine(adler, adler_run, run);
    adler = adler32(adler, zeros.data(), static_cast<uInt>(total % run));
    put32(stream, static_cast<std::uint32_t>(adler));

    file_bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(bit_depth), static_cast<std::uint8_t>(colour_type), 0,
                   0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    std::vector<png_chunk> chunks = {{"IHDR", header}};
    if (indexed) chunks.push_back({"PLTE", {0, 0, 0}});
    for (std::size_t at = 0; at < stream.size(); at += 1 << 16) {
        chunks.push_back(
            {"IDAT", file_bytes(stream.begin() + static_cast<long>(at),
                                stream.begin() +
                                    static_cast<long>(std::min(stream.size(), at + (1 << 16))))});
    }
    chunks.push_back({"IEND", {}});
    return file_of(chunks);
}

}  // namespace zuk::testing

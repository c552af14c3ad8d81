#include "pictures/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zuk {
namespace {

constexpr std::size_t signature_bytes = 8;

std::uint32_t big_endian(const std::uint8_t* field) {
    return std::uint32_t{field[0]} << 24 | std::uint32_t{field[1]} << 16 |
           std::uint32_t{field[2]} << 8 | field[3];
}

bool is_type(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Where the compressed part of a zTXt, iCCP or iTXt chunk's data begins, or
// its size when it holds none (an iTXt stored plain, or a malformed chunk,
// which the decoder refuses).
std::size_t compressed_from(const std::uint8_t* type, std::span<const std::uint8_t> data) {
    const auto after_name = [&](std::size_t from) {
        const auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(), 0);
        return end == data.end() ? data.size() : static_cast<std::size_t>(end - data.begin()) + 1;
    };
    const std::size_t keyword_end = after_name(0);
    if (!is_type(type, "iTXt")) return std::min(keyword_end + 1, data.size());  // and the method
    // The keyword, the compression flag and method, the language and the translated keyword.
    if (keyword_end + 2 > data.size() || data[keyword_end] != 1) return data.size();
    return after_name(after_name(keyword_end + 2));
}

// How many bytes the zlib stream in `compressed` inflates to, counted up to
// just past `limit`.
std::size_t inflated_size(std::span<const std::uint8_t> compressed, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return 0;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::uint8_t out[16 * 1024];
    std::size_t size = 0;
    for (int result = Z_OK; result == Z_OK && size <= limit;) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        result = inflate(&stream, Z_NO_FLUSH);
        size += sizeof out - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_out == sizeof out) break;
        if (result == Z_BUF_ERROR) result = Z_OK;
    }
    inflateEnd(&stream);
    return size;
}

}  // namespace

bool png_chunk_watch::take(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty() && fault_ == nullptr) {
        std::size_t part_bytes = 0;
        switch (part_) {
            case part::signature:
                part_bytes = signature_bytes;
                break;
            case part::length:
            case part::type:
            case part::crc:
                part_bytes = 4;
                break;
            case part::data:
                part_bytes = length_;
                break;
        }
        const std::size_t n = std::min(bytes.size(), part_bytes - at_);
        if (part_ == part::data) {
            if (inflated_)
                data_.insert(data_.end(), bytes.begin(),
                             bytes.begin() + static_cast<std::ptrdiff_t>(n));
            if (is_type(field_ + 4, "IEND"))
                crc_ = static_cast<std::uint32_t>(crc32(crc_, bytes.data(), static_cast<uInt>(n)));
        } else if (part_ != part::signature) {
            std::copy_n(bytes.begin(), n, field_ + (part_ == part::type ? 4 : 0) + at_);
        }
        at_ += n;
        bytes = bytes.subspan(n);
        if (at_ < part_bytes) break;
        at_ = 0;
        switch (part_) {
            case part::signature:
                part_ = part::length;
                break;
            case part::length:
                length_ = big_endian(field_);
                part_ = part::type;
                break;
            case part::type:
                chunk_begins();
                part_ = length_ == 0 ? part::crc : part::data;
                break;
            case part::data:
                part_ = part::crc;
                break;
            case part::crc:
                chunk_ends();
                part_ = part::length;
                break;
        }
    }
    return fault_ == nullptr;
}

std::size_t png_chunk_watch::left_in_chunk() const {
    switch (part_) {
        case part::data:
            return length_ - at_ + 4;
        case part::crc:
            return 4 - at_;
        case part::signature:
        case part::length:
        case part::type:
            break;
    }
    return 0;
}

void png_chunk_watch::chunk_begins() {
    const std::uint8_t* type = field_ + 4;
    iend_whole_ = false;
    crc_ = static_cast<std::uint32_t>(crc32(0, type, 4));
    ancillary_ = (type[0] & 0x20) != 0;
    inflated_ = false;
    data_.clear();
    if (!ancillary_) return;
    if (++ancillary_count_ > most_ancillary_chunks) {
        fault_ = "more than 256 ancillary chunks";
    } else if (length_ > largest_ancillary_chunk) {
        fault_ = "an ancillary chunk of more than 1 MiB";
    } else if (ancillary_bytes_ + length_ > all_ancillary_chunks) {
        fault_ = "more than 8 MiB of ancillary chunks";
    }
    ancillary_bytes_ += length_;
    inflated_ = is_type(type, "zTXt") || is_type(type, "iTXt") || is_type(type, "iCCP");
}

void png_chunk_watch::chunk_ends() {
    const std::uint8_t* type = field_ + 4;
    if (is_type(type, "IEND")) iend_whole_ = length_ == 0 && big_endian(field_) == crc_;
    if (!inflated_) return;
    const std::size_t from = compressed_from(type, data_);
    const std::size_t inflated =
        from + inflated_size(std::span(data_).subspan(from), largest_ancillary_chunk);
    if (inflated > largest_ancillary_chunk) {
        fault_ = "an ancillary chunk of more than 1 MiB once inflated";
    } else if (inflated > length_) {
        ancillary_bytes_ += inflated - length_;
        if (ancillary_bytes_ > all_ancillary_chunks) fault_ = "more than 8 MiB of ancillary chunks";
    }
    data_.clear();
}

}  // namespace zuk

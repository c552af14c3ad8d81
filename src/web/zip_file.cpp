// The records, as PKWARE's APPNOTE lays them out; numbers little-endian.
//
// Each file: a local header, then its bytes.
//   offset  length  meaning
//   0       4       0x04034b50
//   4       2       version needed: 20, or 45 with ZIP64 fields
//   6       2       flags: bit 11 when the name is UTF-8 beyond ASCII
//   8       2       method: 0, stored
//   10      4       time and date: 1980-01-01 00:00, so that the same files make the same .zip
//   14      4       CRC-32
//   18      4       compressed size, 22 4 size: 0xFFFFFFFF each with ZIP64
//   26      2       name's length, 28 2 extra field's length
//   30              name, extra field: ZIP64's (id 1, size 16, the two sizes)
// Then a central directory header for each file:
//   0 4 0x02014b50, 4 2 made by, 6 2 needed, 8 2 flags, 10 2 method, 12 4
//   time and date, 16 4 CRC-32, 20 4 compressed size, 24 4 size, 28 2 name's
//   length, 30 2 extra's length, 32 2 comment's length, 34 2 disk, 36 2
//   internal attributes, 38 4 external attributes, 42 4 local header's
//   offset, 46 name, extra: ZIP64's with the size, the compressed size and
//   the offset that did not fit, in that order.
// With ZIP64, the ZIP64 end of central directory record (0x06064b50, its
// size past 12 bytes, made by, needed, two disk numbers, the entries on
// this disk and in all, the directory's size and offset) and its locator
// (0x07064b50, the disk, the record's offset, disks in all: 1). Last, the end
// of central directory record: 0x06054b50, two disk numbers, entries on this
// disk and in all, the directory's size and offset, comment's length (0);
// 0xFFFF and 0xFFFFFFFF where ZIP64's record holds the number.
#include "web/zip_file.h"

#include <zlib.h>

#include "io/checked_calls.h"

namespace zuk {
namespace {

constexpr std::uint16_t stored_version = 20;
constexpr std::uint16_t zip64_version = 45;
constexpr std::uint16_t made_by_unix = 3 << 8;
constexpr std::uint16_t utf8_names = 1 << 11;
constexpr std::uint32_t regular_file_mode = 0100644;
constexpr std::uint32_t dos_1980 = 0x00210000;  // 1980-01-01 00:00, time in the low half
constexpr std::uint16_t zip64_field = 1;

struct record {
    std::vector<std::uint8_t> bytes;
    record& n(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    record& text(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

std::uint32_t crc_of(std::span<const std::uint8_t> data) {
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t step = std::min<std::size_t>(data.size() - at, 1u << 30);
        crc = crc32(crc, data.data() + at, static_cast<uInt>(step));
        at += step;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint16_t flags_of(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return utf8_names;
    }
    return 0;
}

}  // namespace

zip_file::zip_file(std::FILE* out, std::uint64_t zip64_from) : out_(out), zip64_from_(zip64_from) {}

bool zip_file::put(const std::vector<std::uint8_t>& bytes) {
    written_ += bytes.size();
    return write_bytes(out_, bytes.data(), bytes.size());
}

bool zip_file::add(std::string_view name, std::span<const std::uint8_t> data) {
    const entry e{std::string(name), crc_of(data), data.size(), written_};
    const bool large = e.size >= zip64_from_;
    record local;
    local.n(0x04034b50, 4)
        .n(large ? zip64_version : stored_version, 2)
        .n(flags_of(name), 2)
        .n(0, 2);
    local.n(dos_1980, 4).n(e.crc, 4);
    local.n(large ? 0xFFFFFFFF : e.size, 4).n(large ? 0xFFFFFFFF : e.size, 4);
    local.n(name.size(), 2).n(large ? 20 : 0, 2).text(name);
    if (large) local.n(zip64_field, 2).n(16, 2).n(e.size, 8).n(e.size, 8);
    entries_.push_back(e);
    if (!put(local.bytes)) return false;
    written_ += data.size();
    return data.empty() || write_bytes(out_, data.data(), data.size());
}

bool zip_file::finish() {
    const std::uint64_t directory = written_;
    for (const entry& e : entries_) {
        const bool large = e.size >= zip64_from_;
        const bool far = e.offset >= zip64_from_;
        record extra;
        if (large) extra.n(e.size, 8).n(e.size, 8);
        if (far) extra.n(e.offset, 8);
        record central;
        const std::uint16_t needed = large || far ? zip64_version : stored_version;
        central.n(0x02014b50, 4).n(made_by_unix | needed, 2).n(needed, 2).n(flags_of(e.name), 2);
        central.n(0, 2).n(dos_1980, 4).n(e.crc, 4);
        central.n(large ? 0xFFFFFFFF : e.size, 4).n(large ? 0xFFFFFFFF : e.size, 4);
        central.n(e.name.size(), 2).n(extra.bytes.empty() ? 0 : extra.bytes.size() + 4, 2);
        central.n(0, 2).n(0, 2).n(0, 2).n(std::uint64_t{regular_file_mode} << 16, 4);
        central.n(far ? 0xFFFFFFFF : e.offset, 4).text(e.name);
        if (!extra.bytes.empty()) central.n(zip64_field, 2).n(extra.bytes.size(), 2);
        central.bytes.insert(central.bytes.end(), extra.bytes.begin(), extra.bytes.end());
        if (!put(central.bytes)) return false;
    }
    const std::uint64_t directory_size = written_ - directory;
    const std::uint64_t count = entries_.size();
    const bool zip64 = count > 0xFFFF || directory >= zip64_from_ || directory_size >= zip64_from_;
    record end;
    if (zip64) {
        const std::uint64_t at = written_;
        end.n(0x06064b50, 4).n(44, 8).n(made_by_unix | zip64_version, 2).n(zip64_version, 2);
        end.n(0, 4).n(0, 4).n(count, 8).n(count, 8).n(directory_size, 8).n(directory, 8);
        end.n(0x07064b50, 4).n(0, 4).n(at, 8).n(1, 4);
    }
    end.n(0x06054b50, 4).n(0, 2).n(0, 2);
    end.n(zip64 ? 0xFFFF : count, 2).n(zip64 ? 0xFFFF : count, 2);
    end.n(zip64 ? 0xFFFFFFFF : directory_size, 4).n(zip64 ? 0xFFFFFFFF : directory, 4).n(0, 2);
    return put(end.bytes);
}

}  // namespace zuk

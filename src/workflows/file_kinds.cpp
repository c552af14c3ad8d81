#include "workflows/file_kinds.h"

#include <vector>

#include "archive/lump_name.h"
#include "archive/size_field.h"
#include "console/console.h"
#include "console/faults.h"
#include "io/input_file.h"
#include "io/input_position.h"
#include "palette/palette_formats.h"

namespace zuk {
namespace {

// Enough of a file to tell each kind import recognises by its length (a MAS
// palette file is the longest, 1543 bytes) or by its start, and one byte more.
constexpr std::size_t bytes_looked_at = 1544;

// "a MAS palette file", "a PNG image", "an Adobe colour table".
std::string kind_text(const palette_kind_row& row) {
    if (row.kind == palette_kind::mas) return "a MAS palette file";
    if (row.kind == palette_kind::png) return "a PNG image";
    const std::string name = row.name;
    return (std::string("AEIOU").find(name[0]) == std::string::npos ? "a " : "an ") + name;
}

// The bytes begin as a lump does: a name of printable characters and its NUL.
bool starts_with_a_name(std::span<const std::uint8_t> start) {
    for (std::size_t i = 0; i < start.size() && i < max_name_bytes; ++i) {
        if (start[i] == 0) return i > 0;
        if (start[i] < 0x20 || start[i] > 0x7E) return false;
    }
    return false;
}

}  // namespace

bool walks_as_lumps(std::span<const std::uint8_t> data) {
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t end = at;
        while (end < data.size() && end - at < max_name_bytes && data[end] != 0) ++end;
        if (end == data.size() || data[end] != 0) return false;
        at = end + 1;
        if (data.size() - at < size_field_bytes) return false;
        const std::int32_t size = read_size(data.data() + at);
        at += size_field_bytes;
        if (size < 0 || static_cast<std::size_t>(size) > data.size() - at) return false;
        at += static_cast<std::size_t>(size);
    }
    return true;
}

namespace {

// The kind the archive is instead, or null.
const palette_kind_row* other_kind(const archive_source& archive, std::uint64_t& size) {
    std::FILE* file = archive.file.get();
    if (file == nullptr || !archive.identity.regular) return nullptr;
    size = size_of(file);
    std::vector<std::uint8_t> start(bytes_looked_at);
    io_failure failed;
    start.resize(read_bytes(file, start.data(), start.size(), failed));
    // What cannot be looked at is left to the walk, which says why.
    if (!seek_input(file, 0) || failed) return nullptr;
    const palette_kind_row* kind = size <= bytes_looked_at ? recognised_kind(start) : nullptr;
    if (kind == nullptr) kind = kind_by_start(start);
    // A length says too little: an archive cut short can be 768 or 1543
    // bytes long. A MAS palette file's values are checked too, and an
    // archive begins with a lump's name.
    if (kind != nullptr && kind->by == recognised_by::length &&
        (kind->kind != palette_kind::mas || starts_with_a_name(start)))
        return nullptr;
    if (kind == nullptr || (size <= bytes_looked_at && walks_as_lumps(start))) return nullptr;
    return kind;
}

}  // namespace

std::string kind_instead_of_archive(const archive_source& archive, std::uint64_t& size) {
    const palette_kind_row* kind = other_kind(archive, size);
    return kind == nullptr ? std::string() : kind_text(*kind);
}

bool archive_is_other_kind(const archive_source& archive, const char* command) {
    std::uint64_t size = 0;
    const std::string kind = kind_instead_of_archive(archive, size);
    if (kind.empty()) return false;
    write_message(say::not_an_archive(archive.path, kind.c_str(), size, command));
    return true;
}

bool palette_is_an_archive(const char* path, std::span<const std::uint8_t> data) {
    if (data.empty() || !walks_as_lumps(data)) return false;
    write_message(say::archive_as_palette(path, data.size()));
    return true;
}

}  // namespace zuk

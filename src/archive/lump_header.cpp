// A lump:
//
//   field  length      meaning
//   name   1-50        the name's characters and a NUL; at most 49 characters
//   size   4           length of the data, see size_field.cpp
//   data   size bytes  the lump's contents
//
// An archive is nothing but lumps from its first byte to its last: no header,
// no directory, no count, no end marker.
#include "archive/lump_header.h"

#include "archive/lump_data.h"
#include "io/block_pass.h"

namespace zuk {
namespace {

// The size field after the name.
status read_size_field(block_pass& pass, lump_header& header) {
    unsigned char field[size_field_bytes];
    for (unsigned char& b : field) {
        const int byte = pass.get();
        if (byte == end_of_input) return short_read(pass);
        b = static_cast<unsigned char>(byte);
    }
    header.size = read_size(field);
    return status::ok;
}

// The name whole within the block at hand, its NUL among its first
// max_name_bytes: taken at once, as the byte by byte reading below would,
// with its kind. False, with nothing taken, when it is not there whole.
bool take_whole_name(block_pass& pass, lump_header& header) {
    const std::span<const unsigned char> near = pass.ahead();
    const std::size_t look = std::min<std::size_t>(near.size(), max_name_bytes);
    std::size_t length = 0;
    while (length < look && near[length] != 0) ++length;
    if (length == look) return false;
    for (std::size_t i = 0; i < length; ++i) {
        header.stored[i] = near[i];
        header.name[i] = static_cast<char>(upper_case(near[i]));
    }
    header.stored[length] = header.stored[length + 1] = 0;
    header.name[length] = header.name[length + 1] = '\0';
    header.kind = kind_of(std::string_view(header.name, length));
    pass.take(length + 1);
    return true;
}

}  // namespace

status read_lump_header(block_pass& pass, lump_header& header) {
    header.offset = pass.position();
    if (take_whole_name(pass, header)) return read_size_field(pass, header);
    header.stored[0] = 0;
    header.name[0] = '\0';
    for (int stored = 0;; ++stored) {
        if (stored == max_name_bytes) return status::name_too_long;
        const int byte = pass.get();
        if (byte == end_of_input) {
            if (pass.read_failed()) return status::read_error;
            return stored == 0 ? status::archive_end : status::cut_short;
        }
        const auto b = static_cast<unsigned char>(byte);
        header.stored[stored] = b;
        header.stored[stored + 1] = 0;
        header.name[stored] = static_cast<char>(upper_case(b));
        header.name[stored + 1] = '\0';
        if (b == 0) break;
    }
    header.kind = kind_of(header.name);
    return read_size_field(pass, header);
}

}  // namespace zuk

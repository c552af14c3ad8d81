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

status read_lump_header(block_pass& pass, lump_header& header) {
    header.offset = pass.position();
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
    unsigned char field[size_field_bytes];
    for (unsigned char& b : field) {
        const int byte = pass.get();
        if (byte == end_of_input) return short_read(pass);
        b = static_cast<unsigned char>(byte);
    }
    header.size = read_size(field);
    return status::ok;
}

}  // namespace zuk

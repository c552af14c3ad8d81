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

#include <span>

#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/messages.h"

namespace zuk {

status read_lump_header(byte_reader& in, lump_header& header) {
    header.stored_length = 0;
    header.name[0] = '\0';
    for (int stored = 0;; ++stored) {
        if (stored == max_name_bytes) return status::name_too_long;
        const int byte = in.get();
        if (byte == end_of_input) {
            if (in.failed()) return status::read_error;
            return stored == 0 ? status::archive_end : status::cut_short;
        }
        const auto b = static_cast<unsigned char>(byte);
        header.stored[header.stored_length++] = b;
        header.name[stored] = static_cast<char>(upper_case(b));
        header.name[stored + 1] = '\0';
        if (b == 0) break;
    }
    unsigned char* field = &header.stored[header.stored_length];
    for (int i = 0; i < size_field_bytes; ++i) {
        const int byte = in.get();
        if (byte == end_of_input) return short_read(in);
        field[i] = static_cast<unsigned char>(byte);
        ++header.stored_length;
    }
    header.size = read_size(field);
    return status::ok;
}

void write_header(const lump_header& header, byte_writer& out) {
    out.put(std::span<const unsigned char>(header.stored,
                                           static_cast<std::size_t>(header.stored_length)));
}

void report_lump_fault(status fault, const lump_header& header) {
    switch (fault) {
        case status::name_too_long:
            say::lump_name_too_long();
            break;
        case status::cut_short:
            say::lump_cut_short(header.name);
            break;
        case status::too_small:
            say::lump_too_small(header.name);
            break;
        default:
            break;
    }
}

}  // namespace zuk

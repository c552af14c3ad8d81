// The name and size field that begin every lump of an archive.
#pragma once

#include <cstdint>

#include "archive/lump_name.h"
#include "archive/size_field.h"
#include "io/status.h"

namespace zuk {

class byte_reader;
class byte_writer;

struct lump_header {
    // The header's bytes as stored, as far as they were read.
    unsigned char stored[max_name_bytes + size_field_bytes];
    int stored_length = 0;
    // The name upper-cased as far as it was read; the last byte is a NUL guard.
    char name[max_name_bytes + 1] = {};
    std::int32_t size = 0;
};

// Reads the next lump's header. archive_end when the input ends before its
// first byte; name_too_long, cut_short or read_error when it is not whole.
status read_lump_header(byte_reader& in, lump_header& header);

// Writes the header bytes that were read, unchanged.
void write_header(const lump_header& header, byte_writer& out);

// Prints the message for a fault of this lump: name_too_long, cut_short and
// too_small. Faults of the file as a whole are left to the caller.
void report_lump_fault(status fault, const lump_header& header);

}  // namespace zuk

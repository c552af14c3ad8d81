// The name and size field that begin every lump of an archive.
#pragma once

#include <cstdint>

#include "archive/lump_name.h"
#include "archive/size_field.h"
#include "archive/status.h"

namespace zuk {

class block_pass;

struct lump_header {
    std::uint64_t offset = 0;  // of the lump's first byte in the archive
    // The name's bytes as stored, as far as they were read, and a NUL guard.
    unsigned char stored[max_name_bytes + 1] = {};
    // The name upper-cased as far as it was read; the last byte is a NUL guard.
    char name[max_name_bytes + 1] = {};
    std::int32_t size = 0;
};

// Reads the next lump's header. archive_end when the input ends before its
// first byte; name_too_long, cut_short or read_error when it is not whole.
status read_lump_header(block_pass& pass, lump_header& header);

}  // namespace zuk

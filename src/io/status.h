// How a read, a lump handler or a walk over an archive ended.
#pragma once

namespace zuk {

class byte_reader;

enum class status {
    ok,
    archive_end,        // the input ended exactly where a new lump would begin
    name_too_long,      // fifty name bytes without a NUL
    cut_short,          // the input ended inside a lump or a palette block
    too_small,          // a lump's size field is too small for its kind
    read_error,         // a read failed with an error, not at the end
    write_error,        // a write, flush or close of the output failed
    no_master_palette,  // the archive holds no MAS lump
};

// The status of a read that got fewer bytes than it asked for.
status short_read(const byte_reader& in);

}  // namespace zuk

// Rewriting an input archive file into an output file, with the guards that
// keep the user's files safe: zukremap's step 3, and zukpal remap's.
#pragma once

#include <functional>

#include "archive/lump_header.h"
#include "archive/status.h"

namespace zuk {

class block_pass;

struct remap_files {
    const char* input;    // the archive read
    const char* palette;  // the palette file, which the output may not be either
    const char* output;   // the archive written
};

// Opens the input again (a regular file only), refuses an output that is
// the input, the palette file or standard output, asks `may_open_output`
// (which prints its own refusal), and only then opens the output and runs
// `rewrite` over the pass. Prints the message of any fault.
bool rewrite_archive_file(const remap_files& files, const std::function<status(block_pass&, lump_header&)>& rewrite,
                          const std::function<bool()>& may_open_output);

}  // namespace zuk

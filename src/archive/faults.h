// The one mapping from a fault to its message.
#pragma once

#include "archive/status.h"

namespace zuk {

// What a message names: the files of the run and the lump at fault.
struct fault_site {
    const char* input = nullptr;    // the archive read
    const char* palette = nullptr;  // the palette file
    const char* output = nullptr;   // the file written
    const char* lump = nullptr;     // the upper-cased name of the lump being read
    int number = 0;                 // the colour at fault
};

// Prints the message of a fault; nothing for ok, archive_end and done.
// Returns whether `result` was a success.
bool report(status result, const fault_site& site);

}  // namespace zuk

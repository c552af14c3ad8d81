// Whether two names lead to one file: the same name, a link, another
// spelling of the path; and whether a name leads to standard output.
#pragma once

namespace zuk {

// False when either does not exist or cannot be looked at.
bool same_file(const char* first, const char* second);

// Standard output is this file (the same device and file), as when the
// console is redirected to the output: the console text would then be
// written over it.
bool is_standard_output(const char* path);

}  // namespace zuk

// Whether two names lead to one file: the same name, a link, another
// spelling of the path.
#pragma once

namespace zuk {

// False when either does not exist or cannot be looked at.
bool same_file(const char* first, const char* second);

}  // namespace zuk

#include "io/file_name.h"

namespace zuk {

// The bytes are the name, whatever their encoding.
std::filesystem::path file_path(const char* name) { return std::filesystem::path(name); }

std::string name_of(const std::filesystem::path& path) { return path.string(); }

}  // namespace zuk

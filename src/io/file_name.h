// File names as the tools take them: strings of bytes, which on Windows are
// UTF-8 and are opened by their wide form, so that any name works there.
#pragma once

#include <filesystem>
#include <string>

namespace zuk {

std::filesystem::path file_path(const char* name);
// A path as such a string again.
std::string name_of(const std::filesystem::path& path);

// The last part of a name ("game.zuk" of "mods/game.zuk"), for titles.
inline std::string base_name(const char* name) { return name_of(file_path(name).filename()); }

}  // namespace zuk

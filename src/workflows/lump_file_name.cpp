#include "workflows/lump_file_name.h"

#include <cstdio>

#include "archive/lump_name.h"

namespace zuk {
namespace {

// Windows takes a name for a device by its part before the first dot, with
// any blanks and dots at the end of that part left out: "CON .MXS" too.
bool is_device_name(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
    const std::string base = upper_cased(stem);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (base == device) return true;
    }
    // COM0-COM9 and LPT0-LPT9.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '0' && base[3] <= '9';
}

}  // namespace

bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;
    return !is_device_name(name);
}

std::string numbered_file_name(std::size_t position, std::set<std::string>& taken) {
    // A position is never repeated, but an earlier lump may be named so.
    char numbered[48];
    std::snprintf(numbered, sizeof numbered, "lump-%04zu.png", position);
    for (int again = 2; !taken.insert(upper_cased(numbered)).second; ++again) {
        std::snprintf(numbered, sizeof numbered, "lump-%04zu-%d.png", position, again);
    }
    return numbered;
}

lump_file lump_file_name(const std::string& stored_name, std::size_t position,
                         std::set<std::string>& taken) {
    const std::string file = stored_name + ".png";
    const bool safe = is_safe_file_name(stored_name);
    if (safe && taken.insert(upper_cased(file)).second) return {file, file_naming::lump_name};
    return {numbered_file_name(position, taken),
            safe ? file_naming::repeated : file_naming::unsafe};
}

}  // namespace zuk

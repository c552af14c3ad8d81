/*
 * Converts names between UTF-8 and the UTF-16 that Windows paths hold, each way with one call to
 * measure and a second to fill the string.
 */
#include "io/file_name.h"

#include <windows.h>

namespace zuk {

std::filesystem::path file_path(const char* name) {
    // The -1 makes the call count the ending NUL too: "ab" gives 3, and the wide string is cut
    // back to 2 below.
    const int length = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (length <= 0) return std::filesystem::path(name);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), length);
    wide.pop_back();  // the NUL
    return std::filesystem::path(wide);
}

std::string name_of(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), name.data(),
                        length, nullptr, nullptr);
    return name;
}

}  // namespace zuk

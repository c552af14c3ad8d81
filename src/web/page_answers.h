// The page's commands one by one, and what they share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/rgb_picture.h"
#include "zukpal/command_line.h"

namespace zuk {

int page_report(const command_line& line);
int page_lumps(const command_line& line);
// page-lump, and page-art when `new_palette` is false.
int page_lump(const command_line& line, bool new_palette);

// Appends the first `pixels` pixels of `picture` as RGBA, opaque, and the
// rest as clear.
void append_rgba(std::vector<std::uint8_t>& into, const rgb_picture& picture, std::size_t pixels);

// Writes an answer to `path`; prints the message when that fails.
bool write_answer(const std::string& path, std::span<const std::uint8_t> bytes);
bool write_answer(const std::string& path, const std::string& text);

}  // namespace zuk

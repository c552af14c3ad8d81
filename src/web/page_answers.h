// The page's commands one by one, and what they share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/palette_loading.h"
#include "archive/progress.h"
#include "palette/palette.h"
#include "pictures/rgb_picture.h"
#include "web/page_commands.h"
#include "workflows/command_line.h"

namespace zuk {

int page_report(const command_line& line);
int page_index(const command_line& line);
// zukpal's extract --all, with the options of the page's form, through `call.zukpal`.
int page_extract_zip(const command_line& line, const page_call& call);
// The page's commands that read lumps at the offsets of their headers (`at`,
// from --at), or, page-lump and page-art with none, the lump --lump names.
int page_lumps(const command_line& line, std::span<const std::uint64_t> at);
// page-lump, and page-art when `new_palette` is false: the lump --lump
// names, or the one at its offset in `at`.
int page_lump(const command_line& line, bool new_palette, std::span<const std::uint64_t> at);

// Appends the first `pixels` pixels of `picture` as RGBA, opaque, and the
// rest as clear.
void append_rgba(std::vector<std::uint8_t>& into, const rgb_picture& picture, std::size_t pixels);

// Opens the archive and reads its own palette, for lumps drawn before a new
// palette is chosen.
bool load_archive_palette(const char* path, archive_source& archive, palette& colours,
                          archive_progress& progress);

// Writes an answer to `path`; prints the message when that fails.
bool write_answer(const std::string& path, std::span<const std::uint8_t> bytes);
bool write_answer(const std::string& path, const std::string& text);

}  // namespace zuk

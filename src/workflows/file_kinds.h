// What a file given in the wrong place is, so that a message names it:
// a palette given as the archive, an archive given as the palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "archive/palette_loading.h"

namespace zuk {

// The bytes walk as lumps to their very end, as an archive does.
bool walks_as_lumps(std::span<const std::uint8_t> data);

// The archive is no archive but a palette file or a picture of a kind
// import knows: says so ("new.mas is a MAS palette file (1543 bytes), not
// a lump archive; zukpal list takes an archive"). The archive is read from
// its start and left there; a pipe is left alone.
bool archive_is_other_kind(const archive_source& archive, const char* command);
// The same, with no message: the kind the archive is instead ("a GIMP
// palette") and its size; empty when it may be an archive.
std::string kind_instead_of_archive(const archive_source& archive, std::uint64_t& size);

// An archive given where a palette goes: says so. `data` is the file's.
bool palette_is_an_archive(const char* path, std::span<const std::uint8_t> data);

}  // namespace zuk

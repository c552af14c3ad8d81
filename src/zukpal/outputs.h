// zukpal's output files: never half-written, and never written over a file
// of another kind unless the user says so with --force.
#pragma once

#include <cstdint>
#include <span>

namespace zuk {

enum class output_kind { mas_palette, gimp_palette, png_image, lump_archive };

// Whether `path` may be written: it does not exist, is empty, is not a
// regular file (then it is written in place), or already holds a file of
// this kind; or `force` is set. Otherwise prints the refusal.
bool may_overwrite(const char* path, output_kind kind, bool force);

// Writing `output` would destroy `input`: prints the message.
bool refuse_same_file(const char* input, const char* output);

// Writes the whole file through a temporary file beside it; prints
// "couldn't write output file" when that fails.
bool write_output(const char* path, std::span<const std::uint8_t> data);

}  // namespace zuk

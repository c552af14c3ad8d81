// Every line the tools print. All of them go to the console stream, which is
// standard output unless a caller redirects it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zuk {

void set_console(std::FILE* stream);
std::FILE* console();

namespace say {

// zukremap's usage text: two writes, the second without a line end.
void usage(const char* program);

void cannot_open_mas_file(const char* path);
void cannot_open_input_file(const char* path);
void cannot_open_output_file(const char* path);
void cannot_read_mas_file(const char* path);
void cannot_read_input_file(const char* path);
void cannot_write_output_file(const char* path);
void same_file(const char* input, const char* output);
void mas_file_too_short(const char* path);
void no_mas_lump(const char* path);

void lump_name_too_long();
void lump_cut_short(const char* name);
void lump_too_small(const char* name);

void reading_mas(std::int32_t size);
void reading_old_palette();
void skipping(const char* name, std::int32_t size);
void translating_mas(std::int32_t size);
void translating_mxs_til(std::int32_t size);
void translating_pal(std::int32_t size);
void copying(const char* name, std::int32_t size);

}  // namespace say
}  // namespace zuk

#include "io/messages.h"

namespace zuk {
namespace {

std::FILE* console_stream = nullptr;

}  // namespace

void set_console(std::FILE* stream) { console_stream = stream; }

std::FILE* console() { return console_stream != nullptr ? console_stream : stdout; }

namespace say {

void usage(const char* program) {
    std::fprintf(console(), "syntax: %s <zukfile.zuk> <newpalette.mas> <outfile.zuk>\n\n", program);
    std::fputs(
        "input and output filenames must be different. if necessary, change the input file's "
        "extension to something like .old or .bak.",
        console());
}

void cannot_open_mas_file(const char* path) {
    std::fprintf(console(), "ERROR: couldn't open MAS file %s\n", path);
}
void cannot_open_input_file(const char* path) {
    std::fprintf(console(), "ERROR: couldn't open input file %s\n", path);
}
void cannot_open_output_file(const char* path) {
    std::fprintf(console(), "ERROR: couldn't open output file %s\n", path);
}
void cannot_read_mas_file(const char* path) {
    std::fprintf(console(), "ERROR: couldn't read MAS file %s\n", path);
}
void cannot_read_input_file(const char* path) {
    std::fprintf(console(), "ERROR: couldn't read input file %s\n", path);
}
void cannot_write_output_file(const char* path) {
    std::fprintf(console(), "ERROR: couldn't write output file %s\n", path);
}
void same_file(const char* input, const char* output) {
    std::fprintf(console(), "ERROR: input file %s and output file %s are the same file\n", input,
                 output);
}
void mas_file_too_short(const char* path) {
    std::fprintf(console(), "ERROR: MAS file %s is too short\n", path);
}
void no_mas_lump(const char* path) {
    std::fprintf(console(), "ERROR: no MAS lump in input file %s\n", path);
}

void lump_name_too_long() { std::fputs("ERROR: bad ZUK file (lump name too long)\n", console()); }
void lump_cut_short(const char* name) {
    std::fprintf(console(), "ERROR: bad ZUK file (lump %s is cut short)\n", name);
}
void lump_too_small(const char* name) {
    std::fprintf(console(), "ERROR: bad ZUK file (lump %s is too small)\n", name);
}

void reading_mas(std::int32_t size) { std::fprintf(console(), "reading mas %d\n", size); }
void reading_old_palette() { std::fputs("reading old palette\n", console()); }
void skipping(const char* name, std::int32_t size) {
    std::fprintf(console(), "skipping %s (%d bytes)\n", name, size);
}
void translating_mas(std::int32_t size) { std::fprintf(console(), "translating mas %d\n", size); }
void translating_mxs_til(std::int32_t size) {
    std::fprintf(console(), "translating mxs/til %d\n", size);
}
void translating_pal(std::int32_t size) { std::fprintf(console(), "translating pal %d\n", size); }
void copying(const char* name, std::int32_t size) {
    std::fprintf(console(), "copying %s (%d bytes) \n", name, size);
}

}  // namespace say
}  // namespace zuk

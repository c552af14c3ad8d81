// Runs palette import on fuzzer bytes, as zukpal import does, and checks
// that an accepted palette is one that a palette block can hold: at most 256
// colours, each component 0-63, black after the last colour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "palette/palette_formats.h"
#include "pictures/png_palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const zuk::import_result result = zuk::import_any_palette(bytes);
    if (result.fault != zuk::import_fault::none) return 0;
    bool holds = result.count >= 0 && result.count <= zuk::palette_colours &&
                 zuk::first_entry_above_six_bits(result.colours) < 0;
    for (std::size_t i = static_cast<std::size_t>(result.count); holds && i < result.colours.size();
         ++i) {
        holds = result.colours[i] == zuk::colour{0, 0, 0};
    }
    if (!holds) {
        std::fprintf(stderr, "import accepted a palette a block cannot hold (%d colours)\n",
                     result.count);
        std::abort();
    }
    return 0;
}

// Runs the whole of zukremap on fuzzer bytes and checks what must hold of
// every run, beyond not crashing:
//   - a run that ends with status 0 wrote exactly as many bytes as the input has;
//   - no run writes more bytes than the input has;
//   - a run that ends with -1 printed an "ERROR: " line as its last line.
// Lump names are printed as stored and may hold anything, line ends and
// "ERROR: " included, so the last line is recognised by its ending: every
// error line ends in a way that no progress line can.
//
// Input layout: two bytes, little-endian, give the palette file's length
// (modulo 2048), then the palette file, then the archive.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "fuzz_files.h"
#include "zukremap/zukremap.h"

using namespace zuk::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t palette_length =
        std::min<std::size_t>((data[0] | data[1] << 8) % 2048, size - 2);
    const std::uint8_t* palette = data + 2;
    const std::uint8_t* archive = palette + palette_length;
    const std::size_t archive_length = size - 2 - palette_length;

    const std::string in = work_dir("zukremap") + "/in.zuk";
    const std::string mas = work_dir("zukremap") + "/new.mas";
    const std::string out = work_dir("zukremap") + "/out.zuk";
    write_file(mas, palette, palette_length);
    write_file(in, archive, archive_length);
    unlink(out.c_str());

    char* buffer = nullptr;
    std::size_t buffer_size = 0;
    std::FILE* console = open_memstream(&buffer, &buffer_size);
    zuk::set_console(console);
    std::string program = "zukremap";
    std::string arguments[] = {in, mas, out};
    char* argv[] = {program.data(), arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    nullptr};
    const int status = zuk::run_zukremap(4, argv);
    zuk::set_console(nullptr);
    std::fclose(console);
    const std::string text(buffer, buffer_size);
    std::free(buffer);

    const long written = file_size(out);
    const auto input_bytes = static_cast<long>(archive_length);
    require(status == 0 || status == -1, "the status is 0 or -1", text);
    require(written <= input_bytes, "no more bytes written than the input has", text);
    if (status == 0)
        require(written == input_bytes, "a successful run writes the input's length", text);
    if (status == -1) {
        const std::string endings[] = {
            "ERROR: bad ZUK file (lump name too long)\n",
            " is cut short)\n",
            " is too small)\n",
            "ERROR: MAS file " + mas + " is too short\n",
            " not a MAS palette; convert it with zukpal import\n",
            " has a value above 63)\n",
            "ERROR: couldn't read MAS file " + mas + "\n",
            "ERROR: couldn't read input file " + in + "\n",
            "ERROR: no MAS lump in input file " + in + "\n",
            "ERROR: couldn't write output file " + out + "\n",
        };
        bool ends_in_error = false;
        for (const std::string& ending : endings) {
            ends_in_error = ends_in_error ||
                            (text.size() >= ending.size() &&
                             text.compare(text.size() - ending.size(), ending.size(), ending) == 0);
        }
        require(ends_in_error, "a failed run's last line is an ERROR line", text);
    }
    return 0;
}

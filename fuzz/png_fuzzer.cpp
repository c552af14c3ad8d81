// Runs zukpal's PNG readers and writers on fuzzer bytes taken as a PNG
// file: insert into a small archive, extract of the lump it made, and
// import of its palette. Checks what must hold of every run, beyond not
// crashing:
//   - the status is 0 or 1;
//   - a failed insert or import leaves no output behind;
//   - an insert that ends with 0 wrote the archive with the lump in place, as
//     large as the picture;
//   - the lump extracted again is a PNG file that reads back, the lump's size.
//
// Input layout:
//   offset  length  meaning
//   0       1       bit 0 --dither, bit 1 --transparent 0, bit 2 into the PAL
//                   lump (else a new MXS lump), bit 3 extract with --png-level 0
//   1       ...     the PNG file
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "fixtures/archive_builder.h"
#include "fuzz_files.h"
#include "pictures/png_decoding.h"
#include "zukpal/zukpal.h"

using namespace zuk::fuzzing;

namespace {

struct run {
    int status;
    std::string console;
};

run zukpal(std::vector<std::string> words) {
    words.insert(words.begin(), "zukpal");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* console = open_memstream(&buffer, &size);
    zuk::set_console(console);
    const int status = zuk::run_zukpal(static_cast<int>(words.size()), argv.data());
    zuk::set_console(nullptr);
    std::fclose(console);
    run result{status, std::string(buffer, size)};
    std::free(buffer);
    return result;
}

// Counts what a PNG file decodes to, keeping nothing.
class counted_rows final : public zuk::rgba_rows {
  public:
    bool begin(const zuk::png_header& header) override {
        width = header.width;
        height = header.height;
        return true;
    }
    bool row(std::uint32_t, std::span<const std::uint8_t>) override {
        ++rows;
        return true;
    }
    bool pass_row(std::uint32_t, std::uint32_t, std::uint32_t,
                  std::span<const std::uint8_t>) override {
        ++rows;
        return true;
    }
    std::uint32_t width = 0, height = 0, rows = 0;
};

const zuk::bytes& archive() {
    static const zuk::bytes built = [] {
        zuk::palette colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                          static_cast<std::uint8_t>(63 - i / 8)};
        }
        zuk::bytes pal(7 + 16, 3);
        return zuk::archive_builder()
            .lump("palette.mas", zuk::palette_block_data(colours))
            .lump("hero.mxs", zuk::bytes(16, 1))
            .lump("sky.pal", pal)
            .build();
    }();
    return built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    const std::string dir = work_dir("png");
    const std::string archive_path = dir + "/in.zuk";
    const std::string png = dir + "/art.png";
    const std::string out = dir + "/out.zuk";
    const std::string back = dir + "/back.png";
    const std::string mas = dir + "/out.mas";
    static const bool written = [&] {
        write_file(archive_path, archive().data(), archive().size());
        return true;
    }();
    (void)written;
    write_file(png, data + 1, size - 1);
    for (const std::string& path : {out, back, mas}) unlink(path.c_str());

    const std::string lump = (options & 4) != 0 ? "sky.pal" : "art.mxs";
    std::vector<std::string> insert = {"insert", archive_path, lump, png, out};
    if ((options & 1) != 0) insert.push_back("--dither");
    if ((options & 2) != 0) insert.insert(insert.end(), {"--transparent", "0"});
    const run inserted = zukpal(insert);
    require(inserted.status == 0 || inserted.status == 1, "insert's status is 0 or 1",
            inserted.console);
    if (inserted.status == 1)
        require(file_size(out) == -1, "a failed insert leaves no output", inserted.console);
    if (inserted.status == 0) {
        // The new lump: the art's pixels, in place of the PAL lump's 16
        // indices or added with its name (8 bytes), and its size field.
        std::FILE* art = std::fopen(png.c_str(), "rb");
        counted_rows read;
        zuk::decode_png(art, read);
        std::fclose(art);
        const long pixels = static_cast<long>(read.width) * static_cast<long>(read.height);
        const long grown = file_size(out) - static_cast<long>(archive().size());
        require(grown == ((options & 4) != 0 ? pixels - 16 : 8 + 4 + pixels),
                "an insert writes the archive with the lump in place", inserted.console);
        std::vector<std::string> extract = {"extract", out, lump, back, "--width", "1"};
        if ((options & 8) != 0) extract.insert(extract.end(), {"--png-level", "0"});
        const run extracted = zukpal(extract);
        require(extracted.status == 0, "the inserted lump extracts", extracted.console);
        std::FILE* file = std::fopen(back.c_str(), "rb");
        require(file != nullptr, "extract wrote its file", extracted.console);
        counted_rows rows;
        const zuk::png_outcome outcome = zuk::decode_png(file, rows);
        std::fclose(file);
        require(
            outcome.fault == zuk::png_fault::none && rows.width == 1 && rows.rows == rows.height,
            "the extracted lump reads back", extracted.console);
    }
    const run imported = zukpal({"import", png, mas});
    require(imported.status == 0 || imported.status == 1, "import's status is 0 or 1",
            imported.console);
    if (imported.status == 1)
        require(file_size(mas) == -1, "a failed import leaves no output", imported.console);
    if (imported.status == 0)
        require(file_size(mas) == 1543, "an import writes a palette block", imported.console);
    return 0;
}

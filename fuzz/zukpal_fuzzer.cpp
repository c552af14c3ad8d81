// Runs every zukpal command on fuzzer bytes: the command line's options, the
// palette file in any format import reads, and the archive. Checks what must
// hold of every run, beyond not crashing:
//   - the status is 0, 1 (a failure) or 2 (a command line it cannot take);
//   - a remap that ends with 0, and was not asked for its help, wrote
//     exactly as many bytes as the archive has;
//   - a failed remap leaves no output behind.
//
// Input layout:
//   offset  length  meaning
//   0       1       the command: its row in zukpal's table of commands,
//                   modulo their number
//   1       1       which options take the option text: bit 0 --keep, bit 1
//                   --targets, bit 2 --width, bit 3 --lump; bit 4 adds --png,
//                   bit 5 -v, bit 6 preview's --heat or report's --summary;
//                   bit 7 makes a SOURCE the archive, not the palette file
//
// The operands are the command's first form in its synopsis: ARCHIVE (one
// of them, for ARCHIVE... and [ARCHIVE]...) the archive, NEWPALETTE and ART.png the palette file,
// SOURCE either, LUMP the option text, an OUT the output.
//   2       2       n, the option text's length, little-endian (modulo 64)
//   4       n       the option text
//   4 + n   2       m, the palette file's length, little-endian (modulo 4096)
//   6 + n   m       the palette file
//   6 + n + m       the archive, to the end
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/exit_status.h"
#include "fuzz_files.h"
#include "zukpal/command_table.h"
#include "zukpal/zukpal.h"

using namespace zuk::fuzzing;

namespace {

// Takes `count` bytes from the front of the input, or what is left.
struct reader {
    const std::uint8_t* at;
    std::size_t left;

    std::size_t length(std::size_t modulo) {
        if (left < 2) return 0;
        const std::size_t n = (at[0] | at[1] << 8) % modulo;
        at += 2;
        left -= 2;
        return std::min(n, left);
    }
    std::string text(std::size_t n) {
        std::string taken(reinterpret_cast<const char*>(at), n);
        at += n;
        left -= n;
        return taken;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::span<const zuk::zukpal_command> commands = zuk::zukpal_commands();
    const zuk::zukpal_command& row = commands[data[0] % commands.size()];
    const std::string command(row.form.name);
    const std::uint8_t options = data[1];
    reader in{data + 2, size - 2};
    const std::string option_text = in.text(in.length(64));
    const std::string palette = in.text(in.length(4096));
    const std::string archive = in.text(in.left);

    const std::string archive_path = work_dir("zukpal") + "/in.zuk";
    const std::string palette_path = work_dir("zukpal") + "/new.pal";
    const std::string out = work_dir("zukpal") + "/out";
    const std::string picture = work_dir("zukpal") + "/out.png";
    write_file(archive_path, archive.data(), archive.size());
    write_file(palette_path, palette.data(), palette.size());
    unlink(out.c_str());
    unlink(picture.c_str());

    std::vector<std::string> words = {"zukpal", command};
    const std::string forms = synopsis_lines(row);
    std::istringstream synopsis{forms.substr(0, forms.find('\n'))};
    std::string operand;
    synopsis >> operand >> operand;  // zukpal NAME
    while (synopsis >> operand && (operand[0] != '[' || operand.starts_with("[ARCHIVE]")) &&
           operand[0] != '-') {
        if (operand.starts_with("ARCHIVE") || operand.starts_with("[ARCHIVE]"))
            words.push_back(archive_path);
        else if (operand == "SOURCE")
            words.push_back((options & 128) != 0 ? archive_path : palette_path);
        else if (operand == "LUMP")
            words.push_back(option_text);
        else if (operand.starts_with("OUT"))
            words.push_back(command == "palette" ? out + ".gpl" : out);
        else
            words.push_back(palette_path);
    }
    const char* const option_names[] = {"--keep", "--targets", "--width", "--lump"};
    for (int bit = 0; bit < 4; ++bit) {
        if ((options >> bit & 1) != 0) words.insert(words.end(), {option_names[bit], option_text});
    }
    if ((options & 16) != 0 || command == "preview") words.insert(words.end(), {"--png", picture});
    if ((options & 32) != 0) words.push_back("-v");
    if ((options & 64) != 0 && command == "preview") words.push_back("--heat");
    if ((options & 64) != 0 && command == "report") words.push_back("--summary");

    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    char* buffer = nullptr;
    std::size_t buffer_size = 0;
    std::FILE* console = open_memstream(&buffer, &buffer_size);
    zuk::set_console(console);
    const int status = zuk::run_zukpal(static_cast<int>(words.size()), argv.data());
    zuk::set_console(nullptr);
    std::fclose(console);
    const std::string text(buffer, buffer_size);
    std::free(buffer);

    require(status == 0 || status == zuk::exit_failed || status == zuk::exit_usage,
            "the status is 0, 1 or 2", text);
    // A help asked for anywhere (an option text may be -h) ends the run at its help.
    const bool help = std::any_of(argv.begin(), argv.end() - 1, [](const char* word) {
        return std::string_view(word) == "-h" || std::string_view(word) == "--help";
    });
    if (command == "remap" && !help) {
        const long written = file_size(out);
        if (status == 0)
            require(written == static_cast<long>(archive.size()),
                    "a remap writes the archive's length", text);
        if (status != 0) require(written == -1, "a failed remap leaves no output", text);
    }
    return 0;
}

#include "tool_runs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "memory_files.h"
#include "web/page_commands.h"
#include "zukpal/command_table.h"
#include "zukpal/zukpal.h"
#include "zukremap/zukremap.h"

namespace zuk::testing {

std::string because(int error) { return std::string(": ") + std::strerror(error); }

console_capture::console_capture() : stream_(anonymous_file()) {
    if (stream_ == nullptr) std::abort();
    set_console(stream_);
}

console_capture::~console_capture() {
    set_console(nullptr);
    std::fclose(stream_);
}

std::string console_capture::text() {
    console_release();
    std::fflush(stream_);
    const long end = std::ftell(stream_);
    std::string text(static_cast<std::size_t>(end), '\0');
    std::rewind(stream_);
    const std::size_t got = std::fread(text.data(), 1, text.size(), stream_);
    text.resize(got);
    std::fseek(stream_, end, SEEK_SET);
    return text;
}

namespace {

int call_tool(int (*tool)(int, char**), const char* name,
              const std::vector<std::string>& arguments) {
    std::vector<std::string> words{name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return tool(static_cast<int>(words.size()), argv.data());
}

}  // namespace

run_result run_tool(int (*tool)(int, char**), const char* name,
                    const std::vector<std::string>& arguments) {
    console_capture console;
    const int status = call_tool(tool, name, arguments);
    check_every_png();
    return {status, console.text()};
}

streams_run run_zukpal_apart(const std::vector<std::string>& arguments) {
    std::FILE* output = anonymous_file();
    std::FILE* errors = anonymous_file();
    if (output == nullptr || errors == nullptr) std::abort();
    set_console_apart(output, errors);
    const int status = call_tool(zuk::run_zukpal, "zukpal", arguments);
    set_console(nullptr);
    check_every_png();
    const auto text = [](std::FILE* file) {
        const bytes held = contents(file);
        std::fclose(file);
        return std::string(held.begin(), held.end());
    };
    return {status, text(output), text(errors)};
}

run_result run_zukremap(const std::vector<std::string>& arguments) {
    return run_tool(zuk::run_zukremap, "zukremap", arguments);
}

int run_named_on_console(bool zukremap, const std::string& name,
                         const std::vector<std::string>& arguments) {
    return call_tool(zukremap ? zuk::run_zukremap : zuk::run_zukpal, name.c_str(), arguments);
}

run_result run_zukpal(const std::vector<std::string>& arguments) {
    return run_tool(zuk::run_zukpal, "zukpal", arguments);
}

run_result run_page_module(const std::vector<std::string>& arguments) {
    static constexpr zukpal_front_end zukpal{zuk::run_zukpal, zuk::say_zukpal_usage,
                                             zuk::say_usage_fault};
    return run_tool([](int argc, char** argv) { return run_page(argc, argv, zukpal); }, "zukpal",
                    arguments);
}

}  // namespace zuk::testing

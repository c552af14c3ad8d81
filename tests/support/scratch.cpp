#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "console/console.h"
#include "zukpal/zukpal.h"
#include "zukremap/zukremap.h"

namespace zuk::testing {

namespace {

std::mutex live_mutex;
std::set<const scratch_dir*>& live_dirs() {
    static std::set<const scratch_dir*> dirs;
    return dirs;
}

// pngcheck's path, once looked for; empty without it (or on Windows).
const std::string& pngcheck() {
    static const std::string path = [] {
#ifdef _WIN32
        return std::string();
#else
        for (const char* candidate : {"/usr/bin/pngcheck", "/usr/local/bin/pngcheck"}) {
            if (access(candidate, X_OK) == 0) return std::string(candidate);
        }
        return std::string();
#endif
    }();
    return path;
}

}  // namespace

void check_with_pngcheck(const std::vector<std::string>& files) {
    if (pngcheck().empty() || files.empty()) return;
#ifndef _WIN32
    std::string command = pngcheck() + " -q";
    for (const std::string& name : files) command += " '" + name + "'";
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return;
    std::string said;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) said.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "pngcheck found faults in PNG files the tools wrote:\n" << said;
#endif
}

void scratch_dir::check_pngs() const {
    if (pngcheck().empty()) return;
    std::vector<std::string> fresh;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error) ||
            it->path().extension() != ".png")
            continue;
        const std::string name = it->path().string();
        bytes now = read_file(name);
        // What does not begin as a PNG file (a test's own bytes under a
        // .png name, written through the io layer) is no PNG file of the tools.
        static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (now.size() < sizeof signature || !std::equal(std::begin(signature), std::end(signature), now.begin())) {
            continue;
        }
        const auto known = seen_.find(name);
        if (known != seen_.end() && known->second == now) continue;
        seen_[name] = std::move(now);
        fresh.push_back(name);
    }
    check_with_pngcheck(fresh);
}

void check_every_png() {
    const std::lock_guard lock(live_mutex);
    for (const scratch_dir* dir : live_dirs()) dir->check_pngs();
}

scratch_dir::scratch_dir() {
    {
        const std::lock_guard lock(live_mutex);
        live_dirs().insert(this);
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("zuk-test-" + std::to_string(random() % 100000000));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            root_ = candidate;
            return;
        }
    }
    std::abort();
}

scratch_dir::~scratch_dir() {
    {
        const std::lock_guard lock(live_mutex);
        live_dirs().erase(this);
    }
    check_pngs();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string scratch_dir::path(const std::string& name) const { return (root_ / name).string(); }

std::string scratch_dir::write(const std::string& name, const bytes& data) const {
    const std::string file = path(name);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    seen_[file] = data;
    return file;
}

bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> names_in(const std::string& folder, bool hidden) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!hidden || name.front() == '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// A temporary file that goes away when closed. Windows's tmpfile() picks
// names that tests running side by side can share, so there each file gets
// a name of its own in a directory of this process's.
std::FILE* anonymous_file() {
#ifdef _WIN32
    static const scratch_dir dir;
    static std::atomic<unsigned> count{0};
    const std::string name = dir.path("anonymous-" + std::to_string(count++));
    return std::fopen(name.c_str(), "w+bD");  // D: removed when closed
#else
    return std::tmpfile();
#endif
}

}  // namespace

console_capture::console_capture() : stream_(anonymous_file()) {
    if (stream_ == nullptr) std::abort();
    set_console(stream_);
}

console_capture::~console_capture() {
    set_console(nullptr);
    std::fclose(stream_);
}

std::string console_capture::text() {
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

run_result run_zukremap(const std::vector<std::string>& arguments) {
    return run_tool(zuk::run_zukremap, "zukremap", arguments);
}

int run_zukremap_on_console(const std::vector<std::string>& arguments) {
    return call_tool(zuk::run_zukremap, "zukremap", arguments);
}

int run_zukpal_on_console(const std::vector<std::string>& arguments) {
    return call_tool(zuk::run_zukpal, "zukpal", arguments);
}

int run_named_on_console(bool zukremap, const std::string& name,
                         const std::vector<std::string>& arguments) {
    return call_tool(zukremap ? zuk::run_zukremap : zuk::run_zukpal, name.c_str(), arguments);
}

run_result run_zukpal(const std::vector<std::string>& arguments) {
    return run_tool(zuk::run_zukpal, "zukpal", arguments);
}

}  // namespace zuk::testing

namespace zuk::testing {

file_ptr memory_input(const bytes& data) {
    file_ptr file(anonymous_file());
    if (!file) std::abort();
        // Written beside stdio, so that the stream has seen no I/O when the
        // reader sets its buffering.
#ifdef _WIN32
    const int fd = _fileno(file.get());
    for (std::size_t at = 0; at < data.size();) {
        const int wrote =
            _write(fd, data.data() + at,
                   static_cast<unsigned>(std::min<std::size_t>(data.size() - at, 1 << 20)));
        if (wrote <= 0) std::abort();
        at += static_cast<std::size_t>(wrote);
    }
    if (_lseek(fd, 0, SEEK_SET) != 0) std::abort();
#else
    const int fd = fileno(file.get());
    for (std::size_t at = 0; at < data.size();) {
        const ssize_t wrote = ::write(fd, data.data() + at, data.size() - at);
        if (wrote <= 0) std::abort();
        at += static_cast<std::size_t>(wrote);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) std::abort();
#endif
    return file;
}

file_ptr memory_output() {
    file_ptr file(anonymous_file());
    if (!file) std::abort();
    return file;
}

file_ptr unwritable_stream(const scratch_dir& dir) {
    file_ptr file(std::fopen(dir.write("read-only", {}).c_str(), "rb"));
    if (!file) std::abort();
    return file;
}

bytes contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    // The writers leave the stream unbuffered, so read it a block at a time.
    bytes data;
    unsigned char block[64 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        data.insert(data.end(), block, block + got);
    }
    return data;
}

}  // namespace zuk::testing

namespace zuk::testing {

pass_run run_pass_with(pass_threads threads, const bytes& input,
                       const std::function<status(block_pass&)>& work) {
    const file_ptr in_file = memory_input(input);
    const file_ptr out_file = memory_output();
    console_capture console;
    status result;
    bool finished;
    {
        block_pass pass(in_file.get(), out_file.get(), threads);
        result = work(pass);
        finished = pass.finish();
    }
    return {result, console.text(), contents(out_file.get()), finished};
}

pass_run run_pass(const bytes& input, const std::function<status(block_pass&)>& work) {
    const pass_run first = run_pass_with(every_pass_threads[0], input, work);
    for (const pass_threads threads : every_pass_threads) {
        const pass_run run = run_pass_with(threads, input, work);
        const int way = static_cast<int>(threads);
        EXPECT_EQ(run.result, first.result) << "threads " << way;
        EXPECT_EQ(run.console, first.console) << "threads " << way;
        EXPECT_EQ(run.output, first.output) << "threads " << way;
        EXPECT_EQ(run.finished, first.finished) << "threads " << way;
    }
    return first;
}

}  // namespace zuk::testing

#include "scratch_dir.h"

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
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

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

std::size_t hash_of(const bytes& data) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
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
        if (now.size() < sizeof signature ||
            !std::equal(std::begin(signature), std::end(signature), now.begin())) {
            continue;
        }
        if (!seen_[name].insert(hash_of(now)).second) continue;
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
    seen_[file].insert(hash_of(data));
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

}  // namespace zuk::testing

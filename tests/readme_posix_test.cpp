// The documents' commands, run as written, and their links followed. Every
// ```sh block of the documents, in their order, makes one shell script, run in a scratch folder
// that holds a copy of the repository's examples/ and nothing else, with the
// tools on the PATH. So a command that needs a file the documents do not
// make, or a palette they name but do not copy, fails here as it would for
// a reader. A block after the line "<!-- not run by the README test: ... -->"
// is left out, for it builds or installs the project.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/palette_loading.h"
#include "console/console_progress.h"
#include "palette/palette_block.h"
#include "scratch_dir.h"
#include "shell.h"
#include "tool_runs.h"

namespace zuk {
namespace {

// The documents whose commands are run, in this order, from the top of the
// repository.
const char* const documents[] = {"README.md", "docs/manual.md", "docs/architecture.md",
                                 "CONTRIBUTING.md"};

constexpr std::string_view skip_marker = "<!-- not run by the README test:";

struct shell_block {
    std::string where;  // the document and the line of its fence
    std::string text;
};

// The ```sh blocks of a document, their indent taken off, but those after
// the marker.
std::vector<shell_block> shell_blocks(const std::string& name, std::istream& document) {
    std::vector<shell_block> blocks;
    std::string line, previous;
    int number = 0;
    bool inside = false, skipped = false;
    std::size_t indent = 0;
    while (std::getline(document, line)) {
        ++number;
        const std::size_t start = line.find_first_not_of(' ');
        const std::string trimmed = start == std::string::npos ? "" : line.substr(start);
        if (!inside && trimmed.starts_with("```")) {
            inside = true;
            indent = start;
            skipped = trimmed != "```sh" || previous.starts_with(skip_marker);
            if (!skipped) blocks.push_back({name + ":" + std::to_string(number), ""});
        } else if (inside && trimmed == "```") {
            inside = false;
        } else if (inside && !skipped) {
            blocks.back().text += (line.size() > indent ? line.substr(indent) : "") + "\n";
        }
        if (!trimmed.empty()) previous = trimmed;
    }
    return blocks;
}

palette palette_of_archive(const std::string& path) {
    archive_source archive = open_archive_source(path.c_str());
    palette colours{};
    testing::console_capture quiet;
    console_progress progress(console_progress::lines::faults_only);
    EXPECT_TRUE(load_old_palette(archive, colours, progress)) << path << ": " << quiet.text();
    return colours;
}

palette palette_of_file(const std::string& path) {
    const testing::bytes data = testing::read_file(path);
    palette_block block{};
    EXPECT_EQ(data.size(), block.size()) << path;
    std::copy_n(data.begin(), std::min(data.size(), block.size()), block.begin());
    return decode_palette(block);
}

// A heading's anchor as the documents' links spell it: lower case, blanks
// as hyphens, punctuation dropped.
std::string anchor_of(std::string_view heading) {
    std::string anchor;
    for (const char c : heading) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(byte));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

struct document_text {
    std::vector<std::string> anchors;
    std::vector<std::string> links;  // the targets of [text](target), outside code
};

document_text read_document(const std::filesystem::path& path) {
    document_text document;
    std::ifstream in(path);
    std::string line;
    bool code = false;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(' ') != std::string::npos &&
            line.substr(line.find_first_not_of(' ')).starts_with("```")) {
            code = !code;
            continue;
        }
        if (code) continue;
        if (line.starts_with("#")) {
            const std::size_t text = line.find_first_not_of('#');
            document.anchors.push_back(anchor_of(line.substr(line.find_first_not_of(' ', text))));
        }
        for (std::size_t at = line.find("]("); at != std::string::npos;
             at = line.find("](", at + 2)) {
            const std::size_t end = line.find(')', at);
            if (end != std::string::npos)
                document.links.push_back(line.substr(at + 2, end - at - 2));
        }
    }
    return document;
}

TEST(Documents, EveryLinkLeadsToAFileAndAHeadingInIt) {
    const std::filesystem::path root = ZUK_SOURCE_DIR;
    for (const char* name : documents) {
        const std::filesystem::path path = root / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        for (const std::string& link : read_document(path).links) {
            if (link.starts_with("http://") || link.starts_with("https://")) continue;
            const std::size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const std::filesystem::path target =
                file.empty() ? path : (path.parent_path() / file).lexically_normal();
            ASSERT_TRUE(std::filesystem::exists(target)) << name << ": " << link;
            if (hash == std::string::npos) continue;
            const std::vector<std::string> anchors = read_document(target).anchors;
            const bool found =
                std::find(anchors.begin(), anchors.end(), link.substr(hash + 1)) != anchors.end();
            EXPECT_TRUE(found) << name << ": " << link;
        }
    }
}

TEST(Readme, EveryCommandRunsAsWrittenInAFolderOfItsOwn) {
    testing::scratch_dir dir;
    std::string root = dir.path("");
    root.pop_back();  // the slash
    std::filesystem::copy(EXAMPLES_DIR, root + "/examples",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(root + "/home");

    std::string script = "set -euo pipefail\n";
    for (const char* name : documents) {
        std::ifstream document(std::string(ZUK_SOURCE_DIR) + "/" + name);
        ASSERT_TRUE(document) << name;
        for (const shell_block& block : shell_blocks(name, document)) {
            script += "echo '== " + block.where + "'\n" + block.text;
        }
    }
    dir.write("readme.sh", testing::bytes(script.begin(), script.end()));
    const std::string tools = std::filesystem::path(ZUKPAL_PATH).parent_path().string();
    const std::string zukremap_tools = std::filesystem::path(ZUKREMAP_PATH).parent_path().string();
    const std::string command = "cd '" + root + "' && HOME='" + root + "/home' PATH='" + tools +
                                ":" + zukremap_tools +
                                ":'\"$PATH\" bash -x readme.sh >readme.log 2>&1";
    const int status = testing::shell_status(command);
    const std::string log = testing::file_text(root + "/readme.log");
    ASSERT_EQ(status, 0) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);

    // The workflows write files of their own: an insert on the game's own
    // palette never takes the place of an archive remapped onto the new one.
    const std::string folder = root + "/mod";
    const palette new_colours = palette_of_file(folder + "/new.mas");
    const palette old_colours = palette_of_archive(folder + "/game.zuk");
    ASSERT_NE(new_colours, old_colours);
    const struct {
        const char* archive;
        const palette& colours;
    } written[] = {
        {"game-new.zuk", new_colours},
        {"game-hero.zuk", old_colours},
        {"game-art.zuk", old_colours},
        {"game-art-new.zuk", new_colours},
    };
    for (const auto& w : written) {
        EXPECT_EQ(palette_of_archive(folder + "/" + w.archive), w.colours) << w.archive;
    }
    EXPECT_EQ(palette_of_archive(folder + "/game-ramp.zuk"), new_colours);
    // Both archives remapped in one run carry the one palette designed for
    // them, and so does the keep with its folder put back.
    const palette shared = palette_of_archive(folder + "/shared/game.zuk");
    EXPECT_NE(shared, old_colours);
    EXPECT_NE(shared, palette_of_archive(folder + "/keep.zuk"));
    EXPECT_EQ(palette_of_archive(folder + "/shared/keep.zuk"), shared);
    EXPECT_EQ(palette_of_archive(folder + "/keep-edited.zuk"), shared);
}

}  // namespace
}  // namespace zuk

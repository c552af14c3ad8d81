// zukpal's outputs among the files of a real system: device nodes, and a
// write that fails half-way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_builder.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::archive_builder;
using testing::bytes;

class ZukpalFiles : public ::testing::Test {
protected:
    int zukpal(const std::string& arguments, const std::string& before = "") const {
        // The console goes through a pipe, which no file-size limit holds.
        const std::string command = "bash -o pipefail -c '(" + before + " exec " + ZUKPAL_PATH + " " + arguments +
                                    ") 2>&1 | cat >" + dir.path("console.txt") + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string console() const {
        const bytes text = testing::read_file(dir.path("console.txt"));
        return std::string(text.begin(), text.end());
    }

    // A private character device like /dev/null (1, 3) or /dev/full (1, 7).
    bool device(const std::string& name, unsigned minor) const {
        return mknod(dir.path(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    bool is_device(const std::string& name) const {
        struct stat info;
        return stat(dir.path(name).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
    }

    testing::scratch_dir dir;
    std::string gpl = dir.write("new.gpl", testing::text("GIMP Palette\n10 20 30\n"));
};

TEST_F(ZukpalFiles, ADeviceIsWrittenInPlaceAndNeverRemoved) {
    if (!device("null", 3) || !device("full", 7)) GTEST_SKIP() << "no right to make device nodes here";
    EXPECT_EQ(zukpal("import " + gpl + " " + dir.path("null")), 0);
    EXPECT_TRUE(is_device("null"));
    EXPECT_EQ(zukpal("import " + gpl + " " + dir.path("full")), 255);
    EXPECT_TRUE(console().ends_with("ERROR: couldn't write output file " + dir.path("full") + "\n")) << console();
    EXPECT_TRUE(is_device("full"));
    const std::string archive =
        dir.write("game.zuk", archive_builder().lump("p.mas", testing::palette_block_bytes(testing::grey_ramp())).build());
    EXPECT_EQ(zukpal("report " + archive + " " + dir.path("null") + " --png " + dir.path("full")), 255);
    EXPECT_TRUE(is_device("full"));
}

TEST_F(ZukpalFiles, AWriteThatFailsHalfWayLeavesTheOldFileAndNoOther) {
    const std::string archive =
        dir.write("game.zuk", archive_builder().lump("p.mas", testing::palette_block_bytes(testing::grey_ramp())).build());
    const std::string mas = dir.write("new.mas", testing::palette_block_bytes(testing::distinct_palette()));
    const std::string picture = dir.write("report.png", testing::text("\x89PNG\r\n\x1a\nan older picture"));
    // A limit of 1 KiB on the files the tool writes: the picture is larger.
    EXPECT_EQ(zukpal("report " + archive + " " + mas + " --png " + picture, "ulimit -f 1;"), 255);
    EXPECT_TRUE(console().ends_with("ERROR: couldn't write output file " + picture + "\n")) << console();
    EXPECT_EQ(testing::read_file(picture), testing::text("\x89PNG\r\n\x1a\nan older picture"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(""))) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 5u);  // new.gpl, game.zuk, new.mas, report.png, console.txt
}

}  // namespace
}  // namespace zuk

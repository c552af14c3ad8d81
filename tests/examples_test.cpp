#include <gtest/gtest.h>

#include <cstdlib>

#include "scratch_dir.h"
#include "tool_runs.h"

namespace zuk {
namespace {

// The bundled example is exactly what its generator writes.
TEST(Examples, TheCommittedFilesAreRebuiltByTheirGenerator) {
    testing::scratch_dir dir;
    const std::string command = std::string(MAKE_EXAMPLES_PATH) + " " + dir.path("");
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"example.zuk", "sunset.mas", "art.zuk"}) {
        EXPECT_EQ(testing::read_file(dir.path(name)),
                  testing::read_file(std::string(EXAMPLES_DIR) + "/" + name))
            << name;
    }
}

// The art example's lumps, with no width given, come out at the shapes they
// were drawn at.
TEST(Examples, TheArtIsPreviewedAtTheShapesItWasDrawnAt) {
    testing::scratch_dir dir;
    const std::string art = std::string(EXAMPLES_DIR) + "/art.zuk";
    const std::string picture = dir.path("preview.png");
    const auto run = testing::run_zukpal({"preview", art, std::string(EXAMPLES_DIR) + "/sunset.mas", "--png", picture});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console,
              "SPLASH.MXS: 320 x 180, width guessed\n"
              "IMP.MXS: 120 x 96, width guessed\n"
              "MOSS.TIL: 64 x 64, width guessed\n"
              "wrote " +
                  picture + "\n");
}

// extract shapes the lumps as the preview does, by the same guess.
TEST(Examples, TheArtIsExtractedAtTheShapesItWasDrawnAt) {
    testing::scratch_dir dir;
    const std::string art = std::string(EXAMPLES_DIR) + "/art.zuk";
    const std::string out = dir.path("art");
    const auto run = testing::run_zukpal({"extract", art, "--all", out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console,
              "SPLASH.MXS: 320 x 180, width guessed\n"
              "wrote " +
                  out +
                  "/splash.mxs.png\n"
                  "IMP.MXS: 120 x 96, width guessed\n"
                  "wrote " +
                  out +
                  "/imp.mxs.png\n"
                  "MOSS.TIL: 64 x 64, width guessed\n"
                  "wrote " +
                  out + "/moss.til.png\n");
}

// The README's figures for the art example onto GIMP's Tango palette: with
// the sprite's transparent index kept, the summary leaves it out; without,
// it is the worst match.
TEST(Examples, TheArtsReportLeavesTheKeptTransparentIndexOut) {
    const std::string tango = "/usr/share/gimp/2.0/palettes/Tango.gpl";
    if (!testing::file_exists(tango)) GTEST_SKIP() << "no " << tango << " (Debian's gimp-data)";
    const std::string art = std::string(EXAMPLES_DIR) + "/art.zuk";
    const auto kept = testing::run_zukpal({"report", art, tango, "--keep", "255", "--targets", "0-254"});
    EXPECT_EQ(kept.status, 0);
    EXPECT_TRUE(kept.console.ends_with(
        "  kept\n"
        "new colours chosen by the weighted distance\n"
        "kept old colours: 255 (not counted below)\n"
        "mean distance: 247.05\n"
        "largest distance: 816\n"
        "old colours the art uses: 236 of 255, in 67324 bytes\n"
        "old colours the art never uses: 19\n"
        "mean distance weighted by use: 220.80 (rms 20.1 of 255)\n"
        "largest distance among the colours in use: 816 (rms 38.5 of 255)\n"
        "mean dE00 weighted by use: 13.87 (a different colour; about 2.3 is just noticeable)\n"
        "largest dE00 among the colours in use: 31.51 (a different colour; about 2.3 is just noticeable)\n"
        "worst matched old colours in use: 37 (816, 129 uses), 29 (813, 127 uses), 44 (813, 219 uses), 55 (759, 258 "
        "uses), 154 (709, 264 uses), 5 (699, 125 uses), 62 (690, 35 uses), 217 (676, 108 uses), 207 (675, 154 uses), "
        "26 (658, 206 uses)\n"
        "new colours that several old colours land on: 14\n"
        "new colours that no old colour lands on: 241\n"))
        << kept.console;
    const auto all = testing::run_zukpal({"report", art, tango});
    EXPECT_NE(all.console.find("\nmean distance weighted by use: 679.92 (rms 35.2 of 255)\n"), std::string::npos)
        << all.console;
    EXPECT_NE(all.console.find("\nworst matched old colours in use: 255 (5926, 5892 uses), 37 (816, 129 uses),"),
              std::string::npos)
        << all.console;
}

}  // namespace
}  // namespace zuk

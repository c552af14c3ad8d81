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
    for (const char* name : {"example.zuk", "sunset.mas", "art.zuk", "keep.zuk"}) {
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
    const auto run = testing::run_zukpal(
        {"preview", art, std::string(EXAMPLES_DIR) + "/sunset.mas", "--png", picture});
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
    const auto run = testing::run_zukpal({"extract", art, "--all", out, "-v"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console,
              "reading old palette\nreading mas 1543\n"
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
                  out + "/moss.til.png\nwrote " + out + "/shapes.txt\n");
}

// The manual's figures for the art example onto the bundled palette: with
// the sprite's transparent index kept, the summary leaves it out; without,
// it is among the worst matches, ranked by dE00.
TEST(Examples, TheArtsReportLeavesTheKeptTransparentIndexOut) {
    const std::string lantern = std::string(EXAMPLES_DIR) + "/lantern.gpl";
    const std::string art = std::string(EXAMPLES_DIR) + "/art.zuk";
    const auto kept =
        testing::run_zukpal({"report", art, lantern, "--keep", "255", "--targets", "0-254"});
    EXPECT_EQ(kept.status, 0);
    EXPECT_TRUE(kept.console.ends_with(
        "  kept\n"
        "new colours chosen by the weighted distance\n"
        "kept old colours: 255 (not counted below)\n"
        "mean distance: 118.53\n"
        "largest distance: 395\n"
        "old colours the art uses: 236 of 255, in 67324 bytes\n"
        "old colours the art never uses: 19\n"
        "mean distance weighted by use: 116.97 (rms 14.6 of 255)\n"
        "largest distance among the colours in use: 395 (rms 26.8 of 255)\n"
        "mean dE00 weighted by use: 8.68 (plainly visible; about 2.3 is just noticeable)\n"
        "largest dE00 among the colours in use: 25.52 (a different colour; about 2.3 is just "
        "noticeable)\n"
        "worst matched old colours in use: 167 (dE00 25.52, 568 uses), 172 (dE00 23.19, 516 "
        "uses), 177 (dE00 20.56, 418 uses), 183 (dE00 19.46, 229 uses), 218 (dE00 17.63, 64 "
        "uses), 213 (dE00 16.46, 91 uses), 232 (dE00 15.86, 69 uses), 18 (dE00 15.80, 496 uses), "
        "226 (dE00 15.80, 134 uses), 186 (dE00 15.62, 70 uses)\n"
        "new colours that several old colours land on: 20\n"
        "new colours that no old colour lands on: 236\n"
        "--distance ciede2000 would lower the mean dE00 weighted by use by 0.75, from 8.68 to "
        "7.93: zukpal remap " +
        art + " " + lantern + " OUT.zuk --keep 255 --targets 0-254 --distance ciede2000\n"))
        << kept.console;
    const auto all = testing::run_zukpal({"report", art, lantern});
    EXPECT_NE(all.console.find("\nmean distance weighted by use: 542.60 (rms 31.4 of 255)\n"),
              std::string::npos)
        << all.console;
    EXPECT_NE(
        all.console.find(
            "\nworst matched old colours in use: 167 (dE00 25.52, 568 uses), 172 (dE00 23.19, 516 "
            "uses), 177 (dE00 20.56, 418 uses), 183 (dE00 19.46, 229 uses), 255 (dE00 18.40, 5892 "
            "uses),"),
        std::string::npos)
        << all.console;
}

}  // namespace
}  // namespace zuk

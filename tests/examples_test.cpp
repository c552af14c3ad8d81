#include <gtest/gtest.h>

#include <cstdlib>

#include "scratch.h"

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
              "reading mas 1543\n"
              "reading old palette\n"
              "reading mas 1543\n"
              "SPLASH.MXS: 320 x 180, width guessed\n"
              "IMP.MXS: 120 x 96, width guessed\n"
              "MOSS.TIL: 64 x 64, width guessed\n"
              "wrote " + picture + "\n");
}

}  // namespace
}  // namespace zuk

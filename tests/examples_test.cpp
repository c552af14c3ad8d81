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

}  // namespace
}  // namespace zuk

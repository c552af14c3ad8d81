// A test of a remap's three files in a scratch directory: the archive read,
// in.zuk, the new palette, new.mas, and the archive written, out.zuk. None
// is written yet.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scratch_dir.h"

namespace zuk::testing {

class remap_scratch : public ::testing::Test {
  protected:
    scratch_dir dir;
    std::string in = dir.path("in.zuk");
    std::string mas = dir.path("new.mas");
    std::string out = dir.path("out.zuk");
};

}  // namespace zuk::testing

#include "workflows/lump_background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuk {
namespace {

// A picture spelt out a row a string, one digit an index.
std::vector<unsigned char> picture(const std::vector<std::string>& rows) {
    std::vector<unsigned char> indices;
    for (const std::string& row : rows) {
        for (const char c : row) indices.push_back(static_cast<unsigned char>(c - '0'));
    }
    return indices;
}

TEST(LumpBackground, TheIndexAroundTheArtWithNoneOfItInside) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::optional<int> background;
        int enclosed;  // pixels of index 9 not joined to the edge
    } cases[] = {
        {"a sprite on 9", {"99999", "91219", "92229", "99999"}, 9, 0},
        {"a background reaching in between the art", {"99999", "91919", "91119", "99999"}, 9, 0},
        {"a hole of 9 inside the art",
         {"99999", "91119", "91919", "91119", "99999"},
         std::nullopt,
         1},
        {"a hole touching the art only at a corner",
         {"99999", "91199", "91919", "99119", "99999"},
         std::nullopt,
         1},
        {"a corner of another index", {"19999", "92229", "99999"}, std::nullopt, 0},
        {"one index only", {"999", "999"}, std::nullopt, 0},
        {"a single row", {"91119"}, 9, 0},
        {"9 on a background of 1", {"11111", "19191", "11111"}, 1, 2},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> indices = picture(c.rows);
        const auto width = static_cast<std::uint32_t>(c.rows.front().size());
        EXPECT_EQ(background_index(indices, width), c.background) << c.what;
        EXPECT_EQ(enclosed_pixels(indices, width, 9), static_cast<std::size_t>(c.enclosed))
            << c.what;
    }
    // Bytes after the last whole row are no part of the picture.
    EXPECT_EQ(background_index(picture({"999", "919", "999", "1"}), 3), 9);
    EXPECT_EQ(background_index({}, 3), std::nullopt);
    EXPECT_EQ(enclosed_pixels(picture({"99"}), 3, 9), 0u);
}

}  // namespace
}  // namespace zuk

/*
 * Holds each kernel that nearest_kernels() offers to the answers of bestfit_color, over whole
 * palettes at a time. Equal distances are common in the data, so a kernel must share the search's
 * tie rule as well as its arithmetic.
 */
#include "palette/nearest_kernels.h"

#include <gtest/gtest.h>

#include <random>

#include "plain_search.h"

namespace zuk {
namespace {

TEST(NearestKernels, EveryKernelFindsWhatTheSearchFindsForEveryOldColour) {
    // Few levels make ties and exact matches common; values past 63, as an
    // archive's own palette may hold, make differences wrap, 64 counting as none.
    std::mt19937 random(77);
    for (const int levels : {4, 64, 256}) {
        std::uniform_int_distribution<int> component(0, levels - 1);
        // Four levels become 0, 21, 42 and 63; the other counts are used as drawn, up to 255.
        const int scale = levels == 4 ? 21 : 1;
        const auto some = [&] { return static_cast<std::uint8_t>(component(random) * scale); };
        for (int round = 0; round < 20; ++round) {
            palette old_colours{};
            palette new_colours{};
            for (colour& c : old_colours) c = {some(), some(), some()};
            for (colour& c : new_colours) c = {some(), some(), some()};
            // Gives each old colour an exact match; where colours repeat, the first index is
            // expected, not its own.
            if (round == 0) new_colours = old_colours;
            for (const nearest_kernel& kernel : nearest_kernels()) {
                // Made afresh for each kernel, so results left by the one before cannot pass for
                // its own.
                remap_table found{};
                kernel.find(old_colours, new_colours, found);
                for (std::size_t i = 0; i < found.size(); ++i) {
                    const colour& old = old_colours[i];
                    ASSERT_EQ(found[i], bestfit_color(new_colours, testing::every_entry(), old.red,
                                                      old.green, old.blue))
                        << kernel.name << ", levels " << levels << ", round " << round
                        << ", colour " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zuk

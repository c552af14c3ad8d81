// The file names extract --all gives lumps.
#include "workflows/lump_file_name.h"

#include <gtest/gtest.h>

namespace zuk {
namespace {

TEST(LumpFileName, SafeNamesOnEverySystem) {
    for (const char* safe :
         {"HERO.MXS", "floor_01.til", "a b.pal", "con2.mxs", "comic.mxs", "lpt.til", "x"}) {
        EXPECT_TRUE(is_safe_file_name(safe)) << safe;
    }
    for (const char* unsafe : {"",
                               "../up.mxs",
                               "..",
                               "a..b.mxs",
                               "sub/dir.mxs",
                               "/root.mxs",
                               "..\\win.til",
                               "c:drive.mxs",
                               "tab\tname.mxs",
                               "bell\x07.mxs",
                               "del\x7F.mxs",
                               "caf\xC3\xA9.mxs",
                               "star*.til",
                               "q?.pal",
                               "pipe|.mxs",
                               "quote\".mxs",
                               "lt<.mxs",
                               "gt>.mxs",
                               "CON.mxs",
                               "con",
                               "Nul.til",
                               "aux.pal",
                               "prn.mxs",
                               "COM1.mxs",
                               "lpt9.til",
                               "conin$.mxs",
                               "ends.",
                               "ends ",
                               "CON .MXS",
                               "lpt1 .TIL",
                               "aux  .pal",
                               "nul. .mxs"}) {
        EXPECT_FALSE(is_safe_file_name(unsafe)) << unsafe;
    }
}

TEST(LumpFileName, NamedAfterTheLumpOrNumbered) {
    std::set<std::string> taken;
    const struct {
        std::string stored;
        std::size_t position;
        std::string file;
        file_naming naming;
    } cases[] = {
        {"hero.mxs", 2, "hero.mxs.png", file_naming::lump_name},
        {"../hero.mxs", 3, "lump-0003.png", file_naming::unsafe},
        {"HERO.MXS", 4, "lump-0004.png", file_naming::repeated},  // the same file on Windows
        {"lump-0005", 5, "lump-0005.png", file_naming::lump_name},
        {"nul", 5, "lump-0005-2.png", file_naming::unsafe},
        {"x", 12345, "x.png", file_naming::lump_name},
        {"con", 12345, "lump-12345.png", file_naming::unsafe},
    };
    for (const auto& c : cases) {
        const lump_file file = lump_file_name(c.stored, c.position, taken);
        EXPECT_EQ(file.name, c.file) << c.stored;
        EXPECT_EQ(file.naming, c.naming) << c.stored;
    }
}

}  // namespace
}  // namespace zuk

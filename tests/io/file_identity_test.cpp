// Which file an open stream is: its device and its number on that device,
// both, so that two names are one file only when both agree.
#include "io/file_identity.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "io/input_file.h"
#include "scratch_dir.h"

namespace zuk {
namespace {

TEST(FileIdentity, OneFileIsTheSameDeviceAndTheSameNumber) {
    const struct {
        file_identity a, b;
        bool same;
    } cases[] = {
        {{true, true, 5, 1234}, {true, true, 5, 1234}, true},
        // The same number on two devices: two files, as two disks each start their numbering.
        {{true, true, 5, 1234}, {true, true, 6, 1234}, false},
        {{true, true, 5, 1234}, {true, true, 5, 1235}, false},
        // Unknown is never the same, not even as itself.
        {{false, false, 0, 0}, {false, false, 0, 0}, false},
        {{true, true, 5, 1234}, {false, false, 5, 1234}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same_file(c.a, c.b), c.same)
            << c.a.device << ":" << c.a.file << " " << c.b.device << ":" << c.b.file;
    }
}

TEST(FileIdentity, TwoNamesOfOneFileAreOneFile) {
    testing::scratch_dir dir;
    const std::string a = dir.write("a.zuk", {1});
    const std::string b = dir.write("b.zuk", {1});
    std::filesystem::create_hard_link(a, dir.path("link.zuk"));
    const file_handle first = open_input(a.c_str());
    const file_handle again = open_input(a.c_str());
    const file_handle link = open_input(dir.path("link.zuk").c_str());
    const file_handle other = open_input(b.c_str());
    EXPECT_TRUE(same_file(identity_of(first.get()), identity_of(again.get())));
    EXPECT_TRUE(same_file(identity_of(first.get()), identity_of(link.get())));
    EXPECT_FALSE(same_file(identity_of(first.get()), identity_of(other.get())));
    EXPECT_TRUE(identity_of(first.get()).regular);
    const file_handle second = read_again(first.get());
    EXPECT_TRUE(same_file(identity_of(first.get()), identity_of(second.get())));
}

#ifndef _WIN32
// The device is the open file's own, so that the same number on another
// device never makes another file the same.
TEST(FileIdentity, IsTheDeviceAndNumberOfWhatIsOpen) {
    testing::scratch_dir dir;
    for (const std::string& name : {dir.write("a.zuk", {1}), std::string("/dev/null")}) {
        const file_handle file = open_input(name.c_str());
        struct stat info;
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        const file_identity identity = identity_of(file.get());
        EXPECT_EQ(identity.device, static_cast<std::uint64_t>(info.st_dev)) << name;
        EXPECT_EQ(identity.file, static_cast<std::uint64_t>(info.st_ino)) << name;
    }
}
#endif

}  // namespace
}  // namespace zuk

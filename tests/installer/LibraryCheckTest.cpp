#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LibraryCheck.h"

namespace {

using library_check::kMachineAmd64;
using library_check::kMachineArm64;
using library_check::kMachineI386;

// The head of a PE image: "MZ", the PE header's offset at 0x3C, then at that
// offset "PE\0\0" and the processor, little-endian.
std::string PeHead(std::uint16_t machine, std::uint32_t peOffset = 0x80) {
    std::string image(peOffset + 24, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    for (int i = 0; i < 4; ++i) image[0x3c + i] = static_cast<char>(peOffset >> (8 * i));
    image.replace(peOffset, 4, std::string("PE\0\0", 4));
    image[peOffset + 4] = static_cast<char>(machine & 0xff);
    image[peOffset + 5] = static_cast<char>(machine >> 8);
    return image;
}

std::uint16_t MachineOf(const std::string& image) {
    std::istringstream stream(image);
    return library_check::ReadMachine(stream);
}

TEST(library_check, reads_the_processor_of_each_architecture) {
    for (const auto machine : {kMachineAmd64, kMachineI386, kMachineArm64})
        EXPECT_EQ(MachineOf(PeHead(machine)), machine);
    // The PE header may stand anywhere the DOS header points, also past the
    // first page.
    EXPECT_EQ(MachineOf(PeHead(kMachineI386, 0x40)), kMachineI386);
    EXPECT_EQ(MachineOf(PeHead(kMachineAmd64, 0x12345)), kMachineAmd64);
}

TEST(library_check, file_that_is_no_pe_image_is_refused_with_what_it_lacks) {
    const auto pe = PeHead(kMachineAmd64);
    auto dosOnly = pe;
    dosOnly.replace(0x80, 2, "NE");
    const struct {
        const char* name;
        std::string image;
        const char* message;
    } cases[] = {
        {"empty", "", "the file ends before its DOS header"},
        {"text", "Hello, world: not a program at all", "does not start with the \"MZ\""},
        {"header cut before the offset", pe.substr(0, 0x3e), "the file ends before its DOS header"},
        {"offset past the end", pe.substr(0, 0x82), "the file ends before its PE header"},
        {"MS-DOS program", dosOnly, "it has no PE header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            MachineOf(c.image);
            ADD_FAILURE() << "read a processor";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(library_check, names_the_processors) {
    EXPECT_EQ(library_check::MachineName(kMachineAmd64), "64-bit (x86-64)");
    EXPECT_EQ(library_check::MachineName(kMachineI386), "32-bit (x86)");
    EXPECT_EQ(library_check::MachineName(kMachineArm64), "ARM64");
    EXPECT_EQ(library_check::MachineName(0x1c4), "machine 0x1c4");
}

class LibraryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("library-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void PutLibrary(const std::string& bytes) {
        std::ofstream(folder_ / "PosAPI.dll", std::ios::binary) << bytes;
    }
    std::string FolderText() const { return folder_.string(); }

    std::filesystem::path folder_;
};

TEST_F(LibraryFolder, library_of_the_programs_architecture_is_loadable) {
    PutLibrary(PeHead(kMachineAmd64));
    EXPECT_EQ(library_check::WhyNotLoadable(folder_, kMachineAmd64), std::nullopt);
    PutLibrary(PeHead(kMachineI386));
    EXPECT_EQ(library_check::WhyNotLoadable(folder_, kMachineI386), std::nullopt);
}

TEST_F(LibraryFolder, missing_library_is_named_with_its_folder) {
    const auto why = library_check::WhyNotLoadable(folder_, kMachineAmd64);
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(why->rfind("There is no PosAPI.dll in " + FolderText() + ".", 0), 0u) << *why;
    EXPECT_NE(why->find("as POSAPIDIR=\"D:\\POS\"."), std::string::npos) << *why;
}

TEST_F(LibraryFolder, folder_named_PosAPI_dll_is_no_library) {
    std::filesystem::create_directory(folder_ / "PosAPI.dll");
    const auto why = library_check::WhyNotLoadable(folder_, kMachineAmd64);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("There is no PosAPI.dll"), std::string::npos) << *why;
}

TEST_F(LibraryFolder, library_of_the_other_architecture_names_both_and_the_way_out) {
    const struct {
        std::uint16_t library, program;
        const char* message;
    } cases[] = {
        {kMachineI386, kMachineAmd64,
         "is built for 32-bit (x86), and this 64-bit (x86-64) Tolvex Send Data could not load it. "
         "Install the 32-bit (x86) Tolvex Send Data instead."},
        {kMachineAmd64, kMachineI386,
         "is built for 64-bit (x86-64), and this 32-bit (x86) Tolvex Send Data could not load it. "
         "Install the 64-bit (x86-64) Tolvex Send Data instead."},
        {kMachineArm64, kMachineAmd64,
         "is built for ARM64, and this 64-bit (x86-64) Tolvex Send Data could not load it. "
         "Tolvex Send Data is not built for ARM64."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        PutLibrary(PeHead(c.library));
        const auto why = library_check::WhyNotLoadable(folder_, c.program);
        ASSERT_TRUE(why.has_value());
        EXPECT_EQ(*why, (folder_ / "PosAPI.dll").string() + " " + c.message);
    }
}

TEST_F(LibraryFolder, library_that_is_no_pe_image_says_why) {
    PutLibrary("MZ");
    const auto why = library_check::WhyNotLoadable(folder_, kMachineAmd64);
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why, (folder_ / "PosAPI.dll").string() +
                        " is not a Windows library: the file ends before its DOS header.");
}

}  // namespace

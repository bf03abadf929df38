// What an atomic replace leaves on the disk when something went wrong
// before it: a longer temporary from a write cut short, or a write that
// cannot take the target's place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string textOf(const fs::path& file) {
    auto bytes = AtomicFile::read(file);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

TEST(AtomicWriteLeftovers, ALongerTemporaryLeftByACutWriteLeaksNothingIntoTheNext) {
    TempFolder folder;
    const fs::path target = folder.path() / "records";
    std::ofstream(AtomicFile::temporaryFor(target), std::ios::binary) << std::string(4096, 'x');
    std::string error;
    ASSERT_TRUE(AtomicFile::write(target, bytesOf("short"), 0600, &error)) << error;
    EXPECT_EQ(textOf(target), "short");
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryFor(target)));
    // And a shorter record after a longer one is whole too.
    ASSERT_TRUE(AtomicFile::write(target, bytesOf(std::string(100, 'y')), 0600, &error)) << error;
    ASSERT_TRUE(AtomicFile::write(target, bytesOf("z"), 0600, &error)) << error;
    EXPECT_EQ(textOf(target), "z");
}

TEST(AtomicWriteLeftovers, AWriteThatCannotReplaceItsTargetLeavesNoTemporaryBehind) {
    TempFolder folder;
    // A folder that is not empty cannot be replaced by a file.
    const fs::path target = folder.path() / "records";
    fs::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(AtomicFile::write(target, bytesOf("lost"), 0600, &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryFor(target)));
    EXPECT_TRUE(fs::is_directory(target / "inside")) << "what stood there is untouched";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "nothing else was left in the folder";
}

}  // namespace

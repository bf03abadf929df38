#include <gtest/gtest.h>

#include <optional>

#include "platform/storage/AppStorage.h"
#include "tests/support/KillMidStep.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

constexpr std::size_t BIG = 24u << 20;

// Version v is BIG bytes of the value v, so any mix of two versions, or a
// short file, is told apart from a whole one.
Bytes version(std::uint8_t v) {
    return Bytes(BIG, v);
}

bool isWholeVersion(const Bytes& bytes, std::uint8_t& which) {
    if (bytes.size() != BIG)
        return false;
    which = bytes.front();
    for (std::uint8_t b : bytes) {
        if (b != which)
            return false;
    }
    return true;
}

// The child rewrites the file with versions 2, 3, ... and is killed after
// `writesBeforeKill` writes have begun.
void killMidWrite(const std::filesystem::path& folder, int writesBeforeKill) {
    std::optional<AppStorage> storage;  // made in the child only
    killMidStep(writesBeforeKill, [&](int v, const std::function<void()>& starting) {
        if (!storage)
            storage.emplace(folder);
        Bytes next = version(static_cast<std::uint8_t>(v));
        starting();
        storage->write("users", next);
    });
}

}  // namespace

TEST(InterruptedWriteTest, AKilledWriterLeavesAWholeFileBehind) {
    for (int writesBeforeKill : {1, 1, 2, 3}) {
        SCOPED_TRACE(writesBeforeKill);
        TempFolder temp;
        AppStorage storage(temp.path());
        ASSERT_TRUE(storage.write("users", version(1)));

        killMidWrite(temp.path(), writesBeforeKill);

        auto bytes = storage.read("users");
        ASSERT_TRUE(bytes);
        std::uint8_t which = 0;
        ASSERT_TRUE(isWholeVersion(*bytes, which)) << "size " << bytes->size();
        // At most the writes the child finished can have landed.
        EXPECT_GE(which, 1);
        EXPECT_LE(which, writesBeforeKill);

        // A temporary left by the killed writer does not stop the next write.
        ASSERT_TRUE(storage.write("users", std::string_view("after")));
        EXPECT_EQ(storage.read("users"), Bytes({'a', 'f', 't', 'e', 'r'}));
    }
}

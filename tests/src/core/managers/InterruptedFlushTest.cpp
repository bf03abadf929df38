#include <gtest/gtest.h>

#include <optional>

#include "StorageTestSupport.h"
#include "core/managers/MobileStorageManager.h"
#include "tests/support/KillMidStep.h"
#include "tests/support/TempFolder.h"

using namespace dromly;
using platform::Value;

namespace {

const std::string NAME = "com.tolvane.DromlySO";
// Large enough that a write takes long enough to be cut in the middle.
const std::string PADDING(6u << 20, 'p');

// Flush number v stores v and the padding in the record, so a file that
// decodes shows which flush it came from and that nothing in it is cut.
void storeVersion(MobileStorageManager& storage, int v) {
    storage.userData()["egl"] = Value::object({{"version", v}, {"padding", PADDING}});
    storage.flushData();
}

// The child keeps flushing versions 2, 3, ... and is killed after
// `flushesBeforeKill` flushes have begun.
void killMidFlush(const std::filesystem::path& folder, int flushesBeforeKill) {
    std::optional<MobileStorageManager> storage;  // made in the child only
    killMidStep(flushesBeforeKill, [&](int v, const std::function<void()>& starting) {
        if (!storage)
            storage.emplace(NAME, platform::AppStorage(folder));
        starting();
        storeVersion(*storage, v);
    });
}

TEST(InterruptedFlushTest, AKilledFlushLeavesTheRecordsOfAWholeWrite) {
    for (int flushesBeforeKill : {1, 2, 3}) {
        SCOPED_TRACE(flushesBeforeKill);
        TempFolder temp;
        {
            MobileStorageManager storage(NAME, platform::AppStorage(temp.path()));
            storage.setActiveUser("GUEST_5");
            storeVersion(storage, 1);
        }
        killMidFlush(temp.path(), flushesBeforeKill);

        Value file = decodeStored(platform::AppStorage(temp.path()), NAME);
        ASSERT_TRUE(file.is_object()) << file.dump().substr(0, 200);
        EXPECT_EQ(file["activeUser"], "GUEST_5");
        const Value& egl = file["users"]["GUEST_5"]["egl"];
        EXPECT_EQ(egl["padding"], PADDING);
        int version = egl["version"].get<int>();
        EXPECT_GE(version, 1);
        EXPECT_LE(version, flushesBeforeKill);
        // The generation kept beside it is whole too and older: the record
        // before the first version (the active user alone) or a version.
        Value previous =
            decodeStored(platform::AppStorage(temp.path()), NAME + MobileStorageManager::PREVIOUS_SUFFIX);
        ASSERT_TRUE(previous.is_object()) << previous.dump().substr(0, 200);
        EXPECT_EQ(previous["activeUser"], "GUEST_5");
        const Value kept = previous["users"]["GUEST_5"].value("egl", Value::object());
        if (kept.contains("version")) {
            EXPECT_EQ(kept["padding"], PADDING);
            EXPECT_LT(kept["version"].get<int>(), version);
        }

        ConsoleLines console;
        MobileStorageManager reopened(NAME, platform::AppStorage(temp.path()));
        EXPECT_TRUE(console.lines().empty());
        EXPECT_EQ(reopened.userData()["egl"]["version"], version);
    }
}

}  // namespace

/*
 * Checks what StorageManager keeps in its data tree and how often it writes it out, using a
 * subclass that counts writes instead of storing them. Reads count as well, because the first read
 * of a value may create it and write the default.
 */
#include <gtest/gtest.h>

#include "core/managers/StorageManager.h"

using namespace dromly;
using platform::Value;

namespace {

// The in-memory manager counts its writes through the one hook a persisting
// manager overrides.
class CountingStorage : public StorageManager {
public:
    CountingStorage() : StorageManager("") {}
    int writes = 0;

protected:
    void writeRoot() override { ++writes; }
};

TEST(StorageManagerTest, ActiveUserIsStoredOnFirstReadAndWrittenOnlyWhenItChanges) {
    CountingStorage storage;
    EXPECT_EQ(storage.activeUser(), "unidentified");
    // The read stored the default id, which is a write; the second read finds it and adds none.
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(storage.activeUser(), "unidentified");
    EXPECT_EQ(storage.writes, 1);

    storage.setActiveUser("unidentified");
    EXPECT_EQ(storage.writes, 1);
    storage.setActiveUser("1000234");
    EXPECT_EQ(storage.writes, 2);
    EXPECT_EQ(storage.data()["activeUser"], "1000234");
}

TEST(StorageManagerTest, UserRecordsAreCreatedLazilyAndReturnedLive) {
    CountingStorage storage;
    Value& record = storage.getUserData();
    // users created, active id stored, record created: a write each.
    EXPECT_EQ(storage.writes, 3);
    // The record is a reference into the tree, so the change is visible at once, but nothing is
    // written until somebody flushes.
    record["music"] = false;
    EXPECT_EQ(storage.userData()["music"], false);
    EXPECT_EQ(storage.writes, 3);
    EXPECT_EQ(storage.data(),
              Value::parse(R"({"users":{"unidentified":{"music":false}},"activeUser":"unidentified"})"));
}

TEST(StorageManagerTest, SuspensionHoldsBackWritesUntilCleared) {
    CountingStorage storage;
    storage.userData();
    // Taken after the record exists, so the writes that created it are not counted below.
    int before = storage.writes;
    storage.setIsFlushingSuspended(true);
    storage.flushData();
    storage.flushData();
    EXPECT_EQ(storage.writes, before);
    storage.setIsFlushingSuspended(false);
    // Two flushes held back come out as a single write.
    EXPECT_EQ(storage.writes, before + 1);
}

TEST(StorageManagerTest, WebCacheKeepsOnlyTheDataObject) {
    CountingStorage storage;
    storage.cacheGameData(Value::parse(R"({"CONFIG":{"a":1}})"), 77, "v10.0.680",
                          Value::parse(R"({"experimentRev":5})"));
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(storage.gameData(), Value::parse(R"({"CONFIG":{"a":1}})"));
    EXPECT_EQ(storage.data()["remoteData"], storage.gameData());
    // Revision, version and the additional values passed in above are dropped, so these getters
    // answer with their defaults.
    EXPECT_EQ(storage.gameDataRev(), 0);
    EXPECT_EQ(storage.experimentRev(), 0);
    EXPECT_EQ(storage.gameDataVersion(), "");
    EXPECT_EQ(storage.additionalData(), Value::object());
}

}  // namespace

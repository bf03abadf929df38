/*
 * Runs the store against real folders on disk and checks both what it returns and what it leaves
 * in the file system. Entries are addressed by a user id and a key, and pathFor shows the file
 * behind a pair, so the tests can look at names, modes and contents directly. A store is built on
 * a path or inside an AppStorage, and the folder is checked when the store is opened, read or
 * written. Every test has its own TempFolder, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/storage/ProtectedStore.h"
#include "tests/support/StorageChecks.h"
#include "tests/support/TempFolder.h"

using namespace platform;

TEST(ProtectedStoreTest, HostileUserIdsStayInsideTheStoreAndReadBack) {
    TempFolder temp;
    AppStorage storage(temp.path() / "app");
    ProtectedStore store = ProtectedStore::inside(storage);
    struct Case {
        std::string userId;
        std::string key;
    };
    // Several cases are pairs that a careless naming scheme would merge: if percent escapes were
    // used but the percent sign itself left alone, "%41" and "A" would name one file. The NUL id
    // needs its explicit length of 6, because a constructor taking only the literal would stop
    // after "nul".
    const std::vector<Case> cases = {
        {"a/../b", "token"},
        {"../../../../tmp/owned", "token"},
        {"/etc/passwd", "appleSignIn"},
        {"..", "awsAuth"},
        {".", "token"},
        {"", "token"},
        {std::string("nul\0id", 6), "token"},
        {"GUEST_123", "../token"},
        {"a.b", "c"},  // must not meet the next pair in one file
        {"a", "b.c"},
        {"%41", "token"},
        {"A", "token"},
        {"Ünïcødé id", "token"},
        {"10158", "token"},
    };
    std::set<std::filesystem::path> paths;
    for (const auto& c : cases) {
        // The text holds both id and key, so reading another pair's file cannot pass for a correct
        // answer.
        std::string secret = "secret of [" + c.userId + "] " + c.key;
        std::string error;
        ASSERT_TRUE(store.write(c.userId, c.key, bytesOf(secret), &error)) << c.userId << ": " << error;
        std::filesystem::path path = store.pathFor(c.userId, c.key);
        EXPECT_EQ(path.parent_path(), store.directory()) << c.userId;
        EXPECT_EQ(modeOf(path), 0600u);
        paths.insert(path);
    }
    // A set drops duplicates, so two pairs sharing a file would make it smaller than the case
    // list.
    EXPECT_EQ(paths.size(), cases.size());
    // Reading back waits until all the writes are done; a later write that replaced an earlier
    // entry would go unseen if each were read at once.
    for (const auto& c : cases) {
        EXPECT_TRUE(store.exists(c.userId, c.key));
        EXPECT_EQ(store.read(c.userId, c.key), bytesOf("secret of [" + c.userId + "] " + c.key)) << c.userId;
    }
    EXPECT_EQ(modeOf(store.directory()), 0700u);
    // Nothing was written anywhere but the store.
    for (auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
        auto relative = std::filesystem::relative(entry.path(), temp.path()).string();
        EXPECT_TRUE(relative == "app" || relative.starts_with("app/.protected")) << relative;
    }
    // This path lies outside the temporary folder, where the walk above cannot see it.
    EXPECT_FALSE(std::filesystem::exists("/tmp/owned.ktoken"));
}

TEST(ProtectedStoreTest, RemovedAndMissingEntriesReadAsAbsent) {
    TempFolder temp;
    ProtectedStore store(temp.path() / "secrets");
    // Nothing has been written yet, so the "secrets" folder need not exist for a read to answer
    // with an empty result.
    EXPECT_FALSE(store.read("u1", "token"));
    ASSERT_TRUE(store.write("u1", "token", bytesOf("t")));
    ASSERT_TRUE(store.write("u2", "token", bytesOf("other")));
    EXPECT_TRUE(store.remove("u1", "token"));
    EXPECT_FALSE(store.exists("u1", "token"));
    EXPECT_EQ(store.read("u2", "token"), bytesOf("other"));
}

TEST(ProtectedStoreTest, AnIdTooLongForAFileNameIsRefusedNotTruncated) {
    TempFolder temp;
    ProtectedStore store(temp.path() / "secrets");
    std::string error;
    // Even unescaped, 300 characters exceed the 255 that common file systems allow in one name.
    EXPECT_FALSE(store.write(std::string(300, '/'), "token", bytesOf("t"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(store.read(std::string(300, '/'), "token"));
}

TEST(ProtectedStoreTest, AStoreFolderThatIsALinkOrOpenToOthersIsMadePrivateOrRefused) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / "elsewhere");
    std::filesystem::create_directory_symlink(temp.path() / "elsewhere", temp.path() / "linked");
    ProtectedStore linked(temp.path() / "linked");
    EXPECT_FALSE(linked.write("u", "token", bytesOf("t")));
    // A refusal alone is not enough: the link's target must also be untouched.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path() / "elsewhere"));

    std::filesystem::create_directories(temp.path() / "open");
    std::filesystem::permissions(temp.path() / "open", std::filesystem::perms::all);
    ProtectedStore open(temp.path() / "open");
    // Unlike a link, a real folder with loose permissions is accepted, and the write tightens it.
    ASSERT_TRUE(open.write("u", "token", bytesOf("t")));
    EXPECT_EQ(modeOf(temp.path() / "open"), 0700u);
}

TEST(ProtectedStoreTest, OpeningOrReadingChecksTheFolderAsWritingDoes) {
    TempFolder temp;
    ProtectedStore real(temp.path() / "real");
    // The entry is stored through the real folder first, so the link leads to existing data and
    // the failed reads below come from the folder check, not from a missing entry.
    ASSERT_TRUE(real.write("u", "token", bytesOf("secret")));
    std::filesystem::create_directory_symlink(temp.path() / "real", temp.path() / "linked");
    ProtectedStore linked(temp.path() / "linked");
    std::string error;
    EXPECT_FALSE(linked.open(&error));
    EXPECT_NE(error.find("is a link"), std::string::npos) << error;
    EXPECT_FALSE(linked.exists("u", "token"));
    EXPECT_FALSE(linked.read("u", "token"));

    // This sets mode 0744, and open alone has to bring it back to 0700 without any write.
    std::filesystem::permissions(temp.path() / "real", std::filesystem::perms::owner_all |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    EXPECT_TRUE(real.open());
    EXPECT_EQ(modeOf(temp.path() / "real"), 0700u);
    EXPECT_TRUE(ProtectedStore(temp.path() / "not-yet").open()) << "a store not made yet is fine";
}

TEST(ProtectedStoreTest, ADamagedEntryIsKeptAsideBesideIt) {
    TempFolder temp;
    ProtectedStore store(temp.path() / "secrets");
    ASSERT_TRUE(store.write("u", "token", bytesOf("first")));
    // Setting an entry aside frees its name for the next write. The suffix counts up, so the
    // second damaged copy becomes corrupt-2 and does not replace corrupt-1.
    ASSERT_TRUE(store.keepAside("u", "token"));
    ASSERT_TRUE(store.write("u", "token", bytesOf("second")));
    ASSERT_TRUE(store.keepAside("u", "token"));
    EXPECT_FALSE(store.occupied("u", "token"));
    std::string entry = store.pathFor("u", "token").string();
    EXPECT_EQ(ProtectedStore(temp.path() / "secrets").read("u", "token"), std::nullopt);
    std::ifstream first(entry + ".corrupt-1");
    std::ifstream second(entry + ".corrupt-2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "second");
}

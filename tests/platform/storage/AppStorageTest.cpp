/*
 * Checks the storage that keeps whole files by name in one folder, or in memory when a switch says
 * so. The fixture gives each test a fresh temporary folder; the tests write, read, rename and
 * remove through the storage and look at the disk directly for permissions, stray files and
 * escapes. One script is played against both the folder and the memory volume to show that they
 * answer alike. The folder setting, the memory switch, the read limit and the change hook are
 * static, so tests that alter them put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/AppStorage.h"
#include "tests/support/StorageChecks.h"
#include "tests/support/TempFolder.h"

using namespace platform;

class AppStorageTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and storage takes its path from temp, so
    // temp has to stay first. Destruction runs the other way, and the folder outlives the storage.
    TempFolder temp;
    AppStorage storage{temp.path() / "app"};
};

TEST_F(AppStorageTest, WholeFilesRoundTripAndReplace) {
    EXPECT_FALSE(storage.exists("com.tolvane.DromlySO"));
    std::string error;
    EXPECT_FALSE(storage.read("com.tolvane.DromlySO", &error));
    EXPECT_FALSE(error.empty());

    Bytes first{0x0a, 0x0b, 0x01, 0x00, 0xff};
    ASSERT_TRUE(storage.write("com.tolvane.DromlySO", first, &error)) << error;
    EXPECT_TRUE(storage.exists("com.tolvane.DromlySO"));
    EXPECT_EQ(storage.read("com.tolvane.DromlySO"), first);

    // Seven bytes written over five: the new content must stand alone, with nothing of the old
    // before or after it.
    ASSERT_TRUE(storage.write("com.tolvane.DromlySO", std::string_view("shorter")));
    EXPECT_EQ(storage.read("com.tolvane.DromlySO"), bytesOf("shorter"));

    // An empty file is not a missing one: the read has to return a value that holds no bytes,
    // where a missing file returns no value.
    ASSERT_TRUE(storage.write("empty", Bytes{}));
    EXPECT_EQ(storage.read("empty"), Bytes{});
}

TEST_F(AppStorageTest, TheFolderAndItsFilesBelongToTheOwnerOnly) {
    ASSERT_TRUE(storage.write("f", std::string_view("x")));
    EXPECT_EQ(modeOf(storage.directory()), 0700u);
    EXPECT_EQ(modeOf(storage.directory() / "f"), 0600u);
    // Nothing but the file itself stays behind.
    std::size_t entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(storage.directory())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(AppStorageTest, ADamagedFileCanBeKeptAsideAndRemoved) {
    ASSERT_TRUE(storage.write("users", std::string_view("damaged")));
    ASSERT_TRUE(storage.rename("users", "users.damaged"));
    EXPECT_FALSE(storage.exists("users"));
    EXPECT_EQ(storage.read("users.damaged"), bytesOf("damaged"));
    EXPECT_TRUE(storage.remove("users.damaged"));
    EXPECT_FALSE(storage.exists("users.damaged"));
    EXPECT_FALSE(storage.rename("missing", "other"));
}

TEST_F(AppStorageTest, NamesThatCouldLeaveTheFolderAreRefused) {
    const std::vector<std::string> refused = {
        "",
        ".",
        "..",
        "../escape",
        "a/b",
        "/etc/passwd",
        ".hidden",
        ".users.partial",
        std::string("a\0b", 3),
        std::string(201, 'n'),
    };
    for (const auto& name : refused) {
        std::string error;
        EXPECT_FALSE(storage.write(name, std::string_view("x"), &error)) << name;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(storage.read(name));
        EXPECT_FALSE(storage.exists(name));
        EXPECT_FALSE(storage.remove(name));
    }
    // The storage folder is "app" inside the temporary folder, so "../escape" would have landed
    // here.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "escape"));
    EXPECT_TRUE(AppStorage::validName("com.tolvane.DromlySOGameData"));
}

TEST_F(AppStorageTest, UnreadableThingsGiveAnErrorNotACrash) {
    std::filesystem::create_directories(storage.directory() / "folder");
    std::string error;
    EXPECT_FALSE(storage.read("folder", &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);

    auto saved = AtomicFile::MAX_READ_BYTES;
    AtomicFile::MAX_READ_BYTES = 4;
    // The limit holds for reading only: five bytes are written without complaint, then refused at
    // a limit of four. The same file reads again once the limit is back, so the refusal did not
    // harm it.
    ASSERT_TRUE(storage.write("big", std::string_view("12345")));
    EXPECT_FALSE(storage.read("big", &error));
    AtomicFile::MAX_READ_BYTES = saved;
    EXPECT_TRUE(storage.read("big"));
}

TEST(AppStorageDirectory, TheSettingChoosesTheFolder) {
    std::string saved = AppStorage::DIRECTORY;
    AppStorage::DIRECTORY = "/tmp/dromly-chosen";
    EXPECT_EQ(AppStorage().directory(), std::filesystem::path("/tmp/dromly-chosen"));
    AppStorage::DIRECTORY = "";
    EXPECT_EQ(AppStorage().directory().filename(), "dromly");
    AppStorage::DIRECTORY = saved;
}

// The memory volume answers every call as the folder does, and leaves the
// folder untouched.
TEST(AppStorageMemory, AnswersAsTheFolderDoesWithoutTouchingIt) {
    TempFolder temp;
    // What other means depends on the call: the content for a write, the new name for a rename.
    // The remaining calls ignore it.
    struct Call {
        std::string what;
        std::string name;
        std::string other;
    };
    const std::vector<Call> script = {
        {"read", "users", ""},       {"write", "users", "first"},  {"exists", "users", ""},
        {"read", "users", ""},       {"write", "users", "second"}, {"read", "users", ""},
        {"rename", "users", "kept"}, {"exists", "users", ""},      {"occupied", "kept", ""},
        {"read", "kept", ""},        {"rename", "missing", "x"},   {"remove", "kept", ""},
        {"remove", "kept", ""},      {"exists", "kept", ""},       {"write", "../escape", "x"},
        {"write", ".hidden", "x"},   {"read", "a/b", ""},          {"write", "empty", ""},
        {"read", "empty", ""},
    };
    auto play = [&](bool inMemory) {
        AppStorage::IN_MEMORY = inMemory;
        AppStorage storage(temp.path() / (inMemory ? "memory" : "disk"));
        std::vector<std::string> answers;
        for (const Call& call : script) {
            std::string error;
            std::string answer;
            if (call.what == "read") {
                std::optional<Bytes> bytes = storage.read(call.name, &error);
                // The prefix keeps a file without content, "read ", apart from a failed read,
                // "none".
                answer = bytes ? "read " + std::string(bytes->begin(), bytes->end()) : "none";
            } else if (call.what == "write") {
                answer =
                    storage.write(call.name, std::string_view(call.other), &error) ? "written" : "refused";
            } else if (call.what == "exists") {
                answer = storage.exists(call.name) ? "exists" : "missing";
            } else if (call.what == "occupied") {
                answer = storage.occupied(call.name) ? "occupied" : "free";
            } else if (call.what == "rename") {
                answer = storage.rename(call.name, call.other, &error) ? "renamed" : "not renamed";
            } else {
                answer = storage.remove(call.name, &error) ? "removed" : "not removed";
            }
            // Only the presence of an error is recorded, not its wording, so the disk and the
            // memory may explain the same failure differently.
            answers.push_back(call.what + " " + call.name + ": " + answer +
                              (error.empty() ? "" : " (error)"));
        }
        // The files are dropped and the switch is cleared before returning, so the next run and
        // the next test start from an empty volume and the disk.
        AppStorage::forgetMemory();
        AppStorage::IN_MEMORY = false;
        return answers;
    };
    const std::vector<std::string> onDisk = play(false);
    EXPECT_EQ(play(true), onDisk);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "memory"));
    EXPECT_EQ(onDisk[3], "read users: read first");
    EXPECT_EQ(onDisk[10], "rename missing: not renamed (error)");
}

TEST(AppStorageMemory, ForgettingDropsEveryFile) {
    AppStorage::IN_MEMORY = true;
    AppStorage storage("/nonexistent/dromly");
    ASSERT_TRUE(storage.write("users", std::string_view("x")));
    // Memory files belong to the folder's path and not to the object: a second storage on the same
    // path sees them, one on another path does not.
    EXPECT_TRUE(AppStorage("/nonexistent/dromly").exists("users"));
    EXPECT_FALSE(AppStorage("/nonexistent/other").exists("users"));
    AppStorage::forgetMemory();
    EXPECT_FALSE(storage.exists("users"));
    AppStorage::IN_MEMORY = false;
}

// The web build copies the folder into the browser's database after each
// change; only a change that happened on the disk asks for a copy.
TEST_F(AppStorageTest, EachChangeOnTheDiskIsAnnouncedAndNothingElse) {
    int announced = 0;
    AppStorage::ON_DISK_CHANGE = [&announced] { ++announced; };
    struct Step {
        std::string what;
        std::function<bool()> run;
        // Says whether the step changes the disk, not what run returns: the read succeeds and
        // still must not be announced. The steps build on each other, as the remove needs the file
        // the rename made.
        bool done;
    };
    const std::vector<Step> steps = {
        {"write", [&] { return storage.write("users", std::string_view("a")); }, true},
        {"rewrite", [&] { return storage.write("users", std::string_view("b")); }, true},
        {"read", [&] { return storage.read("users").has_value(); }, false},
        {"rename", [&] { return storage.rename("users", "users.old"); }, true},
        {"remove", [&] { return storage.remove("users.old"); }, true},
        {"refused name", [&] { return storage.write("../outside", std::string_view("x")); }, false},
        {"failed rename", [&] { return storage.rename("missing", "other"); }, false},
    };
    for (const Step& step : steps) {
        const int before = announced;
        step.run();
        EXPECT_EQ(announced - before, step.done ? 1 : 0) << step.what;
    }
    // This storage was made before the switch was set, so the switch has to be looked at on each
    // write and not just at construction. The count stays at the four changes above: two writes, a
    // rename and a remove.
    AppStorage::IN_MEMORY = true;
    storage.write("users", std::string_view("memory"));
    AppStorage::IN_MEMORY = false;
    AppStorage::forgetMemory();
    EXPECT_EQ(announced, 4) << "a write kept in memory touches no disk";
    // The hook refers to a local variable, so it has to go before the test returns; a later write
    // would otherwise count into a variable that is gone.
    AppStorage::ON_DISK_CHANGE = nullptr;
}

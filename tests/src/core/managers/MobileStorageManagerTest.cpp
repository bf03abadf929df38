/*
 * Checks the manager that keeps each player's records and the cached game data in AMF3 files on
 * the device, with credentials in a separate protected store. A test changes the live record from
 * userData(), writes it with flushData(), then reads the files directly or opens a second manager
 * on the same folder as the next launch would. Much of it plants damage before a manager is built,
 * because that is when files are read, bad ones moved aside and the previous generation taken up.
 * Failed writes and files from another encoder are covered as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "StorageTestSupport.h"
#include "core/managers/MobileStorageManager.h"
#include "platform/codec/Amf3Kind.h"
#include "platform/storage/ProtectedStore.h"
#include "tests/support/StorageChecks.h"
#include "tests/support/TempFolder.h"

using namespace dromly;
using platform::Value;

namespace {

// The name of the users file. The game data file, the previous generation and the copies kept
// aside all use this name with something added to it.
const std::string NAME = "com.tolvane.DromlySO";

// Gives each test a folder of its own and collects the console lines, so a test can check what was
// reported and also that nothing was.
class MobileStorageTest : public ::testing::Test {
protected:
    // Each call builds a new manager on the same folder, which stands for another launch that
    // knows only what is on the disk.
    std::unique_ptr<MobileStorageManager> open() {
        return std::make_unique<MobileStorageManager>(NAME, platform::AppStorage(_temp.path()));
    }
    // A separate view of the folder, so checks read what is really stored and not what a manager
    // holds in memory.
    platform::AppStorage files() const { return platform::AppStorage(_temp.path()); }
    Value usersFile() const { return decodeStored(files(), NAME); }
    Value gameDataFile() const { return decodeStored(files(), NAME + "GameData"); }
    // A run in which the player signed in and the token was stored.
    void signedIn(const std::string& userId, const std::string& token) {
        // The manager is destroyed on return, so the calling test continues with nothing but the
        // files this run left behind.
        auto storage = open();
        storage->setActiveUser(userId);
        storage->userData()["token"] = token;
        storage->flushData();
    }
    void writeRaw(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are
        // complete on disk before a test opens a manager.
        std::ofstream(_temp.path() / name, std::ios::binary) << bytes;
    }

    TempFolder _temp;
    ConsoleLines _console;
};

TEST_F(MobileStorageTest, FirstLaunchWritesTheUnidentifiedRecord) {
    auto storage = open();
    EXPECT_FALSE(files().exists(NAME)) << "nothing is written at opening";

    // Asking for the user is more than a read on a first launch: it settles on unidentified and
    // writes that at once, with no flushData().
    EXPECT_EQ(storage->activeUser(), "unidentified");
    EXPECT_EQ(usersFile(), Value::parse(R"({"activeUser":"unidentified"})"));

    // The first request for a record creates it empty and writes it as well. The game data file
    // does not appear until something is cached.
    storage->userData();
    EXPECT_EQ(usersFile(), Value::parse(R"({"activeUser":"unidentified","users":{"unidentified":{}}})"));
    EXPECT_FALSE(files().exists(NAME + "GameData"));
    EXPECT_TRUE(_console.lines().empty());
}

// What the data tool prints for a stored file, as a value.
Value decodedByTool(const std::filesystem::path& file) {
    // The quotes keep a path with spaces together when the shell splits the command.
    std::string command =
        "'" + std::string(DROMLY_BINARY_DIR) + "/tools/dromly-data' decode '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // Failures are returned as a text value, so the comparison in the test fails and prints the
    // reason.
    if (!pipe)
        return "<cannot run the tool>";
    std::string out;
    char buffer[4096];
    // Reads until the tool has closed its output. Closing the pipe earlier could stop the tool
    // while it is still printing and spoil its exit status.
    while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, got);
    int status = pclose(pipe);
    if (status != 0)
        return "<tool failed: " + out + ">";
    // The last argument turns off exceptions, so output that is not JSON does not end the test run
    // by throwing.
    return Value::parse(out, nullptr, false);
}

TEST_F(MobileStorageTest, TheDataToolReadsTheFirstLaunchRecordsWithoutTheToken) {
    auto storage = open();
    storage->activeUser();
    storage->userData()["token"] = "EAAB-first-launch-token-4411";
    storage->userData()["sounds"] = true;
    storage->flushData();

    EXPECT_EQ(decodedByTool(_temp.path() / NAME),
              Value::parse(R"({"activeUser":"unidentified","users":{"unidentified":{"sounds":true}}})"));
    // The raw bytes are searched too, since a decoder shows only what it understands.
    EXPECT_EQ(storedText(files(), NAME).find("EAAB-first-launch-token-4411"), std::string::npos);
}

TEST_F(MobileStorageTest, RecordsAreLiveAndSurviveARestart) {
    {
        auto storage = open();
        // userData() hands out the record itself, so an assignment through it is what flushData()
        // writes. The time has a fraction and is far beyond 32 bits, so it must survive as a
        // double.
        storage->userData()["lives"] = Value::parse(R"({"lives":4,"slots":[1,2],"time":1766734000000.5})");
        storage->userData()["sounds"] = false;
        storage->flushData();
    }
    auto storage = open();
    EXPECT_EQ(storage->userData()["lives"],
              Value::parse(R"({"lives":4,"slots":[1,2],"time":1766734000000.5})"));
    EXPECT_EQ(storage->userData()["sounds"], false);
}

TEST_F(MobileStorageTest, SwitchingUsersKeepsEveryRecord) {
    auto storage = open();
    storage->userData()["tutorials"] = Value::array({1, 2});
    storage->flushData();

    storage->setActiveUser("GUEST_42");
    // A user seen for the first time starts with an empty record; nothing is carried over from the
    // user before.
    EXPECT_EQ(storage->userData(), Value::object());
    storage->userData()["egl"] = Value::object({{"set", 3}});
    storage->flushData();

    storage->setActiveUser("unidentified");
    EXPECT_EQ(storage->userData()["tutorials"], Value::array({1, 2}));

    // No flushData() came after the last switch, so the active user in the file shows that
    // setActiveUser() writes by itself. Both users' records are in the one file.
    Value file = usersFile();
    EXPECT_EQ(file["activeUser"], "unidentified");
    EXPECT_EQ(file["users"]["GUEST_42"]["egl"]["set"], 3);
    EXPECT_EQ(file["users"]["unidentified"]["tutorials"], Value::array({1, 2}));
}

TEST_F(MobileStorageTest, CredentialsLiveOnlyInTheProtectedStore) {
    const std::string token = "EAAB-very-secret-access-token-9f3c";
    const Value apple =
        Value::object({{"userId", "001234.apple"}, {"credential", "apple-identity-credential-77"}});
    const Value aws = Value::object({{"accessKey", "AKIA-relay-key-55"}, {"expires", 1766734000}});
    {
        auto storage = open();
        storage->setActiveUser("GUEST_7");
        // The three credentials, one a text and two of them objects, are put in the same record as
        // ordinary data; the caller does nothing special to have them stored apart.
        Value& record = storage->userData();
        record["token"] = token;
        record["appleSignIn"] = apple;
        record["awsAuth"] = aws;
        record["profile"] = Value::object({{"name", "Ana"}});
        storage->flushData();
    }
    std::string bytes = storedText(files(), NAME);
    for (const std::string& secret :
         {token, std::string("apple-identity-credential-77"), std::string("AKIA-relay-key-55")}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    // Comparing the whole record shows that the credential keys are gone from the file altogether
    // and not left there with empty values.
    Value record = usersFile()["users"]["GUEST_7"];
    EXPECT_EQ(record, Value::parse(R"({"profile":{"name":"Ana"}})"));

    platform::ProtectedStore store = platform::ProtectedStore::inside(files());
    struct stat info {};
    // The mode can be read only if the call worked, hence the assertion. The mask drops the file
    // type bits, and 0600 lets the owner alone read and write.
    ASSERT_EQ(stat(store.pathFor("GUEST_7", "token").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // On opening, the credentials are put back into the record, so callers find them next to the
    // other data as if they had never been apart.
    auto storage = open();
    EXPECT_EQ(storage->userData()["token"], token);
    EXPECT_EQ(storage->userData()["appleSignIn"], apple);
    EXPECT_EQ(storage->userData()["awsAuth"], aws);

    // An owner that drops its credential drops it from the store too.
    storage->userData().erase("token");
    storage->flushData();
    EXPECT_FALSE(store.exists("GUEST_7", "token"));
    EXPECT_FALSE(open()->userData().contains("token"));
}

TEST_F(MobileStorageTest, ACredentialLeftInAnOlderFileMovesOut) {
    // A users file with the token still inside it, written straight to the folder without the
    // manager.
    Value root = Value::parse(R"({"activeUser":"u1","users":{"u1":{"token":"old-clear-token-31"}}})");
    auto encoded = platform::Amf3::encode(root);
    ASSERT_TRUE(encoded);
    ASSERT_TRUE(files().write(NAME, encoded.value()));

    auto storage = open();
    // The token is usable before anything is written. The next flush moves it to the protected
    // store, and the last check reads it through a new manager when the users file no longer holds
    // it.
    EXPECT_EQ(storage->userData()["token"], "old-clear-token-31");
    storage->flushData();
    EXPECT_EQ(storedText(files(), NAME).find("old-clear-token-31"), std::string::npos);
    EXPECT_EQ(open()->userData()["token"], "old-clear-token-31");
}

TEST_F(MobileStorageTest, ALinkedProtectedStoreIsRefusedAtStartAndNeverReadOrWrittenThrough) {
    signedIn("10158", "EAAB-token-of-the-player");
    // The folder swapped for a link to a copy of it elsewhere.
    std::filesystem::path store = platform::ProtectedStore::inside(files()).directory();
    std::filesystem::path elsewhere = _temp.path() / "elsewhere";
    // The renamed folder still holds a good token and the link takes its old name, so a manager
    // that followed the link would find the player signed in.
    std::filesystem::rename(store, elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, store);
    // A folder's modification time changes when an entry is created, renamed or removed in it. If
    // it is the same at the end, no new file was put there through the link.
    auto before = std::filesystem::last_write_time(elsewhere);

    auto storage = open();
    EXPECT_TRUE(_console.anyStartsWith("Refused the protected store: " + store.string() + " is a link"));
    EXPECT_FALSE(storage->userData().contains("token")) << "the player signs in again";
    storage->userData()["token"] = "EAAB-token-after-signing-in";
    storage->flushData();
    // With the store refused, the new token must not fall back into the users file.
    EXPECT_EQ(storedText(files(), NAME).find("EAAB-token"), std::string::npos);
    platform::ProtectedStore copy(elsewhere);
    // The old token is still in the copy, so it was neither overwritten nor deleted.
    auto kept = copy.read("10158", "token");
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()).find("after-signing-in"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time(elsewhere), before) << "nothing written through the link";
}

TEST_F(MobileStorageTest, AProtectedStoreOthersMayEnterIsMadePrivateAtStart) {
    signedIn("10158", "EAAB-token-of-the-player");
    std::filesystem::path store = platform::ProtectedStore::inside(files()).directory();
    ::chmod(store.c_str(), 0755);
    // Unlike a link, a mode that is too open is repaired: 0755 becomes 0700 and the stored token
    // stays in use.
    auto storage = open();
    EXPECT_EQ(modeOf(store), 0700u);
    EXPECT_EQ(storage->userData()["token"], "EAAB-token-of-the-player");
}

TEST_F(MobileStorageTest, ADamagedProtectedEntryIsReportedAndKeptAside) {
    // A way to spoil a stored entry. The function gets the path of the entry and leaves something
    // there that cannot be read as a value.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"cut short", [](const std::filesystem::path& entry) { std::filesystem::resize_file(entry, 2); }},
        {"a folder",
         [](const std::filesystem::path& entry) {
             // The file has to go before a folder can take its name. The inner folder keeps it
             // from being empty, so a simple remove would not clear it away.
             std::filesystem::remove(entry);
             std::filesystem::create_directories(entry / "inside");
         }},
        {"a link",
         [](const std::filesystem::path& entry) {
             std::filesystem::remove(entry);
             // The link counts as damage in itself; what it points to is not taken as the token.
             std::filesystem::create_symlink("/etc/hostname", entry);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder and console, so the number in corrupt-1 and the messages
        // cannot come from an earlier case.
        TempFolder temp;
        ConsoleLines console;
        platform::AppStorage storage(temp.path());
        {
            MobileStorageManager first(NAME, storage);
            first.setActiveUser("10158");
            first.userData()["token"] = "EAAB-token-of-the-player";
            first.flushData();
        }
        std::filesystem::path entry = platform::ProtectedStore::inside(storage).pathFor("10158", "token");
        // The damage is done between the two runs: the first manager is gone, and the second reads
        // its protected values while it is being built.
        c.damage(entry);
        MobileStorageManager second(NAME, storage);
        EXPECT_TRUE(console.anyStartsWith("Cannot read protected value: token of 10158"));
        EXPECT_TRUE(console.anyStartsWith("Kept the unreadable protected value token of 10158 aside"));
        EXPECT_FALSE(second.userData().contains("token"));
        // symlink_status looks at the entry itself. A plain exists() would follow the link in the
        // last case and answer for its target.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(entry.string() + ".corrupt-1")));
        // A new sign-in is stored again.
        second.userData()["token"] = "EAAB-new-token";
        second.flushData();
        EXPECT_EQ(MobileStorageManager(NAME, storage).userData()["token"], "EAAB-new-token");
    }
}

TEST_F(MobileStorageTest, ADeviceFileThatBecameAFolderIsKeptAsideAndSavingResumes) {
    // The same rule holds for the users file and the game data file, so both are saved to and read
    // back in each round.
    for (const std::string& name : {NAME, NAME + "GameData"}) {
        SCOPED_TRACE(name);
        TempFolder temp;
        ConsoleLines console;
        // A folder that is not empty can neither be read as a file nor be replaced by renaming a
        // file over it, so saving would stay blocked if it were left in place.
        std::filesystem::create_directories(temp.path() / name / "inside");
        platform::AppStorage files(temp.path());
        MobileStorageManager storage(NAME, files);
        EXPECT_TRUE(console.anyStartsWith("Kept the unreadable " + name + " as " + name + ".corrupt-1"));
        EXPECT_TRUE(std::filesystem::is_directory(temp.path() / (name + ".corrupt-1") / "inside"));
        storage.setActiveUser("GUEST_7");
        storage.userData()["profile"] = Value::object({{"name", "Ana"}});
        storage.flushData();
        // Writes the other of the two files, so the reopened manager can show that both names are
        // usable again.
        storage.cacheGameData(Value::object({{"CONFIG", Value::object()}}), 9, "v1", Value::object());
        MobileStorageManager reopened(NAME, files);
        EXPECT_EQ(reopened.userData()["profile"]["name"], "Ana");
        EXPECT_EQ(reopened.gameDataRev(), 9);
    }
}

TEST_F(MobileStorageTest, SuspendedFlushesLandInOneWrite) {
    auto storage = open();
    // Creates and writes the empty record first, so the file has a known state to compare with
    // during the suspension.
    storage->userData();
    storage->setIsFlushingSuspended(true);
    storage->userData()["helpers"] = Value::object({{"hammer", 2}});
    storage->flushData();
    storage->userData()["profile"] = Value::object({{"level", 9}});
    storage->flushData();
    // Two flushes were asked for, yet the file still has the empty record; the changes wait in
    // memory.
    EXPECT_EQ(usersFile()["users"]["unidentified"], Value::object());

    // Lifting the suspension writes what has gathered, without another flushData().
    storage->setIsFlushingSuspended(false);
    EXPECT_EQ(usersFile()["users"]["unidentified"],
              Value::parse(R"({"helpers":{"hammer":2},"profile":{"level":9}})"));
}

TEST_F(MobileStorageTest, GameDataIsCachedOncePerRevisionAndVersion) {
    auto storage = open();
    // With nothing cached the revisions are 0, the version has no value and the data is null, so a
    // caller can tell this from a cached set.
    EXPECT_EQ(storage->gameDataRev(), 0);
    EXPECT_EQ(storage->gameDataVersion(), std::nullopt);
    EXPECT_EQ(storage->experimentRev(), 0);
    EXPECT_TRUE(storage->gameData().is_null());

    Value first = Value::parse(R"({"LEVELS":[{"id":1}]})");
    Value additional = Value::parse(R"({"experimentRev":12,"isBuyer":true})");
    storage->cacheGameData(first, 310, "v10.0.680", additional);
    // The additional data is stored beside the payload and not mixed into it; experimentRev() is
    // read from there.
    EXPECT_EQ(gameDataFile(),
              Value::parse(R"({"additionalData":{"experimentRev":12,"isBuyer":true},"rev":310,)"
                           R"("version":"v10.0.680","data":{"LEVELS":[{"id":1}]}})"));

    // Same revision and version: nothing is kept, nothing written.
    ASSERT_TRUE(files().remove(NAME + "GameData"));
    storage->cacheGameData(Value::parse(R"({"LEVELS":[]})"), 310, "v10.0.680", Value::object());
    EXPECT_FALSE(files().exists(NAME + "GameData"));
    EXPECT_EQ(storage->gameData(), first);

    // A new revision is enough to replace the cache although the version is the same. The
    // additional data is replaced too, so the experiment revision drops from 12 to 0.
    storage->cacheGameData(Value::parse(R"({"LEVELS":[]})"), 311, "v10.0.680", Value::object());
    auto reopened = open();
    EXPECT_EQ(reopened->gameDataRev(), 311);
    EXPECT_EQ(reopened->gameDataVersion(), "v10.0.680");
    EXPECT_EQ(reopened->experimentRev(), 0);
    EXPECT_EQ(reopened->gameData(), Value::parse(R"({"LEVELS":[]})"));
}

TEST_F(MobileStorageTest, BoolPropertiesAreTopLevelFlags) {
    auto storage = open();
    EXPECT_FALSE(storage->hasBoolProperty("FBLL"));
    // The flag is written at once and sits beside activeUser at the top of the file, outside any
    // player's record, so it does not change with the active user.
    storage->setBoolProperty("FBLL");
    EXPECT_TRUE(storage->hasBoolProperty("FBLL"));
    EXPECT_EQ(usersFile()["FBLL"], true);
    storage->unsetBoolProperty("FBLL");
    EXPECT_FALSE(open()->hasBoolProperty("FBLL"));
}

// One kind of damage: its name appears in the trace of a failed check, and its bytes are put in
// place of the users file.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

// Encodes JSON text as AMF3. The result is a std::string with an explicit length, so zero bytes
// inside it are kept when it is written or compared.
std::string amf3Of(const char* json) {
    auto encoded = platform::Amf3::encode(Value::parse(json));
    return std::string(encoded.value().begin(), encoded.value().end());
}

// The first cases are not one complete AMF3 value, and extra bytes after a good value count as
// damage too. The rest decode well but have the wrong shape, so reading must also check that the
// root, the users and each record are objects and that the active user is text.
std::vector<DamagedCase> damagedCases() {
    std::string whole = amf3Of(R"({"activeUser":"GUEST_1","users":{"GUEST_1":{"lives":{"lives":5}}}})");
    return {
        {"empty", ""},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"trailingBytes", whole + "xx"},
        {"garbage", "\x0a\x0b\xff\xfe not amf at all"},
        {"notAnObject", amf3Of("[1,2,3]")},
        {"usersNotAnObject", amf3Of(R"({"activeUser":"a","users":7})")},
        {"recordNotAnObject", amf3Of(R"({"activeUser":"a","users":{"a":"text"}})")},
        {"activeUserNotText", amf3Of(R"({"activeUser":5})")},
    };
}

TEST_F(MobileStorageTest, ADamagedUsersFileIsReportedAndKeptAside) {
    for (const DamagedCase& c : damagedCases()) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        ConsoleLines console;
        std::ofstream(temp.path() / NAME, std::ios::binary) << c.bytes;

        MobileStorageManager storage(NAME, platform::AppStorage(temp.path()));
        EXPECT_TRUE(console.anyStartsWith("Cannot read users data from file: "));
        // The manager starts with no data and takes nothing from the damaged file, not even the
        // parts that might still be readable.
        EXPECT_EQ(storage.data(), Value::object());
        platform::AppStorage files(temp.path());
        // The file was renamed: its old name is free, and the copy holds the same bytes.
        EXPECT_FALSE(files.exists(NAME));
        EXPECT_EQ(storedText(files, NAME + ".corrupt-1"), c.bytes);

        // From here it goes on like a first launch, but recordsLost() still tells the two apart.
        EXPECT_EQ(storage.activeUser(), "unidentified");
        EXPECT_EQ(decodeStored(files, NAME), Value::parse(R"({"activeUser":"unidentified"})"));
        EXPECT_TRUE(storage.recordsLost()) << "no earlier generation to go on from";
    }
}

TEST_F(MobileStorageTest, EachWriteKeepsTheOneBeforeAsThePreviousGeneration) {
    auto storage = open();
    storage->setActiveUser("GUEST_1");
    EXPECT_FALSE(files().exists(NAME + ".previous")) << "nothing came before the first write";
    storage->userData()["lives"] = Value::object({{"lives", 4}});
    storage->flushData();
    // The file as written with 4 lives. The write with 3 lives must turn exactly this state into
    // the previous generation.
    const Value before = usersFile();
    storage->userData()["lives"]["lives"] = 3;
    storage->flushData();
    EXPECT_EQ(decodeStored(files(), NAME + ".previous"), before);
    EXPECT_EQ(usersFile()["users"]["GUEST_1"]["lives"]["lives"], 3);
    // This name, with a dot in front and .partial at the end, must not be left in the folder once
    // a write is done.
    EXPECT_FALSE(files().exists("." + NAME + ".partial"));
    // If an unchanged flush also moved the generations on, both files would soon hold the same
    // records and the older state would be lost.
    storage->flushData();
    EXPECT_EQ(decodeStored(files(), NAME + ".previous"), before) << "a write that changes nothing keeps it";
}

TEST_F(MobileStorageTest, AnUnreadableUsersFileGivesWayToItsPreviousGeneration) {
    // A sound earlier generation, put beside each kind of damage in turn.
    const std::string good = amf3Of(R"({"activeUser":"GUEST_1","users":{"GUEST_1":{"lives":{"lives":5}}}})");
    for (const DamagedCase& c : damagedCases()) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        ConsoleLines console;
        std::ofstream(temp.path() / NAME, std::ios::binary) << c.bytes;
        std::ofstream(temp.path() / (NAME + ".previous"), std::ios::binary) << good;

        MobileStorageManager storage(NAME, platform::AppStorage(temp.path()));
        EXPECT_EQ(storage.activeUser(), "GUEST_1");
        EXPECT_EQ(storage.userData()["lives"]["lives"], 5) << "the same player with the same progress";
        // Nothing counts as lost as long as the earlier generation could be used.
        EXPECT_FALSE(storage.recordsLost());
        EXPECT_TRUE(console.anyStartsWith("Continuing from " + NAME +
                                          ".previous, the previous generation of "
                                          "the unreadable " +
                                          NAME));
        platform::AppStorage files(temp.path());
        EXPECT_EQ(storedText(files, NAME + ".corrupt-1"), c.bytes) << "the damaged one is kept aside";
        // The next write keeps the good generation rather than the damage.
        storage.userData()["lives"]["lives"] = 4;
        storage.flushData();
        // A write normally turns the current file into the previous generation. Here the current
        // one was damaged and has been moved aside, so the good generation stays as it is, byte
        // for byte.
        EXPECT_EQ(storedText(files, NAME + ".previous"), good);
        EXPECT_EQ(decodeStored(files, NAME)["users"]["GUEST_1"]["lives"]["lives"], 4);
    }
}

TEST_F(MobileStorageTest, AMissingUsersFileGoesOnFromItsPreviousGeneration) {
    // There is no users file at all here, only the older generation. The message then says missing
    // instead of unreadable, and no copy has to be kept aside.
    writeRaw(NAME + ".previous", amf3Of(R"({"activeUser":"GUEST_2","users":{"GUEST_2":{}}})"));
    auto storage = open();
    EXPECT_EQ(storage->activeUser(), "GUEST_2");
    EXPECT_FALSE(storage->recordsLost());
    EXPECT_TRUE(_console.anyStartsWith("Continuing from " + NAME +
                                       ".previous, the previous generation of "
                                       "the missing " +
                                       NAME));
}

TEST_F(MobileStorageTest, AUsersFileThatBecameAFolderGivesWayToItsPreviousGeneration) {
    // A folder under the file's name is handled like unreadable bytes: it is moved aside whole,
    // and the previous generation takes over.
    std::filesystem::create_directories(_temp.path() / NAME / "inside");
    writeRaw(NAME + ".previous", amf3Of(R"({"activeUser":"GUEST_2","users":{"GUEST_2":{}}})"));
    auto storage = open();
    EXPECT_EQ(storage->activeUser(), "GUEST_2");
    EXPECT_TRUE(_console.anyStartsWith("Continuing from " + NAME +
                                       ".previous, the previous generation of "
                                       "the unreadable " +
                                       NAME));
    EXPECT_TRUE(std::filesystem::is_directory(_temp.path() / (NAME + ".corrupt-1")));
    // The folder has left the name free, so this flush can put a real file there.
    storage->userData()["lives"] = Value::object({{"lives", 2}});
    storage->flushData();
    EXPECT_EQ(usersFile()["users"]["GUEST_2"]["lives"]["lives"], 2) << "the next write lands";
}

TEST_F(MobileStorageTest, WithBothGenerationsUnreadableThePlayerStartsOverAndItIsSaid) {
    // Neither text is a valid record, so the fallback fails as well and the player starts as
    // unidentified.
    writeRaw(NAME, "damaged");
    writeRaw(NAME + ".previous", "damaged too");
    auto storage = open();
    EXPECT_TRUE(storage->recordsLost());
    EXPECT_EQ(storage->activeUser(), "unidentified");
    EXPECT_TRUE(_console.anyStartsWith("Neither " + NAME + " nor " + NAME + ".previous could be read"));
    // Both damaged files are kept, and each has its own numbering under its own name.
    EXPECT_EQ(storedText(files(), NAME + ".corrupt-1"), "damaged");
    EXPECT_EQ(storedText(files(), NAME + ".previous.corrupt-1"), "damaged too");
}

TEST_F(MobileStorageTest, AFirstLaunchHasLostNothing) {
    auto storage = open();
    // Finding neither file is the normal start and not a loss, so nothing is reported either.
    EXPECT_FALSE(storage->recordsLost());
    EXPECT_TRUE(_console.lines().empty());
}

TEST_F(MobileStorageTest, WritesThatFailAreLoggedOnceThenCountedAndSaidOnce) {
    std::filesystem::path blocked = _temp.path() / "blocked";
    // A plain file stands where a folder is needed, so the storage folder cannot be made and each
    // write fails. This works for a privileged user too, whom file permissions would not stop.
    std::ofstream(blocked) << "a file where the folder should be";
    MobileStorageManager storage(NAME, platform::AppStorage(blocked / "storage"));
    int told = 0;
    storage.setOnWritesFailing([&] { ++told; });
    for (int i = 0; i < 5; ++i) {
        storage.userData()["lives"] = Value::object({{"lives", i}});
        storage.flushData();
    }
    // A failed write of the game data adds to the same count: five flushes and this one make at
    // least six. The check allows more because creating the record tries to write as well.
    storage.cacheGameData(Value::object({{"CONFIG", Value::object()}}), 3, "v1", Value::object());
    EXPECT_TRUE(storage.writesFailing());
    EXPECT_GE(storage.failedWrites(), 6);
    // rfind with position 0 matches only at the start of a line, and the comparison adds 1 for a
    // match and 0 otherwise.
    int lines = 0;
    for (const std::string& line : _console.lines())
        lines += line.rfind("Cannot write ", 0) == 0;
    EXPECT_EQ(lines, 1) << "one line, not one per write";
    EXPECT_EQ(told, 1);

    // With the obstacle gone the next flush creates the folder and writes the latest state, which
    // has the 4 from the last round of the loop.
    std::filesystem::remove(blocked);
    storage.flushData();
    // One write that succeeds ends the failing state, and the recovery is reported.
    EXPECT_FALSE(storage.writesFailing());
    EXPECT_TRUE(_console.anyStartsWith("Writing to the device storage works again after "));
    EXPECT_EQ(decodeStored(platform::AppStorage(blocked / "storage"), NAME)["users"]["unidentified"]["lives"],
              Value::object({{"lives", 4}}));
}

TEST_F(MobileStorageTest, EveryDamagedCopyIsKept) {
    writeRaw(NAME, "first damage");
    // The manager is dropped at once, since building it is enough to move the damaged file aside.
    // The second copy becomes corrupt-2 because corrupt-1 is taken, so the first is not
    // overwritten.
    open();
    writeRaw(NAME, "second damage");
    open();
    EXPECT_EQ(storedText(files(), NAME + ".corrupt-1"), "first damage");
    EXPECT_EQ(storedText(files(), NAME + ".corrupt-2"), "second damage");
}

TEST_F(MobileStorageTest, ADamagedGameDataFileIsReportedAndKeptAside) {
    std::string whole = amf3Of(R"({"additionalData":{},"rev":4,"version":"v1","data":{"CONFIG":{}}})");
    // Three bytes short, the value is no longer complete, although nearly all of it could be
    // decoded. The cache is refused as a whole, and the revision and version answer as if nothing
    // had been stored.
    writeRaw(NAME + "GameData", whole.substr(0, whole.size() - 3));
    auto storage = open();
    EXPECT_TRUE(_console.anyStartsWith("Cannot read game data from file: "));
    EXPECT_EQ(storage->gameDataRev(), 0);
    EXPECT_EQ(storage->gameDataVersion(), std::nullopt);
    EXPECT_EQ(storedText(files(), NAME + "GameData.corrupt-1"), whole.substr(0, whole.size() - 3));
}

TEST_F(MobileStorageTest, AFailedWriteKeepsTheRecordsForTheNextFlush) {
    std::filesystem::path blocked = _temp.path() / "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    MobileStorageManager storage(NAME, platform::AppStorage(blocked / "storage"));
    storage.userData()["profile"] = Value::object({{"level", 3}});
    storage.flushData();
    EXPECT_TRUE(_console.anyStartsWith("Cannot write users data to file: "));
    // The failed write leaves the record in memory as it was.
    EXPECT_EQ(storage.userData()["profile"]["level"], 3);

    std::filesystem::remove(blocked);
    // The profile is not set again, so what reaches the disk now is what the failed flush could
    // not write.
    storage.flushData();
    EXPECT_EQ(
        decodeStored(platform::AppStorage(blocked / "storage"), NAME)["users"]["unidentified"]["profile"],
        Value::object({{"level", 3}}));
}

}  // namespace

namespace {

// Users files written by an AMF3 encoder that is not ours (see the README
// beside them): the same records, once all dynamic, once with the user
// record and the queued calls as objects with sealed traits.
std::string deviceFixture(const std::string& name) {
    // The fixtures are taken from the source tree, so the tests find them whatever folder they are
    // started from.
    return std::string(DROMLY_SOURCE_DIR) + "/tests/support/fixtures/device/" + name;
}

// Looks for a typed object at any depth. The kind is tested first because such an object is itself
// held as a map with a marker key, and a plain walk through its members would pass it by.
bool holdsTypedObjects(const Value& value) {
    if (platform::Amf3Kind::of(value) == platform::Amf3Kind::OBJECT)
        return true;
    if (value.is_object() || value.is_array()) {
        for (const Value& member : value)
            if (holdsTypedObjects(member))
                return true;
    }
    return false;
}

// The parameter is the name of a fixture file, so each parameterised test runs once per encoding.
class ForeignUsersFileTest : public MobileStorageTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::unique_ptr<MobileStorageManager> openWith(const std::string& fixture) {
        // The copy must be in place before the manager is built, since that is when it is read.
        // Overwriting lets one test open two fixtures in turn, and flushes change the copy and not
        // the fixture.
        std::filesystem::copy_file(deviceFixture(fixture), _temp.path() / NAME,
                                   std::filesystem::copy_options::overwrite_existing);
        return open();
    }
};

TEST_P(ForeignUsersFileTest, ReadsBackAsPlainObjectsHoldingTheirMembers) {
    auto storage = openWith(GetParam());
    // The text after the check is evaluated only when it fails, and then there is at least the
    // line that matched to show.
    EXPECT_FALSE(_console.anyStartsWith("Cannot read users data")) << _console.lines().front();
    EXPECT_FALSE(holdsTypedObjects(storage->data()));
    EXPECT_EQ(storage->activeUser(), "GUEST_8812345");
    EXPECT_EQ(storage->data()["FBLL"], true);
    const Value& player = storage->userData();
    const Value& user = player["userData"];
    EXPECT_EQ(user["userId"], "GUEST_8812345");
    // The name mixes accented letters with a character beyond the 16-bit range, which takes four
    // bytes in UTF-8.
    EXPECT_EQ(user["name"], "Zo\u00eb \u00e9t\u00e9 \U0001F427");
    EXPECT_EQ(user["coins"], 1250);
    EXPECT_EQ(user["score"], 3500000000.0);
    EXPECT_EQ(user["negative"], -42);
    // 268435455 is 2 to the power 28 less 1, the largest value an AMF3 integer can hold. The next
    // number has to be stored as a double, so the two take different paths through the decoder.
    EXPECT_EQ(user["edge29"], 268435455);
    EXPECT_EQ(user["beyond29"], 268435456.0);
    EXPECT_DOUBLE_EQ(user["ratio"].get<double>(), 0.1);
    EXPECT_EQ(user["lastAttempts"], Value::parse("[5,2]"));
    EXPECT_EQ(user["isBuyer"], false);
    EXPECT_EQ(user["lastLogin"], 1718000000123.0);
    EXPECT_EQ(user["empty"], "");
    // A member that is null must still be there; dropping it would look the same to a caller that
    // only reads the value.
    EXPECT_TRUE(user.contains("nothing") && user["nothing"].is_null());
    EXPECT_EQ(player["lives"],
              Value::parse(R"({"lives":4,"slots":5,"unlimitedLivesLeft":0,"timeStamp":1718000000123})"));
    EXPECT_EQ(player["sounds"], false);
    const Value& queue = player["callsQueue"];
    ASSERT_EQ(queue.size(), 3u);
    // Compares the whole queued call, including its nested parameters, so a member that is lost or
    // added in either encoding shows up.
    EXPECT_EQ(queue[0], Value::parse(R"({"endpoint":"single/saveLevel","params":{"level":57,"score":48210,)"
                                     R"("stars":3,"moves":4},"isEncrypted":false,"pendingAnswer":false})"));
    EXPECT_EQ(queue[1]["endpoint"], "single/useHelper");
    EXPECT_EQ(queue[2]["endpoint"], "single/tutorialDone");
    EXPECT_TRUE(queue[2]["params"].is_null());

    // Written again by the game, the records stay plain.
    storage->flushData();
    EXPECT_FALSE(holdsTypedObjects(usersFile()));
}

// A plain TEST_F on a fixture with a parameter runs once and must not call GetParam(), which has a
// value only inside a TEST_P.
TEST_F(ForeignUsersFileTest, ARecordStoredUnderAClassNameReadsBackPlain) {
    // As a runtime writes an instance of a class it has registered.
    Value user = {{platform::Amf3Kind::KEY, platform::Amf3Kind::OBJECT},
                  {"class", "com.tolvane.dromly.UserVO"},
                  {"sealed", {{"userId", "1000234567"}, {"coins", 10}}},
                  {"dynamic", {{"level", 3}}}};
    // The marked map above is encoded as an object with a class name, two sealed members and one
    // dynamic member. Reading it back merges both groups into one plain record with userId, coins
    // and level, and the class name is gone.
    Value root = {{"activeUser", "1000234567"}, {"users", {{"1000234567", {{"userData", user}}}}}};
    auto bytes = platform::Amf3::encode(root);
    ASSERT_TRUE(bytes) << bytes.error();
    writeRaw(NAME, std::string(bytes.value().begin(), bytes.value().end()));
    EXPECT_EQ(open()->userData()["userData"],
              Value::parse(R"({"userId":"1000234567","coins":10,"level":3})"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, ForeignUsersFileTest,
                         ::testing::Values("users-dynamic.amf", "users-sealed.amf"), [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dash and the dot have to go.
                             std::string name = info.param;
                             // Skips the six characters of "users-" and stops at the dot: in
                             // users-dynamic.amf the dot is at 13, so 7 characters are taken,
                             // giving dynamic.
                             return name.substr(6, name.find('.') - 6);
                         });

TEST_F(ForeignUsersFileTest, SealedAndDynamicFilesLoadToTheSameRecords) {
    // The data is copied into a value of its own, because the manager it comes from is destroyed
    // at the end of the statement. The next call then replaces the file.
    Value dynamic = openWith("users-dynamic.amf")->data();
    Value sealed = openWith("users-sealed.amf")->data();
    EXPECT_EQ(sealed, dynamic);
}

}  // namespace

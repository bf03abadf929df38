// The player's records under bad conditions, in the game as `main` starts a
// headless run: a damaged users file gives way to its previous generation,
// records lost for good are said in the game's own words, and a storage
// folder that takes no writes is told once while the game plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/managers/PopUpManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/controller/StorageNotices.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

namespace fs = std::filesystem;

// Prepares damaged or unwritable storage, starts the game on it and checks which player it
// continues with and what it tells the player. Two tests run the game in this process and read its
// models, console and open alerts. The third runs the built program as a separate process, because
// its exit code and error output are what is judged. The files have to be in place before the
// start. Notices are counted over the whole console, so a repeated one fails the test.
class PlayerRecordsSurvive : public testing::GameRunFixture {
protected:
    fs::path current() const { return storage / STORAGE_NAME; }
    fs::path previous() const { return storage / (STORAGE_NAME + ".previous"); }
    // Opening the stream empties an existing file or creates a new one. The temporary stream
    // closes at the end of the statement, so the bytes are on disk before the game starts.
    void damage(const fs::path& file) {
        std::ofstream(file, std::ios::binary) << "\x0a\x0b\x01\xff not a record";
    }
    // The whole line must match, so a line that merely mentions the notice is not counted. The
    // text passed in is the notice's key, not the words the player reads.
    int notices(const std::string& text) const {
        return static_cast<int>(std::count_if(console.begin(), console.end(), [&](const std::string& line) {
            return line == "StorageNotices,serverErrorAlert," + text;
        }));
    }
    // The open system alert that says this text, as the player reads it.
    std::shared_ptr<ServerErrorAlert> alertSaying(const std::string& key) {
        // Alerts are told apart by the error key they were opened with. The object check comes
        // first because a panel may have been opened without such data.
        for (const auto& panel : Context::popUpManager().panels()) {
            auto alert = std::dynamic_pointer_cast<ServerErrorAlert>(panel);
            if (alert && alert->initObj.is_object() && alert->initObj.value("error", "") == key)
                return alert;
        }
        return nullptr;
    }
    // Collects the text of the object and of everything below it, depth first, with a bar after
    // each: two fields reading A and B give A|B|. A search therefore need not know which child
    // holds the words.
    static std::string textsOf(const platform::DisplayObject& object) {
        std::string texts;
        if (auto* field = dynamic_cast<const platform::TextField*>(&object))
            texts += field->text() + "|";
        if (auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object))
            for (const auto& child : container->children())
                texts += textsOf(*child);
        return texts;
    }
};

TEST_F(PlayerRecordsSurvive, ADamagedUsersFileGivesWayToThePreviousGenerationWithTheSameProgress) {
    ASSERT_NO_FATAL_FAILURE(writePlayer());
    // The good file is moved, not copied, and damage then creates a new current file. The only
    // readable records left are in the previous generation.
    fs::rename(current(), previous());
    damage(current());
    ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    EXPECT_EQ(Context::userModel().userId(), "GUEST0001") << "the same player";
    EXPECT_EQ(Context::userModel().getLevelStars(1), 3);
    EXPECT_EQ(Context::userModel().getBestScore(2), 3100);
    EXPECT_EQ(Context::userModel().nextLevel(), 4) << "the same progress";
    EXPECT_TRUE(
        logged("Continuing from " + STORAGE_NAME + ".previous, the previous generation of the unreadable"));
    EXPECT_EQ(notices(StorageNotices::RECORDS_LOST), 0) << "nothing was lost";
    // The unreadable file is kept under another name and not deleted.
    EXPECT_TRUE(fs::exists(storage / (STORAGE_NAME + ".corrupt-1")));
}

TEST_F(PlayerRecordsSurvive, WithBothGenerationsDamagedANewGuestStartsAndTheGameSaysSoOnce) {
    // Opening a file for writing does not create its folder, so the folder has to be made before
    // the two damaged files.
    fs::create_directories(storage);
    damage(current());
    damage(previous());
    startGame(true);
    ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
    frames(60);
    EXPECT_TRUE(Context::isUnidentified()) << "a new guest";
    EXPECT_EQ(notices(StorageNotices::RECORDS_LOST), 1);
    std::shared_ptr<ServerErrorAlert> alert = alertSaying(StorageNotices::RECORDS_LOST);
    ASSERT_NE(alert, nullptr);
    // The key shows that the right alert opened; this checks that it carries the sentence the
    // player can read.
    EXPECT_NE(textsOf(*alert).find("Your progress on this device could not be read."), std::string::npos)
        << textsOf(*alert);
    screenshot("records_lost_notice.png");
    tap(*alert->okButton());
    frames(60);
    // Counted again after the alert is closed and more frames have run, so a notice that came back
    // would show up as 2.
    EXPECT_EQ(notices(StorageNotices::RECORDS_LOST), 1) << "once";
}

TEST_F(PlayerRecordsSurvive, AStorageFolderThatTakesNoWritesIsToldOnceAndTheGamePlaysOn) {
    fs::create_directories(folder.path());
    // A plain file takes the place of the parent folder, so the storage folder below it cannot be
    // created. Unlike permission bits, this also stops a user with full rights.
    const fs::path blocked = folder.path() / "blocked";
    std::ofstream(blocked) << "a file where the storage folder should be";
    // The screenshot goes beside the blocked path, not below it, so it can still be written. The
    // quotes keep paths with spaces in one argument.
    testing::BinaryRun run =
        runBinary("--headless --offline --frames 600 --storage '" + (blocked / "storage").string() +
                  "' --screenshot '" + (folder.path() / "unwritable.png").string() + "'");
    EXPECT_EQ(run.code, 0) << run.err;
    // Counts matches in the error output, moving on by one character after each hit.
    auto occurrences = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = run.err.find(part); at != std::string::npos; at = run.err.find(part, at + 1))
            ++n;
        return n;
    };
    // One line for a run of 600 frames: later attempts to save must not repeat the message.
    EXPECT_EQ(occurrences("Cannot write "), 1u) << run.err;
    EXPECT_EQ(occurrences("StorageNotices,serverErrorAlert," + std::string(StorageNotices::NOT_KEPT)), 1u)
        << run.err;
    EXPECT_NE(run.err.find("600 frames"), std::string::npos) << "the game went on: " << run.err;
    // The picture is only kept for viewing, so a copy that fails is put into this variable and
    // does not fail the test.
    std::error_code ignored;
    fs::create_directories(BUILD / "screenshots");
    fs::copy_file(folder.path() / "unwritable.png", BUILD / "screenshots" / "storage_unwritable_notice.png",
                  fs::copy_options::overwrite_existing, ignored);
}

}  // namespace
}  // namespace dromly

/*
 * Plays single-player levels to an end and checks what endGame leaves behind: the summary, the
 * queued save, stars, coins, lives, events, panels, music and the level-end clip. A test sets up
 * the stored player with startLevels, begins an attempt, sets score, moves, time or goals, calls
 * endGame and then reads the models that Context and the fixture share. The target score tests
 * instead stop after startGame. Order matters: stored stars decide prize and target, so the record
 * goes in before the attempt, and the clip is there only when its assets were loaded before the
 * end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameModelFixture.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Panel.h"
#include "core/utils/AlignUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "single/controller/SetupMap.h"
#include "single/model/FriendsModel.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The complete save request a case expects. It is compared as a whole, so a missing, extra or
// changed parameter fails the test, and fuuu has to be 0 in each expected save.
Value savedCall(int32_t level, int32_t score, int32_t stars, int32_t fails) {
    return {
        {"endpoint", "single/saveUserData"},
        {"params", {{"levelNo", level}, {"score", score}, {"stars", stars}, {"fails", fails}, {"fuuu", 0}}}};
}

class LevelEndTest : public GameModelFixture {
protected:
    // Level 1 (score 1000, stars [30, 60, 100]) stored with one star and a
    // best score of 400, played up to `score`.
    void playLevel1To(int32_t score) {
        // The stored star has to be there before the attempt ends, because only stars beyond it
        // are paid: 1000 points give three stars, two of them new, and so 20 coins, while 599
        // points give one star and nothing.
        startLevels(playerRecord(1, 400, 1, 0));
        play(1);
        game().setScore(score);
    }
    // Hands out a reference to the controller's data, so read it after endGame and take a copy to
    // compare with a later state.
    const Value& summary() { return AutoPopController::gameEndData(); }
};

// --- The endings ---------------------------------------------------------------------------------

struct EndingCase {
    // The suite's naming lambda turns this into the test name, so it must be unique within the
    // suite and made of letters and digits.
    const char* name;
    std::string ending;
    int32_t score;
    int32_t stars;
    int32_t prize;
    std::optional<Value> saved;  // the queued save, none when nothing is saved
    int32_t livesAfter;
    int32_t storedStarsAfter;
    int32_t coinsAfter;
};

// Each case begins with 100 coins, five lives and one stored star on level 1. A win keeps all five
// lives and any other ending leaves four. A loss is saved with score 0 and no stars, and leaving
// the level saves nothing.
class Endings : public LevelEndTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Endings, SaveStarsPrizeAndLife) {
    const EndingCase& c = GetParam();
    playLevel1To(c.score);
    game().endGame(c.ending);

    EXPECT_FALSE(game().started());
    EXPECT_FALSE(game().playing());
    EXPECT_EQ(summary()["ending"], c.ending);
    EXPECT_EQ(summary()["stars"], c.stars);
    EXPECT_EQ(summary()["prize"], c.prize);
    // The summary keeps the score that was played even when the save does not: running out of
    // moves at 900 reports 900 here but sends 0.
    EXPECT_EQ(summary()["score"], c.score);
    // Integer division drops the remainder, so 599 points give 59.
    EXPECT_EQ(summary()["xpPoints"], c.score / 10);
    EXPECT_EQ(lives().fullLives(), c.livesAfter);
    EXPECT_EQ(user().getLevelStars(1), c.storedStarsAfter);
    EXPECT_EQ(user().coins(), c.coinsAfter);
    // Other calls may be queued as well, so only the save endpoint is collected. Matching the
    // whole list also catches a save that was sent twice.
    std::vector<Value> saves;
    for (const Value& call : queued())
        if (call["endpoint"] == "single/saveUserData")
            saves.push_back(call);
    if (c.saved)
        EXPECT_THAT(saves, ElementsAre(*c.saved));
    else
        EXPECT_THAT(saves, IsEmpty());
}

// The thresholds are percentages of 1000, so stars come at 300, 600 and 1000 points. 599 is the
// last score worth one star, and 1000 is the first worth three.
INSTANTIATE_TEST_SUITE_P(
    GameModel, Endings,
    ::testing::Values(EndingCase{"ThreeStarWin", "endSuccess", 1000, 3, 20, savedCall(1, 1000, 3, 0), 5, 3,
                                 120},
                      EndingCase{"OneStarWin", "endSuccess", 599, 1, 0, savedCall(1, 599, 1, 0), 5, 1, 100},
                      EndingCase{"OutOfMoves", "endMovesOut", 900, 0, 0, savedCall(1, 0, 0, 0), 4, 1, 100},
                      EndingCase{"OutOfTime", "endTimeOut", 900, 0, 0, savedCall(1, 0, 0, 0), 4, 1, 100},
                      EndingCase{"NoMovePossible", "endBlow", 900, 0, 0, savedCall(1, 0, 0, 0), 4, 1, 100},
                      EndingCase{"LeftTheLevel", "endExit", 900, 0, 0, std::nullopt, 4, 1, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// 299 is one point short of the first star at 300. The life follows the ending that was passed in,
// not the stars: this end counts as a failure and leaves the level unfinished, yet all five lives
// remain.
TEST_F(LevelEndTest, AWinBelowTheFirstThresholdIsAFailThatGivesTheLifeBack) {
    startLevels();
    play(1);
    game().setScore(299);
    game().endGame(GameModel::END_SUCCESS);

    EXPECT_EQ(summary()["stars"], 0);
    EXPECT_EQ(summary()["prize"], 0);
    EXPECT_EQ(summary()["scoreDone"], false);
    EXPECT_EQ(user().getLevelFailCount(1), 1);
    EXPECT_FALSE(user().hasFinishedLevel(1));
    EXPECT_EQ(lives().fullLives(), 5);
    // The mark depends on the level having had no stored stars before, not on how the attempt
    // went. It is set here although the level is not finished, and it is -1 when three stars were
    // already stored.
    EXPECT_EQ(user().justWonLevel(), 1) << "no stars were stored";
}

TEST_F(LevelEndTest, TheFirstWinOfALevelIsMarkedForTheMap) {
    startLevels();
    play(1);
    game().setScore(700);
    game().endGame(GameModel::END_SUCCESS);
    EXPECT_EQ(user().justWonLevel(), 1);
    EXPECT_EQ(summary()["stars"], 2);
    EXPECT_EQ(summary()["prize"], 20) << "two new stars";
}

TEST_F(LevelEndTest, RepeatingThreeStarsPaysNothing) {
    startLevels(playerRecord(1, 1100, 3, 0));
    play(1);
    game().setScore(1050);
    game().endGame(GameModel::END_SUCCESS);

    EXPECT_EQ(summary()["stars"], 3);
    EXPECT_EQ(summary()["prize"], 0);
    EXPECT_EQ(summary()["isHighScore"], false);
    EXPECT_EQ(summary()["bestScore"], 1100);
    EXPECT_EQ(user().justWonLevel(), -1);
    EXPECT_EQ(user().coins(), 100);
    EXPECT_EQ(lives().fullLives(), 5);
}

// Level 3 adds a stored 250 to the overall score. Read after the save the total is 1234 + 250 =
// 1484; read before it, the old best of 400 would give 650 and bestScore would still be 400.
TEST_F(LevelEndTest, TheSummaryReadsTheResultsAfterTheSave) {
    Value record = playerRecord(1, 400, 1, 0);
    record["levelNums"] = {1, 3};
    record["highScores"] = {400, 250};
    record["levelStars"] = {1, 1};
    record["levelFails"] = {0, 0};
    record["fuuuFactor"] = {0, 0};
    startLevels(record);
    play(1);
    game().setScore(1234);
    // A score level counts its goals as done only when no moves are left, so tasksDone would be
    // false without this.
    game().setMovesLeft(0);
    game().endGame(GameModel::END_SUCCESS);

    EXPECT_EQ(summary(), (Value{{"levelNo", 1},
                                {"xpPoints", 123},
                                {"score", 1234},
                                {"bestScore", 1234},
                                {"overallScore", 1234 + 250},
                                {"stars", 3},
                                {"prize", 20},
                                {"ending", "endSuccess"},
                                {"isHighScore", true},
                                {"tasksDone", true},
                                {"scoreDone", true}}));
}

TEST_F(LevelEndTest, ASecondEndOfTheSameAttemptIsIgnored) {
    playLevel1To(700);
    game().endGame(GameModel::END_SUCCESS);
    // Copied out of the reference, as comparing the summary with itself would prove nothing.
    const Value first = summary();
    const auto calls = queued().size();
    const auto events = heard.size();
    game().endGame(GameModel::END_MOVESOUT);

    EXPECT_EQ(summary(), first);
    EXPECT_EQ(queued().size(), calls);
    EXPECT_EQ(heard.size(), events);
}

TEST_F(LevelEndTest, WithoutTheClipTheEndEventsGoOutAtOnceAndNoAdvertCue) {
    startLevels();
    for (const std::string& ending : {GameModel::END_EXIT, GameModel::END_MOVESOUT, GameModel::END_SUCCESS}) {
        SCOPED_TRACE(ending);
        play(1);
        game().setScore(650);
        // Drops whatever starting the attempt announced, so that indexes 0 to 2 below belong to
        // endGame.
        heard.clear();
        game().endGame(ending);

        // The clip's assets are not loaded here, so nothing delays the events and all three are
        // out when endGame returns. The match is exact in number and order, so an additional event
        // such as an advert cue would fail it.
        EXPECT_THAT(heardTypes(),
                    ElementsAre(GameEvent::PAUSE_GAME, GameEvent::END_GAME, ScreenEvent::CHANGE_SCREEN));
        const int32_t stars = ending == GameModel::END_SUCCESS ? 2 : 0;
        EXPECT_EQ(heard[0].data["lockBoard"], 1);
        EXPECT_EQ(heard[1].data["endType"], ending);
        EXPECT_EQ(heard[1].data["score"], 650);
        EXPECT_EQ(heard[1].data["stars"], stars);
        EXPECT_EQ(heard[2].data["screenName"], "mapScreen");
        EXPECT_EQ(game().levelEndClip(), nullptr);
    }
}

TEST_F(LevelEndTest, ALevelOfAnEndGameSetEndsAtTheLastReleasedLevel) {
    startLevels();
    // Has to be set before the attempt. It changes two results of the end: the current level
    // becomes 4, the last released one, although level 3 was played, and no save is queued.
    Context::endGameLoopModel().setIsSetStarted(true);
    play(3);
    game().setScore(10);
    game().endGame(GameModel::END_MOVESOUT);

    EXPECT_EQ(summary()["levelNo"], 3);
    EXPECT_EQ(user().currentLevel(), Context::levelsModel().maxBatchedLevel());
    EXPECT_EQ(user().currentLevel(), 4);
    for (const Value& call : queued())
        EXPECT_NE(call["endpoint"], "single/saveUserData") << "set results stay on the device";
}

TEST_F(LevelEndTest, AllLevelsArePassedOnceTheLastReleasedLevelHasStars) {
    Value record = playerRecord(1, 900, 2, 0);
    startLevels(record);
    EXPECT_FALSE(game().isAllLevelsPassed());
    // The same two stars move from level 1 to level 4, the last released level. That alone turns
    // the answer to true, though no other level has a record now.
    record["levelNums"] = {4};
    user().loadUserData(record);
    EXPECT_TRUE(game().isAllLevelsPassed());
}

// A panel that opens at once.
class OpenPanel : public Panel {
public:
    OpenPanel() { addChild(std::make_shared<platform::Quad>(200, 100)); }

protected:
    // There is nothing to load, so readiness is announced straight away and the test need not
    // advance any frames before counting panels.
    void createChildren() override { announceContentReady(); }
};

TEST_F(LevelEndTest, TheEndClosesEveryPanelAndStopsTheGameMusic) {
    startLevels();
    SoundsManager& sounds = Context::soundsManager();
    // The sound is read from the build directory. The path is static and shared by all loading, so
    // it is set back once the file is in.
    AssetsManager::BASE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
    ASSERT_TRUE(sounds.loadSound(GameModel::GAME_MUSIC, "/sounds/gameMusic.wav"));
    AssetsManager::BASE_PATH = ".";
    play(1);
    sounds.playSound(GameModel::GAME_MUSIC, 0, 0, 0);
    PopUpManager& popUps = Context::popUpManager();
    popUps.createPanel<OpenPanel>();
    popUps.createPanel<OpenPanel>();
    // Both starting conditions are checked first, since the checks after endGame would also pass
    // if no panel had opened and no music had played.
    ASSERT_EQ(popUps.panelsNo(), 2);
    ASSERT_TRUE(sounds.isPlaying(GameModel::GAME_MUSIC));

    game().endGame(GameModel::END_MOVESOUT);
    EXPECT_EQ(popUps.panelsNo(), 0);
    EXPECT_FALSE(sounds.isPlaying(GameModel::GAME_MUSIC));
}

// --- Where the level-end clip stands ------------------------------------------------------------

class LevelEndPlacement : public LevelEndTest {
protected:
    // loadEndings leaves the static path changed. Restoring it here works even when a test stops
    // at a fatal check, and keeps later tests in the same process from reading the build
    // directory.
    void TearDown() override {
        LevelEndTest::TearDown();
        AssetsManager::BASE_PATH = ".";
    }
    void loadEndings() {
        AssetsManager::BASE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
        bool loaded = false;
        Context::assetsManager().loadAssets({"/anim/LevelEndings.zip"}, [&] { loaded = true; });
        // Loading reports through the callback, so the test clock is moved on frame by frame until
        // it does, for 600 frames at the most. A fatal failure below leaves only this helper; the
        // tests stop at their own null check of the clip.
        for (int i = 0; i < 600 && !loaded; ++i)
            clock.advanceFrames(1);
        ASSERT_TRUE(loaded);
    }
    // The screen changes size, as when the phone is turned or the app is moved.
    void turnTo(int width, int height) {
        nativeStage->setFullScreenSize(width, height);
        nativeStage->setStageSize(width, height);
    }
    // The top left corner that centres a picture of 755 x 700. The stage size is read on each
    // call, so the result follows turnTo: with a stage height of 1024, y is 512 - 350 = 162.
    platform::Point centredAt() const {
        return {AlignUtil::STAGE_WIDTH / 2.0f - 755 / 2.0f, AlignUtil::STAGE_HEIGHT / 2.0f - 700 / 2.0f};
    }
};

TEST_F(LevelEndPlacement, OnAPhoneTheClipStaysCentredThroughEveryResize) {
    startLevels(playerRecord(1, std::nullopt), levelConfig(), iosFacts(), 1170, 2532);
    loadEndings();
    play(1);
    game().endGame(GameModel::END_SUCCESS);
    auto clip = game().levelEndClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(platform::Point(clip->x(), clip->y()), centredAt());

    turnTo(1536, 2048);
    ASSERT_EQ(AlignUtil::STAGE_HEIGHT, 1024);
    EXPECT_EQ(platform::Point(clip->x(), clip->y()), centredAt());

    // At half scale the picture covers 377.5 x 350, so its corner lies 188.75 and 175 from the
    // centre, which is why the sizes are divided by 4 below.
    clip->setScale(0.5f);
    turnTo(1170, 2532);
    EXPECT_EQ(platform::Point(clip->x(), clip->y()),
              platform::Point(AlignUtil::STAGE_WIDTH / 2.0f - 755 / 4.0f,
                              AlignUtil::STAGE_HEIGHT / 2.0f - 700 / 4.0f))
        << "a picture of 755 x 700 at the clip's own scale";

    // Lets the clip play to its end, when the model gives it up. The test still holds it and can
    // check that a further resize no longer moves it.
    for (int i = 0; i < 200 && game().levelEndClip(); ++i)
        clock.advanceFrames(1);
    ASSERT_EQ(game().levelEndClip(), nullptr);
    const platform::Point last(clip->x(), clip->y());
    turnTo(1536, 2048);
    EXPECT_EQ(platform::Point(clip->x(), clip->y()), last) << "a finished clip is left alone";
}

TEST_F(LevelEndPlacement, InTheBrowserTheClipStaysAtTheLayersOrigin) {
    startLevelsInBrowser();
    loadEndings();
    play(1);
    game().endGame(GameModel::END_MOVESOUT);
    auto clip = game().levelEndClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->parent(), Context::layersManager().getLayer(LayersManager::TOP_LAYER));
    EXPECT_EQ(platform::Point(clip->x(), clip->y()), platform::Point(0, 0));
}

// --- Goals done ----------------------------------------------------------------------------------

struct TasksDoneCase {
    const char* name;
    int32_t level;
    std::string ending;
    int32_t score;
    int32_t movesLeft;  // -1: as the level starts
    bool openTask;      // one goal still has objects to send
    bool tasksDone;
};

// The level mode decides, not the ending: level 1 needs 300 points and no moves left, level 2
// needs 150 points and no time left, level 3 needs its objects sent whatever the score, and level
// 4 is done even on a loss with no points.
class TasksDone : public LevelEndTest, public ::testing::WithParamInterface<TasksDoneCase> {};

TEST_P(TasksDone, FollowTheLevelMode) {
    const TasksDoneCase& c = GetParam();
    startLevels();
    play(c.level);
    game().setScore(c.score);
    // 0 is a real value here, meaning out of moves, so only a negative number leaves the level's
    // own count alone.
    if (c.movesLeft >= 0)
        game().setMovesLeft(c.movesLeft);
    if (c.level == 2)
        game().setTimeLeft(0);
    if (c.openTask) {
        // Leaves two of five objects to send. This needs a level that has a task, and only the
        // level 3 case asks for it.
        game().tasks()[0]->setAmount(5);
        game().tasks()[0]->setAchieved(3);
    }
    game().endGame(c.ending);
    EXPECT_EQ(summary()["tasksDone"], c.tasksDone);
}

INSTANTIATE_TEST_SUITE_P(
    GameModel, TasksDone,
    ::testing::Values(
        TasksDoneCase{"ScoreLevelOutOfMovesAboveThreshold", 1, "endSuccess", 300, 0, false, true},
        TasksDoneCase{"ScoreLevelWithMovesLeft", 1, "endSuccess", 300, 4, false, false},
        TasksDoneCase{"ScoreLevelBelowThreshold", 1, "endMovesOut", 299, 0, false, false},
        TasksDoneCase{"TimeLevelOutOfTimeAboveThreshold", 2, "endTimeOut", 150, -1, false, true},
        TasksDoneCase{"TimeLevelBelowThreshold", 2, "endTimeOut", 149, -1, false, false},
        TasksDoneCase{"TasksLevelAllSent", 3, "endSuccess", 0, -1, false, true},
        TasksDoneCase{"TasksLevelOneOpen", 3, "endSuccess", 900, -1, true, false},
        TasksDoneCase{"CollectLevelEvenOnALoss", 4, "endMovesOut", 0, -1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Target score --------------------------------------------------------------------------------

struct TargetCase {
    const char* name;
    int32_t storedStars;
    bool inSet;
    int32_t friendsBest;  // 0: no friend has played the level
    int32_t target;
};

// A game friend with a best score on level 1.
Value friendOnLevel1(const std::string& id, int32_t best) {
    // The three lists belong together by position: entry 0 of each describes level 1.
    return {
        {"userId", id}, {"username", id}, {"levelNums", {1}}, {"highScores", {best}}, {"levelStars", {3}}};
}

// The target is the next star not yet stored: 300, 600, then 1000. With three stars it is the
// higher of the own best and the best friend's score. In a set it is the third threshold times the
// multiplier, 1000 x 1.5 = 1500, whatever is stored.
class TargetScore : public LevelEndTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetScore, FollowsTheStoredStars) {
    const TargetCase& c = GetParam();
    startLevels(playerRecord(1, c.storedStars ? 1200 : 0, c.storedStars, 0));
    // Loaded for every case, so the cases outside a set also show that the multiplier has no
    // effect there.
    Context::endGameLoopModel().loadGameData({{"END_GAME", {{"scoreRequireMultiplier", 1.5}}}});
    Context::endGameLoopModel().setIsSetStarted(c.inSet);
    // The better friend comes second, so taking the first entry would fail: for 1500 the list
    // holds 1400 and then 1500. With 0 no friends are loaded at all.
    if (c.friendsBest > 0)
        Context::friendsModel().loadGameFriends(
            Value::array({friendOnLevel1("f1", c.friendsBest - 100), friendOnLevel1("f2", c.friendsBest)}));
    game().startGame(1);
    EXPECT_EQ(game().targetScore(), c.target);
}

INSTANTIATE_TEST_SUITE_P(GameModel, TargetScore,
                         ::testing::Values(TargetCase{"NoStarsAimAtTheFirst", 0, false, 0, 300},
                                           TargetCase{"OneStarAimsAtTheSecond", 1, false, 0, 600},
                                           TargetCase{"TwoStarsAimAtTheThird", 2, false, 0, 1000},
                                           TargetCase{"ThreeStarsAimAtTheOwnBest", 3, false, 0, 1200},
                                           TargetCase{"ThreeStarsAimAtABetterFriend", 3, false, 1500, 1500},
                                           TargetCase{"ThreeStarsIgnoreAWeakerFriend", 3, false, 1100, 1200},
                                           TargetCase{"FewerStarsIgnoreEveryFriend", 1, false, 5000, 600},
                                           TargetCase{"ASetAimsAtTheScaledThird", 0, true, 0, 1500},
                                           TargetCase{"ASetIgnoresTheOwnBestAndFriends", 3, true, 9000,
                                                      1500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dromly::testing

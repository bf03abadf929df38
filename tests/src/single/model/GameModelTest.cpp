/*
 * Drives one level attempt through the game model and checks three outlets: the model's own
 * getters, the events written to `heard`, and the endpoints queued for the server. `startLevels`
 * brings up the application and feeds it before a test acts; then `startGame` alone leaves the
 * board idle, while `play` also lets it take play, which moves and score words depend on. `heard`
 * keeps growing within a test, so checks filter it by type or clear it first. The scoring table is
 * a static that tests fill after start-up and the fixture's teardown sets back to null.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameModelFixture.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/model/vos/UserVO.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameModelTest : public GameModelFixture {};

// --- Starting a level ---------------------------------------------------------------------------

TEST_F(GameModelTest, ASecondStartWhileStartedTakesNoSecondLife) {
    startLevels();
    game().startGame(1, Value::array({"stripes", "colorBomb"}));
    // The other booster list makes the two starts distinguishable: the single START_GAME payload
    // below must carry the first list. Of the five lives fed, one is taken, which leaves 4.
    game().startGame(1, Value::array({"areaBomb"}));

    EXPECT_TRUE(game().started());
    EXPECT_FALSE(game().playing()) << "the game screen lets the board play";
    EXPECT_EQ(lives().fullLives(), 4);
    EXPECT_EQ(queuedEndpoints(), (std::vector<std::string>{"single/removeLife"}));
    ASSERT_EQ(heardOf(GameEvent::START_GAME).size(), 1u);
    EXPECT_EQ(heardOf(GameEvent::START_GAME)[0].data["level"], 1);
    EXPECT_EQ(heardOf(GameEvent::START_GAME)[0].data["boosters"], Value::array({"stripes", "colorBomb"}));
    EXPECT_EQ(game().gameSessionsCounter(), 1);
}

TEST_F(GameModelTest, ALevelTheCatalogueLacksStartsNothing) {
    startLevels();
    // Level 4 is set beforehand so that a failed start which had already moved the current level
    // to 9 would show.
    user().setCurrentLevel(4);
    game().startGame(9);

    EXPECT_FALSE(game().started());
    EXPECT_EQ(user().currentLevel(), 4);
    EXPECT_EQ(lives().fullLives(), 5);
    EXPECT_THAT(queuedEndpoints(), IsEmpty());
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(game().gameSessionsCounter(), 0);
    // Counts console lines that begin with the prefix; `rfind(prefix, 0) == 0` matches at position
    // 0 only. The refusal has to be logged exactly once.
    int lines = 0;
    for (const std::string& line : console)
        lines += line.rfind("GameModel,startGame,", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(GameModelTest, AStartResetsTheAttempt) {
    startLevels();
    // Each value is first moved away from its resting state, since on a fresh model the checks
    // below would pass without any reset.
    user().setJustWonLevel(2);
    game().setActiveHelper("booster1");
    game().setGoalsAchieved(true);
    game().setScore(77);
    CallsMap::hasBoughtHelper = true;
    game().startGame(3);

    EXPECT_EQ(user().currentLevel(), 3);
    EXPECT_EQ(user().justWonLevel(), -1);
    EXPECT_EQ(game().mode(), GameModel::TASKS_MODE);
    EXPECT_EQ(game().score(), 0);
    EXPECT_EQ(game().activeHelper(), std::nullopt);
    EXPECT_FALSE(game().goalsAchieved());
    EXPECT_FALSE(CallsMap::hasBoughtHelper);
    EXPECT_EQ(game().movesLeft(), 25);
    EXPECT_EQ(game().timeLeft(), 0);
    // The opening count of 25 is set without a MOVES_LEFT_CHANGE; listeners hear of moves only
    // from later writes.
    EXPECT_THAT(heardOf(GameEvent::MOVES_LEFT_CHANGE), IsEmpty());
}

TEST_F(GameModelTest, TheAttemptCountsDownCopiesOfTheGoals) {
    startLevels();
    game().startGame(3);
    ASSERT_EQ(game().tasks().size(), 2u);
    EXPECT_EQ(game().tasks()[0]->target(), 1);
    EXPECT_EQ(game().tasks()[0]->amount(), 12);
    // `achieved` starts out equal to the goal's amount, 12 here and 4 for the second goal.
    EXPECT_EQ(game().tasks()[0]->achieved(), 12);
    EXPECT_EQ(game().tasks()[1]->taskType(), "specialTask");
    EXPECT_EQ(game().tasks()[1]->achieved(), 4);

    // Writes through the attempt's goal and then reads the catalogue's one: were the object
    // shared, a replay of level 3 would begin with a goal of 0.
    game().tasks()[0]->setAmount(0);
    EXPECT_EQ((*Context::levelsModel().getLevel(3)->tasks())[0].amount(), 12) << "the catalogue stays";

    // The attempt has to end first, because a start while started is ignored and the old goals
    // would still be listed.
    game().endGame(GameModel::END_EXIT);
    game().startGame(1);
    EXPECT_THAT(game().tasks(), IsEmpty()) << "a level without goals";
}

TEST_F(GameModelTest, TheFirstAttemptTimeIsTheServerClock) {
    startLevels();
    user().user()->setCurrentTime(1700000123);
    game().startGame(1);
    EXPECT_EQ(UserVO::levelEntry(user().user()->levelFirstAttempts(), 1), 1700000123);

    game().endGame(GameModel::END_EXIT);
    // The clock moves on between the attempts, so a second write would be visible as 1700009999.
    user().user()->setCurrentTime(1700009999);
    game().startGame(1);
    EXPECT_EQ(UserVO::levelEntry(user().user()->levelFirstAttempts(), 1), 1700000123) << "kept";
}

TEST_F(GameModelTest, ATimeLevelCountsWholeSecondsAndNoMoves) {
    startLevels();
    game().startGame(2);
    EXPECT_EQ(game().mode(), GameModel::TIME_MODE);
    // The level's 60.7 seconds are cut, not rounded, which would give 61.
    EXPECT_EQ(game().timeLeft(), 60);
    EXPECT_EQ(game().movesLeft(), 0);
}

// --- Extra moves for a player who keeps failing -------------------------------------------------

struct LoserCase {
    const char* name;
    // Empty means the player record has no entry for the level; 0 means an entry exists with fails
    // but no winning score.
    std::optional<int32_t> storedBest;
    int32_t storedFails;
    int32_t extraMoves;
};

class LoserMoves : public GameModelFixture, public ::testing::WithParamInterface<LoserCase> {};

// Level 3 pairs the fail thresholds {3, 6} with the extra moves {2, 4}, and the highest threshold
// reached decides: 2 fails give nothing, 3 to 5 give 2, 6 or more give 4, so 20 fails still end at
// 25 + 4 = 29 moves. A stored best above 0 cancels the help, as 120 with 9 fails shows.
TEST_P(LoserMoves, FollowTheStoredFails) {
    const LoserCase& c = GetParam();
    startLevels(playerRecord(3, c.storedBest, 0, c.storedFails));
    game().startGame(3);

    EXPECT_EQ(game().additionalMoves(), c.extraMoves);
    EXPECT_EQ(game().movesLeft(), 25 + c.extraMoves);
    // With -1 as the fallback, the rows that expect 0 also demand that the statistic is written
    // when no moves are added.
    EXPECT_EQ(Context::statsController().getStatsData("movesAdded", -1), c.extraMoves);
    EXPECT_THAT(heardOf(GameEvent::MOVES_LEFT_CHANGE), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    GameModel, LoserMoves,
    ::testing::Values(LoserCase{"NeverPlayed", std::nullopt, 0, 0}, LoserCase{"NoBestTwoFails", 0, 2, 0},
                      LoserCase{"NoBestThreeFails", 0, 3, 2}, LoserCase{"NoBestFourFails", 0, 4, 2},
                      LoserCase{"NoBestFiveFails", 0, 5, 2}, LoserCase{"NoBestSixFails", 0, 6, 4},
                      LoserCase{"NoBestTwentyFails", 0, 20, 4}, LoserCase{"WonBefore", 120, 9, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameModelTest, ALevelWithoutTheListsGivesNoExtraMoves) {
    // Nine fails without a best would earn 4 moves on level 3, so here the lists absent from level
    // 1 are what keeps the count at 20.
    startLevels(playerRecord(1, 0, 0, 9));
    game().startGame(1);
    EXPECT_EQ(game().additionalMoves(), 0);
    EXPECT_EQ(game().movesLeft(), 20);
}

// --- Moves and time -----------------------------------------------------------------------------

TEST_F(GameModelTest, EveryMovesWriteIsToldAndNeverBelowZero) {
    startLevels();
    play(1);
    // -3 is stored as 0, and the following write of the same 0 is announced again: an event
    // follows the write, not a change of value.
    game().setMovesLeft(-3);
    game().setMovesLeft(0);
    EXPECT_EQ(game().movesLeft(), 0);
    auto told = heardOf(GameEvent::MOVES_LEFT_CHANGE);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].data["toMovesLeftCount"], 0);
    EXPECT_EQ(told[1].data["toMovesLeftCount"], 0);
}

TEST_F(GameModelTest, ARiseOfMovesLeavesTheOutOfMovesState) {
    startLevels();
    play(1);
    game().setMovesLeft(0);
    game().setIsOutOfMoves(true);
    game().setMovesLeft(0);
    EXPECT_TRUE(game().isOutOfMoves()) << "no rise";
    // Going from 0 to 5 is a rise of 5. It clears the state and is booked under the same statistic
    // as the extra moves of a start.
    game().setMovesLeft(5);
    EXPECT_FALSE(game().isOutOfMoves());
    EXPECT_EQ(Context::statsController().getStatsData("movesAdded", -1), 5);
}

TEST_F(GameModelTest, EachMoveDoneCostsAMoveUnlessABoosterMadeIt) {
    startLevels();
    play(1);
    game().setIsMoveDone(true);
    game().setIsMoveDone(true);
    // Two moves done: 20 - 2 = 18. Writing false afterwards costs nothing.
    EXPECT_EQ(game().movesLeft(), 18);
    game().setIsMoveDone(false);
    EXPECT_EQ(game().movesLeft(), 18);

    // Each flag is raised alone and lowered before the next one, which shows that any one of the
    // four is enough to spare the move.
    for (auto setFlag :
         {&GameModel::setIsBoosterHummerInGameUsed, &GameModel::setIsBoosterRowBombInGameUsed,
          &GameModel::setIsBoosterColumnBombInGameUsed, &GameModel::setIsBoosterColorBombInGameUsed}) {
        (game().*setFlag)(true);
        EXPECT_TRUE(game().isBoosterUsed());
        game().setIsMoveDone(true);
        EXPECT_EQ(game().movesLeft(), 18);
        (game().*setFlag)(false);
    }
    EXPECT_FALSE(game().isBoosterUsed());
}

TEST_F(GameModelTest, ATimeLevelIgnoresMovesAndPausesWithoutLockAtZeroSeconds) {
    startLevels();
    play(2);
    game().setMovesLeft(7);
    game().setIsMoveDone(true);
    EXPECT_EQ(game().movesLeft(), 0);
    EXPECT_THAT(heardOf(GameEvent::MOVES_LEFT_CHANGE), IsEmpty());

    game().setTimeLeft(10);
    EXPECT_THAT(heardOf(GameEvent::PAUSE_GAME), IsEmpty());
    // -2 is held at 0, and reaching 0 pauses the game by itself with `lockBoard` 0, whereas
    // `pauseGame()` without an argument sends 1.
    game().setTimeLeft(-2);
    EXPECT_EQ(game().timeLeft(), 0);
    auto paused = heardOf(GameEvent::PAUSE_GAME);
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].data["lockBoard"], 0);
    EXPECT_EQ(paused[0].data["level"], 2);
}

TEST_F(GameModelTest, SecondsAreIgnoredOutsideATimeLevel) {
    startLevels();
    play(1);
    // The same write would pause a time level; on a score level it has no effect.
    game().setTimeLeft(0);
    EXPECT_EQ(game().timeLeft(), 0);
    EXPECT_THAT(heardOf(GameEvent::PAUSE_GAME), IsEmpty());
}

TEST_F(GameModelTest, PauseAndResumeAreToldOnlyWhileStarted) {
    startLevels();
    // Before a start both calls are dropped without an event.
    game().pauseGame();
    game().resumeGame();
    EXPECT_THAT(heard, IsEmpty());

    game().startGame(4);
    game().pauseGame();
    game().resumeGame();
    game().pauseGame(false);
    ASSERT_THAT(heardTypes(), ElementsAre(GameEvent::START_GAME, GameEvent::PAUSE_GAME,
                                          GameEvent::RESUME_GAME, GameEvent::PAUSE_GAME));
    EXPECT_EQ(heard[1].data["lockBoard"], 1);
    EXPECT_EQ(heard[1].data["level"], 4);
    EXPECT_EQ(heard[2].data["level"], 4);
    EXPECT_EQ(heard[3].data["lockBoard"], 0);
}

// --- Score words --------------------------------------------------------------------------------

struct WordCase {
    const char* name;
    std::string word;
    Value data;
    // Also the expected total, since a fresh start leaves the score at 0.
    int32_t points;  // 0: no "scoreUpdate"
};

class ScoreWords : public GameModelFixture, public ::testing::WithParamInterface<WordCase> {};

// The table decides first: a word with no entry or an entry of 0 earns nothing, even with a score
// of 500 in its payload. Otherwise a score above 0 in the payload wins over the table, so "cube"
// with 35 earns 35, while with 0 or a text it falls back to the table's 5.
TEST_P(ScoreWords, EarnTheirTablePointsOrTheirOwnScore) {
    const WordCase& c = GetParam();
    startLevels();
    GameModel::SCORING = {{"common_match", 1}, {"match3", 20}, {"cube", 5}, {"boss", 0}};
    play(1);
    // Drops what the start sent, so the counts below concern the one word.
    heard.clear();
    hear(c.word, c.data);

    EXPECT_EQ(game().score(), c.points);
    auto updates = heardOf(ScoreEvent::SCORE_UPDATE);
    if (c.points == 0) {
        EXPECT_THAT(updates, IsEmpty());
    } else {
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].data["score"], c.points);
        EXPECT_EQ(updates[0].data["pos"],
                  c.data.is_object() && c.data.contains("pos") ? c.data["pos"] : Value());
        // A payload without a colour is passed on as 0, and one without a position as null.
        EXPECT_EQ(updates[0].data["color"], c.data.is_object() ? c.data.value("color", 0) : 0);
    }
    EXPECT_EQ(heardOf(TutorialEvent::CLOSE_TUTORIAL).size(), 1u) << "every word heard while playing";
}

INSTANTIATE_TEST_SUITE_P(
    GameModel, ScoreWords,
    ::testing::Values(WordCase{"GroupCarriesItsScore",
                               "common_match",
                               {{"score", 60}, {"pos", {{"x", 160}, {"y", 240}}}, {"color", 3}},
                               60},
                      WordCase{"ObjectWithoutScoreEarnsTheTable", "cube", {{"score", 0}}, 5},
                      WordCase{"ObjectWithScoreEarnsItsOwn", "cube", {{"score", 35}, {"color", 2}}, 35},
                      WordCase{"ZeroEntryEarnsNothing", "boss", {{"score", 500}}, 0},
                      WordCase{"MissingEntryEarnsNothing", "stone", {{"score", 80}}, 0},
                      WordCase{"ScoreThatIsNoNumberReadsZero", "cube", {{"score", "lots"}}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameModelTest, WordsOutsidePlayEarnNothingAndSendNothing) {
    startLevels();
    GameModel::SCORING = {{"common_match", 1}, {"cube", 5}};
    hear("cube");
    // `startGame` is used instead of `play` to have a moment when the level is started but not
    // playing. Of the five words only the third counts, and the score of 5 stays readable after
    // the end.
    game().startGame(1);
    hear("cube") /* started but the board does not play yet */;
    game().setPlaying(true);
    hear("cube");
    game().endGame(GameModel::END_EXIT);
    hear("cube");
    hear("common_match", {{"score", 60}});

    EXPECT_EQ(game().score(), 5);
    EXPECT_EQ(heardOf(ScoreEvent::SCORE_UPDATE).size(), 1u);
    EXPECT_EQ(heardOf(TutorialEvent::CLOSE_TUTORIAL).size(), 1u);
}

TEST_F(GameModelTest, EveryScoreWordIsHeardAndNothingElse) {
    startLevels();
    ASSERT_EQ(GameModel::scoreWords().size(), 51u);
    GameModel::SCORING = Value::object();
    for (const std::string& word : GameModel::scoreWords())
        GameModel::SCORING[word] = 1;
    // 1000 points make a wrongly heard event stand out against 51 words of 1 point each.
    // SCORE_UPDATE is not sent by hand further down because the model sends it itself for each
    // word that earns.
    for (const std::string& other :
         {ScoreEvent::SCORE_UPDATE, ScoreEvent::TASKS_UPDATE, ScoreEvent::SCORE_KILL_BOSS,
          ScoreEvent::SCORE_REMOVE_JELLY, ScoreEvent::SCORE_REMOVE_COLLECTABLE})
        GameModel::SCORING[other] = 1000;
    play(1);
    for (const std::string& word : GameModel::scoreWords())
        hear(word);
    for (const std::string& other : {ScoreEvent::TASKS_UPDATE, ScoreEvent::SCORE_KILL_BOSS,
                                     ScoreEvent::SCORE_REMOVE_JELLY, ScoreEvent::SCORE_REMOVE_COLLECTABLE})
        hear(other);
    EXPECT_EQ(game().score(), 51);
}

TEST_F(GameModelTest, ACorruptTableEntryEarnsNothingAndIsToldOnce) {
    startLevels();
    // "ten" is no number: the word earns nothing, two hearings log one line, and the sound entry
    // beside it still pays 30.
    GameModel::SCORING = {{"cube", "ten"}, {"ice", 30}};
    play(1);
    hear("cube");
    hear("cube");
    hear("ice");
    EXPECT_EQ(game().score(), 30);
    int lines = 0;
    for (const std::string& line : console)
        lines += line.rfind("GameModel,SCORING,cube,", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(GameModelTest, TheScoreStopsAtTheLargestWholeNumber) {
    startLevels();
    GameModel::SCORING = {{"boss", 1}};
    play(1);
    game().setScore(2147483000);
    // 2147483000 + 1000 would pass the 32-bit maximum by 353; the sum is held at the maximum
    // instead of wrapping to a negative score.
    hear("boss", {{"score", 1000}});
    EXPECT_EQ(game().score(), 2147483647);
}

}  // namespace
}  // namespace dromly::testing

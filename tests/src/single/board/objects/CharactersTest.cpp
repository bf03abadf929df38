// The penguins' moods: breathing, the cycles of waits, the throw and its
// sound, the cheer, and sleep for a colour the level lacks; what each
// penguin keeps (its bombs, its pending counts) and lets go of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/managers/SoundsManager.h"
#include "core/utils/RandomSource.h"
#include "single/board/objects/CharacterPurple.h"
#include "single/board/objects/CharacterRed.h"
#include "tests/src/single/board/PodiumFixture.h"

namespace dromly::testing {
namespace {

constexpr int32_t RED = GameConsts::OBJECT_COLOR_RED;
constexpr int32_t YELLOW = GameConsts::OBJECT_COLOR_YELLOW;
constexpr int32_t BLUE = GameConsts::OBJECT_COLOR_BLUE;

// Adds repeatable randomness and the throw sounds to the podium fixture. The tests start a level,
// fetch penguins by colour, call their animation methods, and then step frames while reading the
// name of the running sequence.
class CharactersTest : public PodiumFixture {
protected:
    void SetUp() override {
        // The podium fixture is set up first, and the fixed seed makes random draws repeat from
        // run to run, so the timing windows below meet the same values each time.
        PodiumFixture::SetUp();
        RandomSource::seed(104);
        for (const char* color : {"red", "yellow", "green", "blue", "purple"})
            registerSound(std::string("bombThrow_") + color);
    }

    CharacterPtr penguin(int32_t color) { return characters().getCharacterByColor(color); }
    // The animation pointer is used unchecked, so the penguin must still have its clip when its
    // mood is read.
    static std::string mood(const CharacterPtr& penguin) { return penguin->animation()->currentSequence(); }

    // The moods a penguin goes through, frame by frame, for that long.
    std::vector<std::string> moodsFor(const CharacterPtr& penguin, double limit) {
        // The list opens with the present mood and grows on a change alone, so a penguin that
        // stays as it is yields exactly one entry. Sampling happens once a frame.
        std::vector<std::string> moods = {mood(penguin)};
        const double start = BoardRuntime::clock().seconds();
        // The limit counts seconds of the board's clock, which the frame step inside the loop has
        // to advance for the loop to end.
        while (BoardRuntime::clock().seconds() - start < limit) {
            frames(1);
            if (mood(penguin) != moods.back())
                moods.push_back(mood(penguin));
        }
        return moods;
    }
};

TEST_F(CharactersTest, APenguinBreathesAndNowAndThenPlaysItsCycleOfWaits) {
    startAt(29, {1, 2, 3, 4, 5});
    // One record per watched penguin. A firstWait of -1 means no wait seen yet. The records are
    // filled by position in braces, so the order of the fields matters.
    struct Watch {
        CharacterPtr figure;
        double firstWait = -1;
        int32_t waits = 0;
        bool ended = false;
        std::string previous;
    };
    std::vector<Watch> watches;
    for (int32_t color : {RED, YELLOW, BLUE}) {
        watches.push_back({penguin(color), -1, 0, false, mood(penguin(color))});
        EXPECT_EQ(watches.back().previous, "breath");
        EXPECT_TRUE(watches.back().figure->waitTimerArmed());
    }
    // Each wait of a cycle shows how many came before it.
    const double start = BoardRuntime::clock().seconds();
    // All three penguins share one run of 50 seconds, in which each has to begin its cycle and
    // also finish it.
    while (BoardRuntime::clock().seconds() - start < 50) {
        frames(1);
        for (Watch& watch : watches) {
            const std::string now = mood(watch.figure);
            // After the first full cycle the record is frozen, so a later cycle cannot change its
            // numbers.
            if (watch.ended)
                continue;
            if (now == "wait") {
                if (watch.firstWait < 0)
                    watch.firstWait = BoardRuntime::clock().seconds() - start;
                // The count runs from zero within a cycle: red, whose maximum is 2, has to show 0
                // and then 1, which gives 1 and then 2 here. The maximum keeps the highest value
                // reached.
                watch.waits = std::max(watch.waits, watch.figure->waitCount() + 1);
            }
            // The cycle ends on the step from wait_end to breath between two sampled frames, so
            // the previous mood must be overwritten after this comparison, not before it.
            watch.ended = watch.previous == "wait_end" && now == "breath";
            watch.previous = now;
        }
    }
    for (const Watch& watch : watches) {
        const int32_t color = watch.figure->objectColor();
        ASSERT_TRUE(watch.ended) << color;
        EXPECT_GE(watch.firstWait, 15) << color;
        EXPECT_LE(watch.firstWait, 45) << color;
        EXPECT_EQ(watch.waits, watch.figure->maxWaitAnimCount()) << color;
        EXPECT_TRUE(watch.figure->waitTimerArmed()) << "the next cycle is on its way";
    }
    EXPECT_EQ(penguin(RED)->maxWaitAnimCount(), 2);
    EXPECT_EQ(penguin(YELLOW)->maxWaitAnimCount(), 4);
    EXPECT_EQ(penguin(GameConsts::OBJECT_COLOR_PURPLE)->maxWaitAnimCount(), 2);
}

TEST_F(CharactersTest, ACheerDuringAThrowIsIgnoredAndAThrowCutsACheerShort) {
    withView();
    startAt(7, {1, 2, 3, 4, 5});
    const CharacterPtr red = penguin(RED);
    red->playDropBombAnimation();
    EXPECT_EQ(mood(red), "takes");
    EXPECT_TRUE(red->isThrowing());
    EXPECT_TRUE(red->waitsSuppressed());
    frames(6);
    red->playHappyAnimation();
    EXPECT_EQ(mood(red), "takes") << "no cheer while it throws";
    // With the 6 frames above this makes 66 since the throw began, which is past its end: the next
    // test finds a throw still running after 55 frames and finished after 62.
    frames(60);
    EXPECT_EQ(mood(red), "breath") << "the throw ends in breathing";
    EXPECT_FALSE(red->isThrowing());
    EXPECT_FALSE(red->waitsSuppressed());

    red->playHappyAnimation();
    EXPECT_EQ(mood(red), "happy");
    // Cheer and throw both hold back the waits. When a throw replaces a cheer, the end of the
    // throw alone has to release them, which the last check of this test confirms.
    EXPECT_TRUE(red->waitsSuppressed());
    frames(6);
    red->playDropBombAnimation();
    EXPECT_EQ(mood(red), "takes") << "the throw replaces the cheer";
    frames(62);
    EXPECT_EQ(mood(red), "breath");
    EXPECT_FALSE(red->waitsSuppressed());
}

TEST_F(CharactersTest, ASecondThrowStartsOverWithItsSound) {
    withView();
    startAt(7, {1, 2, 3, 4, 5});
    const CharacterPtr blue = penguin(BLUE);
    SoundsManager& sounds = Context::soundsManager();
    blue->playDropBombAnimation();
    EXPECT_TRUE(sounds.isPlaying("bombThrow_blue"));
    EXPECT_FALSE(sounds.isPlaying("bombThrow_red"));
    frames(12);
    // The position must have moved well past the start, or the smaller value expected after the
    // second throw would not prove a restart.
    const double heard = sounds.getPosition("bombThrow_blue");
    EXPECT_GT(heard, 100);
    blue->playDropBombAnimation();
    EXPECT_LT(sounds.getPosition("bombThrow_blue"), heard) << "the sound starts again";
    EXPECT_EQ(mood(blue), "takes");
    EXPECT_TRUE(blue->isThrowing());
    // The second throw runs its whole second from its start.
    frames(55);
    // This is 12 + 55 = 67 frames after the first throw, when that one would already be over.
    // Still seeing "takes" shows that its ending no longer applies; 7 frames more bring the end of
    // the second.
    EXPECT_EQ(mood(blue), "takes");
    frames(7);
    EXPECT_EQ(mood(blue), "breath");
}

TEST_F(CharactersTest, AThrowThatCutsAWaitShortStartsTheWaitsOver) {
    startAt(7, {1, 2, 3, 4, 5});
    const CharacterPtr red = penguin(RED);
    // The loop stops at the first wait or after 3000 frames, so a penguin that never waits fails
    // the assertion below instead of hanging the test.
    for (int i = 0; i < 60 * 50 && mood(red) != "wait"; ++i)
        frames(1);
    ASSERT_EQ(mood(red), "wait");
    EXPECT_FALSE(red->waitTimerArmed()) << "the cycle is under way";
    red->playDropBombAnimation();
    // This test does not call withView, and here the throw is over within two frames, unlike the
    // sixty or so in the tests that do.
    frames(2);
    EXPECT_EQ(mood(red), "breath");
    EXPECT_TRUE(red->waitTimerArmed()) << "without it the penguin would never wait again";
    EXPECT_EQ(red->waitCount(), 0);
    // The count is back at zero, so a whole new cycle has to fit into these 50 seconds; finding
    // wait_end proves that it ran to its end.
    const std::vector<std::string> moods = moodsFor(red, 50);
    EXPECT_NE(std::find(moods.begin(), moods.end(), "wait_end"), moods.end());
}

TEST_F(CharactersTest, APenguinOfAnAbsentColourSleepsThroughEverything) {
    // The level lists colours 1 to 3, which leaves blue without cubes.
    startAt(29, {1, 2, 3});
    const CharacterPtr blue = penguin(BLUE);
    EXPECT_FALSE(blue->isActive());
    blue->playDropBombAnimation();
    blue->playHappyAnimation();
    EXPECT_FALSE(Context::soundsManager().isPlaying("bombThrow_blue")) << "no throw, no sound";
    // A list of one entry means no change of mood in 60 seconds, longer than the 45 within which
    // an active penguin begins its waits.
    EXPECT_EQ(moodsFor(blue, 60), std::vector<std::string>{"sleeping"});
    EXPECT_FALSE(blue->chargeDisplay()->visible());
}

TEST_F(CharactersTest, BombsAreThrownOldestFirst) {
    startAt(7, {1, 2, 3, 4, 5});
    const CharacterPtr red = penguin(RED);
    EXPECT_EQ(red->getBombFromPool(), nullptr);
    GameObjectPtr first = registry().createObject(GameObjectId::OBJECT_BOMB_COLUMN_BOMB, 0, 0, true);
    GameObjectPtr second = registry().createObject(GameObjectId::OBJECT_BOMB_COLUMN_BOMB, 1, 0, true);
    red->addBombToPool(first);
    red->addBombToPool(second);
    // Taking a bomb also removes it from the pool, so the second call gives the next one and the
    // third gives null, as an empty pool did at the start.
    EXPECT_EQ(red->getBombFromPool(), first);
    EXPECT_EQ(red->getBombFromPool(), second);
    EXPECT_EQ(red->getBombFromPool(), nullptr);
}

TEST_F(CharactersTest, ADisposedPenguinShowsNoLateCountAndKeepsNoBombs) {
    CharacterManager& manager = startAt(7, {1, 2, 3, 4, 5}, {"2 1 1"});
    const CharacterPtr red = penguin(RED);
    manager.counter(RED)->setCounter(3);
    // The pass is started but no frames are run before the penguin is disposed, so its counts are
    // still pending at that moment.
    chargePass(group({{1, 0}, {2, 0}}), {0, 0});
    red->addBombToPool(registry().createObject(GameObjectId::OBJECT_BOMB_COLUMN_BOMB, 1, 0, true));
    red->dispose();
    // Three seconds give the pending counts time to arrive, had they outlived the penguin.
    seconds(3);
    EXPECT_EQ(red->timeToLive(), 10) << "the pass's counts lapsed with the penguin";
    EXPECT_EQ(red->bombsInPool(), 0u);
    EXPECT_EQ(red->chargeDisplay(), nullptr);
    // A second dispose runs after the bombs and the charge display are gone, so disposal has to
    // tolerate being repeated.
    red->dispose();
}

TEST_F(CharactersTest, EachPenguinIsItsOwnClipAndSize) {
    struct Case {
        int32_t color;
        const char* clip;
        int32_t width;
        int32_t height;
    };
    startAt(29, {1, 2, 3, 4, 5});
    // The clip of colour 5 says violet while the throw sounds use purple, so a clip's name cannot
    // be derived from the name in the sound.
    for (const Case& c : {Case{1, "dy_red_penguin", 125, 150}, Case{2, "dy_yellow_penguin", 100, 154},
                          Case{3, "dy_green_penguin", 105, 158}, Case{4, "dy_blue_penguin", 123, 164},
                          Case{5, "dy_violet_penguin", 112, 137}}) {
        const CharacterPtr figure = penguin(c.color);
        EXPECT_EQ(figure->animationName(), c.clip);
        EXPECT_EQ(figure->animationAtlasName(), "game_characters");
        EXPECT_EQ(figure->assetName(), "");
        EXPECT_EQ(figure->characterFixedWidth(), c.width);
        EXPECT_EQ(figure->characterFixedHeight(), c.height);
        EXPECT_FALSE(figure->rigEnabled());
        EXPECT_FALSE(figure->isOnBoard()) << "a penguin never stands in a cell";
    }
}

}  // namespace
}  // namespace dromly::testing

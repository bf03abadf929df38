// The penguins' charge counters and their podium: which penguins a level
// has, how a removal pass charges them, when a full counter makes its bomb
// and how the penguin throws it, what the charge displays and tooltips
// show, the podium's layout and the souls that fly to the penguins.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/ToolTip.h"
#include "platform/anim/GAFClip.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/model/BoardConfig.h"
#include "single/view/screens/GameScreen.h"
#include "tests/src/single/board/PodiumFixture.h"
#include "tests/src/single/board/RiggedAttempt.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
// One step of the game clock at 60 frames a second. The timing tests use it as a tolerance, and
// add or subtract a frame or two to look just after or just before an instant.
constexpr double FRAME = 1.0 / 60;
constexpr int32_t RED = GameConsts::OBJECT_COLOR_RED;
constexpr int32_t YELLOW = GameConsts::OBJECT_COLOR_YELLOW;
constexpr int32_t BLUE = GameConsts::OBJECT_COLOR_BLUE;
constexpr int32_t PURPLE = GameConsts::OBJECT_COLOR_PURPLE;
// The cube colours by id, as the first test's table pairs them: 1 red, 2 yellow, 3 green, 4 blue,
// 5 purple. Green has no constant here and is written as 3.
const std::vector<int32_t> ALL_COLORS = {1, 2, 3, 4, 5};

class CharacterManagerTest : public PodiumFixture {
protected:
    // The debris layer is a static that would outlive the test. It is dropped here because the
    // soul test counts on starting without one.
    void TearDown() override {
        GameScreen::gameDebrisLayer.reset();
        PodiumFixture::TearDown();
    }

    // Keeps the podium's order from left to right, so comparing the result checks the order of the
    // penguins as well as their colours.
    static std::vector<int32_t> colorsOf(const std::vector<CharacterPtr>& penguins) {
        std::vector<int32_t> colors;
        for (const CharacterPtr& penguin : penguins)
            colors.push_back(penguin->objectColor());
        return colors;
    }
    // A visible plaque stands for a locked slot, so true means that no penguin is there yet.
    std::vector<bool> plaquesShown() {
        std::vector<bool> shown;
        for (const ClipPortPtr& plaque : characters().placeholders())
            shown.push_back(plaque->visible());
        return shown;
    }
    // The frame a charge display rests on, counted from 1.
    static int displayFrame(const AbstractCharacter& penguin) {
        // The clip counts its frames from 0, hence the added 1. A display that is no GafClipPort
        // gives -1, a frame that no case expects.
        auto* clip = dynamic_cast<GafClipPort*>(penguin.chargeDisplay());
        return clip ? clip->clip()->currentFrame() + 1 : -1;
    }
};

// --- The counters and the level's penguins ---------------------------------------------------

TEST_F(CharacterManagerTest, EachColourHasItsCounterItsBombAndItsSize) {
    CharacterManager& manager = startAt(30, ALL_COLORS);
    struct Case {
        int32_t color;
        int32_t size;
        int32_t bomb;
        const char* label;
    };
    for (const Case& c :
         {Case{1, 10, Id::OBJECT_BOMB_COLUMN_BOMB, "RED"}, Case{2, 15, Id::OBJECT_BOMB_CROSS_BOMB, "YELLOW"},
          Case{3, 15, Id::OBJECT_BOMB_AREA_BOMB, "GREEN"}, Case{4, 10, Id::OBJECT_BOMB_ROW_BOMB, "BLUE"},
          Case{5, 20, Id::OBJECT_BOMB_COLOR_BOMB, "PURPLE"}}) {
        const ObjectColorCounter* counter = manager.counter(c.color);
        ASSERT_TRUE(counter) << c.color;
        EXPECT_EQ(counter->counter(), 0) << c.color;
        EXPECT_EQ(counter->createObjectType(), c.bomb) << c.color;
        EXPECT_EQ(counter->colorName(), c.label);
        EXPECT_EQ(manager.getObjectMaxCounter(c.color), c.size);
        EXPECT_EQ(manager.getObjectRemainingColorCounter(c.color), c.size);
        // NaN is unequal to everything, itself included, so the unset value can be tested only
        // with isnan and not with EXPECT_EQ.
        EXPECT_TRUE(std::isnan(counter->prevCounter())) << "unset until remembered";
    }
    // Colours without a counter answer -1 to both questions, so they can't be mistaken for a
    // colour with a size or with charges left to collect.
    for (int32_t none : {0, 6, GameConsts::OBJECT_COLOR_SNOWBALL}) {
        EXPECT_EQ(manager.getObjectMaxCounter(none), -1) << none;
        EXPECT_EQ(manager.getObjectRemainingColorCounter(none), -1) << none;
    }
}

TEST_F(CharacterManagerTest, ThePodiumHoldsThePenguinsMetSoFarAndLocksTheOthers) {
    struct Case {
        int32_t level;
        std::vector<int32_t> penguins;
    };
    // Penguins join in the order they are met, not by colour id: blue (4) stands first, then red
    // (1). The pairs 2 and 3, 12 and 13 sit on both sides of a threshold, where an error by one
    // level would show.
    for (const Case& c : {Case{2, {}}, Case{3, {BLUE}}, Case{7, {BLUE, RED}}, Case{12, {BLUE, RED}},
                          Case{13, {BLUE, RED, YELLOW}}, Case{22, {BLUE, RED, YELLOW, 3}},
                          Case{29, {BLUE, RED, YELLOW, 3, PURPLE}}}) {
        // The level is given all five colours in each case, so the level number alone decides who
        // is on the podium.
        CharacterManager& manager = startAt(c.level, ALL_COLORS);
        EXPECT_EQ(colorsOf(manager.characters()), c.penguins) << "level " << c.level;
        std::vector<bool> locked;
        // Slots fill from the left without gaps. Level 7 has two penguins, so the expected plaques
        // are false, false, true, true, true.
        for (size_t slot = 0; slot < 5; ++slot)
            locked.push_back(slot >= c.penguins.size());
        EXPECT_EQ(plaquesShown(), locked) << "level " << c.level;
        for (int32_t color : ALL_COLORS) {
            const bool met = std::find(c.penguins.begin(), c.penguins.end(), color) != c.penguins.end();
            EXPECT_EQ(manager.isCharacterByColorVisible(color), met)
                << "level " << c.level << " colour " << color;
            EXPECT_EQ(manager.getCharacterByColor(color) != nullptr, met);
        }
    }
}

TEST_F(CharacterManagerTest, BelowLevelThreeNothingCharges) {
    CharacterManager& manager = startAt(2, ALL_COLORS);
    chargePass(group({{0, 0}, {1, 0}, {2, 0}}), {0, 0});
    // The red counter exists at this level too and can be read; the pass just leaves it at 0.
    EXPECT_EQ(manager.counter(RED)->counter(), 0);
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_COLUMN_BOMB), 0);
}

TEST_F(CharacterManagerTest, APenguinOfAColourTheLevelLacksStandsAsleep) {
    // Level 29 is high enough for all five penguins, but the level has no blue (4) or purple (5)
    // cubes. Those two keep their places and sleep, with no charge display and no wait timer.
    CharacterManager& manager = startAt(29, {1, 2, 3});
    for (const CharacterPtr& penguin : manager.characters()) {
        const bool active = penguin->objectColor() <= 3;
        EXPECT_EQ(penguin->isActive(), active) << penguin->objectColor();
        EXPECT_EQ(penguin->animation()->currentSequence(), active ? "breath" : "sleeping")
            << penguin->objectColor();
        EXPECT_EQ(penguin->chargeDisplay()->visible(), active) << penguin->objectColor();
        EXPECT_EQ(penguin->waitTimerArmed(), active) << penguin->objectColor();
    }
    EXPECT_TRUE(manager.isCharacterByColorVisible(BLUE)) << "asleep, but on the podium";
}

// --- One pass ----------------------------------------------------------------------------------

TEST_F(CharacterManagerTest, ThreeRedsMakeTheColumnBombOnceTheTappedCubeLeavesItsCell) {
    listenForBombs();
    CharacterManager& manager = startAt(7, ALL_COLORS, {"1 1 1", "2 2 2"});
    manager.counter(RED)->setCounter(9);
    const GameFieldView::Objects pass = group({{0, 0}, {1, 0}, {2, 0}});
    const CharacterPtr red = manager.getCharacterByColor(RED);

    // The first two checks find the counter full and the tapped cell taken.
    manager.setCheckObjectColorCounter(3);
    // The pass is walked by hand to see the state between charges. An update adds the charge, and
    // the check after it decides about the bomb, so the two have to alternate in this order.
    manager.updateObjectColorCounter(*pass[2]);
    manager.checkObjectColorCounters(platform::Point(0, 0), RED);
    EXPECT_EQ(manager.counter(RED)->counter(), 10);
    manager.updateObjectColorCounter(*pass[1]);
    manager.checkObjectColorCounters(platform::Point(0, 0), RED);
    // A full counter goes on counting while it waits for the cell: 9 + 1 + 1 = 11, above its size
    // of 10.
    EXPECT_EQ(manager.counter(RED)->counter(), 11);
    EXPECT_EQ(typeAt(0, 0), Id::OBJECT_BLOCK_RED);
    EXPECT_TRUE(bombEvents.empty());
    // The third charge frees the cell: the bomb takes it.
    manager.updateObjectColorCounter(*pass[0]);
    // The cube has to leave its cell before the check. After it, the check would still find the
    // cell taken, and as this is the last of the three announced checks, the pass would end
    // without a bomb.
    pass[0]->setIsOnBoard(false);
    manager.checkObjectColorCounters(platform::Point(0, 0), RED);
    EXPECT_EQ(typeAt(0, 0), Id::OBJECT_BOMB_COLUMN_BOMB);
    // Making the bomb takes one size off and carries the rest over: 9 + 3 charges = 12, less 10,
    // leaves 2.
    EXPECT_EQ(manager.counter(RED)->counter(), 2);
    EXPECT_EQ(manager.checkCount(), 0);
    ASSERT_EQ(bombEvents.size(), 1u);
    EXPECT_EQ(bombEvents[0].type, "create_bomb_red");
    EXPECT_EQ(bombEvents[0].pos, platform::Value::parse(R"({"x": 0.0, "y": 40.0})"));

    GameObjectPtr bomb = GameFieldView::getObjectFromCell(0, 0);
    // The bomb is already a board object in its cell, while its picture waits in the penguin's
    // pool. Until the throw the target image stands in for it.
    EXPECT_EQ(red->bombsInPool(), 1u);
    EXPECT_TRUE(bomb->asBomb()->bombTargetImage()->visible()) << "its target marks the cell";
    EXPECT_FALSE(bomb->animation()->visible()) << "its picture is still with the penguin";
    EXPECT_EQ(red->animation()->currentSequence(), "takes");
    seconds(0.5 + FRAME);
    EXPECT_EQ(red->bombsInPool(), 0u) << "thrown half a second later";
    EXPECT_TRUE(bomb->animation()->visible());
    EXPECT_TRUE(bomb->isContainerLocked());
    // The clock is now two frames short of 1.1 s after the bomb was made, with the flight about to
    // end. The next step of three frames goes one frame past the landing.
    seconds(0.6 - 3 * FRAME);
    EXPECT_TRUE(bomb->isBlockedForInteraction()) << "blocked while it flies";
    seconds(3 * FRAME);
    EXPECT_FALSE(bomb->isBlockedForInteraction()) << "tappable 1.1 s after it was made";
    EXPECT_FALSE(bomb->isContainerLocked());
    EXPECT_FALSE(bomb->asBomb()->bombTargetImage()->visible());
    seconds(1.5);
    // The display lags behind the counter, which has been at 2 since the bomb was made. By now,
    // about 2.6 s after the pass, the last count has landed: 10 - 2 = 8.
    EXPECT_EQ(red->timeToLive(), 8) << "the last count of the pass";
}

TEST_F(CharacterManagerTest, ACounterAtTwiceItsSizeDropsToOneShortOfTheNextBomb) {
    struct Case {
        double before;
        double after;
    };
    // Each case adds one charge and then takes off 10, but what is left stops at 9. 14 + 1 = 15
    // leaves 5; 19 + 1 = 20 would leave 10, a full counter again, and is held at 9; 30 + 1 = 31
    // would leave 21 and is held at 9 too.
    for (const Case& c : {Case{9, 0}, Case{14, 5}, Case{18, 9}, Case{19, 9}, Case{30, 9}}) {
        CharacterManager& manager = startAt(7, ALL_COLORS, {"1 2"});
        manager.counter(RED)->setCounter(c.before);
        chargePass(group({{0, 0}}), {0, 0});
        EXPECT_EQ(manager.counter(RED)->counter(), c.after) << "from " << c.before;
        EXPECT_EQ(typeAt(0, 0), Id::OBJECT_BOMB_COLUMN_BOMB) << "from " << c.before;
    }
}

TEST_F(CharacterManagerTest, OnlyOneBombComesOfAPass) {
    CharacterManager& manager = startAt(7, ALL_COLORS, {"1 1 1"});
    // With 19 the first charge makes 20, which drops to 9 as the bomb is made. The other two
    // charges bring it to 11, full once more, but by then the new bomb occupies the tapped cell.
    manager.counter(RED)->setCounter(19);
    // The tapped cube is walked first: its charge fills the counter and frees
    // the cell at once.
    chargePass(group({{1, 0}, {2, 0}, {0, 0}}), {0, 0});
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_COLUMN_BOMB), 1);
    EXPECT_EQ(manager.counter(RED)->counter(), 11) << "full again, waiting for a free cell";
}

TEST_F(CharacterManagerTest, AFullCounterWaitsForTheNextPassWhenItsCellIsTaken) {
    CharacterManager& manager = startAt(7, ALL_COLORS, {"1 1 2", "1 1 2"});
    // Two short of full, so the first pass of two fills the counter exactly.
    manager.counter(RED)->setCounter(8);
    // Tapped in a cell that stays taken: full, but nothing made.
    chargePass(group({{0, 0}, {1, 0}}), {2, 0});
    EXPECT_EQ(manager.counter(RED)->counter(), 10);
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_COLUMN_BOMB), 0);
    // The second pass frees its own tapped cell, so the waiting counter pays out: 10 + 2 = 12,
    // less 10, leaves 2.
    chargePass(group({{0, 1}, {1, 1}}), {0, 1});
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_COLUMN_BOMB), 1);
    EXPECT_EQ(manager.counter(RED)->counter(), 2);
}

TEST_F(CharacterManagerTest, ChecksWithoutACellOrForAColourWithoutCounterChangeNothing) {
    CharacterManager& manager = startAt(7, ALL_COLORS, {"1 100"});
    // The counter starts full, so a check that wrongly went ahead would show up as a bomb or as a
    // lower count.
    manager.counter(RED)->setCounter(10);
    manager.setCheckObjectColorCounter(2);
    manager.checkObjectColorCounters(std::nullopt, RED);
    EXPECT_EQ(manager.checkCount(), 2) << "without a cell the check does not count";
    manager.checkObjectColorCounters(platform::Point(2, 2), 0);
    manager.updateObjectColorCounter(*GameFieldView::getObjectFromCell(1, 0));
    EXPECT_EQ(manager.counter(RED)->counter(), 10) << "a bomb charges nothing";
    seconds(3);
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_COLUMN_BOMB), 0);
}

TEST_F(CharacterManagerTest, TheCountsOfAPassLandFromOnePointEightToTwoPointTwoFiveSecondsAfter) {
    // A pass of ten in one row: a board wider than the game shows, which the
    // catalogue takes here while the level is read.
    const int32_t shownColumns = BoardConfig::MAX_LAYOUT_COLUMNS;
    // The limit is a static shared by the whole test program. It is put back right after startAt
    // has read the level, ahead of the ASSERT below that could leave the test early.
    BoardConfig::MAX_LAYOUT_COLUMNS = 10;
    CharacterManager& manager = startAt(7, ALL_COLORS, {"4 4 4 4 4 4 4 4 4 4", "2 2 2 2 2 2 2 2 2 2"});
    BoardConfig::MAX_LAYOUT_COLUMNS = shownColumns;
    manager.counter(BLUE)->setCounter(5);
    // Brings the shown count in line with the counter that was set by hand: 10 - 5 = 5 still to
    // collect.
    manager.updateCharacters();
    const CharacterPtr blue = manager.getCharacterByColor(BLUE);
    EXPECT_EQ(blue->timeToLive(), 5);
    GameFieldView::Objects pass;
    for (int32_t column = 0; column < 10; ++column)
        pass.push_back(group({{column, 0}})[0]);
    const double start = BoardRuntime::clock().seconds();
    // Tapped on a yellow cube that stays: no bomb, ten counts.
    chargePass(pass, {0, 1});
    std::vector<std::pair<double, int32_t>> shown;
    int32_t last = blue->timeToLive();
    // The display is sampled after each frame and only changes are recorded with their time, so a
    // measured instant can be late by up to a frame.
    while (BoardRuntime::clock().seconds() - start < 3) {
        frames(1);
        if (blue->timeToLive() != last) {
            last = blue->timeToLive();
            shown.emplace_back(BoardRuntime::clock().seconds() - start, last);
        }
    }
    // Over-full, it shows its excess wrapped around the size.
    const std::vector<int32_t> counts = {4, 3, 2, 1, 10, 9, 8, 7, 6, 5};
    // The counter runs from 5 to 15. At 6 the display shows 4 and at 9 it shows 1; at 10 it wraps
    // to 10 instead of 0, and at 15 it shows 5.
    ASSERT_EQ(shown.size(), counts.size());
    for (size_t k = 0; k < counts.size(); ++k) {
        EXPECT_EQ(shown[k].second, counts[k]) << k;
        // Counts land 0.05 s apart: the first at 1.8 s, the tenth at 1.8 + 9 * 0.05 = 2.25 s.
        EXPECT_NEAR(shown[k].first, 1.8 + 0.05 * static_cast<double>(k), FRAME) << k;
    }
}

TEST_F(CharacterManagerTest, DifficultySetChargesMakeABombOnlyWhenPlainChargesWouldHaveToo) {
    CharacterManager& manager = startAt(7, ALL_COLORS, {"4 4 2"});
    startRiggedAttempt();
    RigSystemManager::RIG_ANIMAL_CHARGES_ENABLED = true;
    RigSystemManager::setRigAnimalChargeValue(1.5);
    // This has to hold for the test to mean anything: with plain charges the first pass would also
    // end at 7 + 2 = 9 without a bomb.
    ASSERT_TRUE(RigSystemManager::isRigAnimalChargesActive());
    manager.counter(BLUE)->setCounter(7);
    chargePass(group({{0, 0}, {1, 0}}), {0, 0});
    // The count from before the pass is remembered, because the bomb is decided by adding one
    // plain charge per cube to it, whatever the cubes were really worth.
    EXPECT_EQ(manager.counter(BLUE)->prevCounter(), 7);
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_ROW_BOMB), 0) << "7 + 2 is not above 9";
    // Since no bomb was allowed, the counter is held one short of its size, and the display below
    // shows the 1 that is left.
    EXPECT_EQ(manager.counter(BLUE)->counter(), 9);
    seconds(3);
    EXPECT_EQ(manager.getCharacterByColor(BLUE)->timeToLive(), 1);

    manager.counter(BLUE)->setCounter(8);
    GameFieldView& board = registry();
    // The two cells get new blue cubes, so the second pass has the same shape as the first and
    // differs only in its starting count.
    board.createObject(Id::OBJECT_BLOCK_BLUE, 0, 0, true);
    board.createObject(Id::OBJECT_BLOCK_BLUE, 1, 0, true);
    chargePass(group({{0, 0}, {1, 0}}), {0, 0});
    EXPECT_EQ(countOf(Id::OBJECT_BOMB_ROW_BOMB), 1) << "8 + 2 is above 9";
}

TEST_F(CharacterManagerTest, RoundingTakesEachCounterUpToItsNextWholeCharge) {
    CharacterManager& manager = startAt(29, ALL_COLORS);
    // The values tell rounding up from rounding to the nearest: 2.2 has to become 3, not 2.
    // Counters that are already whole, the full 10 and the empty 0 among them, must stay as they
    // are.
    manager.counter(RED)->setCounter(7.5);
    manager.counter(YELLOW)->setCounter(2.2);
    manager.counter(BLUE)->setCounter(10);
    manager.roundCounters();
    EXPECT_EQ(manager.counter(RED)->counter(), 8);
    EXPECT_EQ(manager.counter(YELLOW)->counter(), 3);
    EXPECT_EQ(manager.counter(BLUE)->counter(), 10);
    EXPECT_EQ(manager.counter(PURPLE)->counter(), 0);
}

// --- The throw ----------------------------------------------------------------------------------

TEST_F(CharacterManagerTest, TheThrownBombFliesFromThePenguinsHandAndLandsInItsCell) {
    // The view has to exist before startAt builds the penguins; without one they get no display
    // object, and this test needs real nodes to follow.
    withView();
    CharacterManager& manager = startAt(7, ALL_COLORS, {"2 2 2 2", "2 2 2 2", "2 2 2 2", "1 1 2 2"});
    const CharacterPtr red = manager.getCharacterByColor(RED);
    manager.counter(RED)->setCounter(9);
    chargePass(group({{1, 3}, {0, 3}}), {1, 3});
    GameObjectPtr bomb = GameFieldView::getObjectFromCell(1, 3);
    ASSERT_EQ(bomb->objectType(), Id::OBJECT_BOMB_COLUMN_BOMB);
    platform::Sprite* node = bomb->displayObject();
    // Two nodes share the flight: the outer one changes layers, and the container inside it moves
    // and scales. The container's offsets are measured from the bomb's cell, so 0, 0 means landed.
    platform::Sprite* box = bomb->container();
    // Half a frame past the throw, the bomb has hardly left the hand, so its place and scale can
    // still be compared with the starting values.
    seconds(0.5 + FRAME / 2);
    platform::Sprite* overlay = Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER);
    EXPECT_EQ(node->parent(), overlay) << "it flies above the board";
    EXPECT_NEAR(box->x(), red->x() + 50 - bomb->x(), 1);
    EXPECT_NEAR(box->y(), red->y() + 50 - bomb->y(), 1) << "from the podium below, up into the cell";
    // The y axis points down, so a positive offset puts the bomb below its cell.
    EXPECT_GT(box->y(), 0);
    EXPECT_NEAR(box->scaleX(), 0.6, 0.05);
    // Stops one and a half frames before the middle of the 0.6 s flight, just short of the peak
    // scale. The next two frames cross the middle, where the scale steps from 1.2 to 1.1.
    seconds(0.3 - 2 * FRAME);
    EXPECT_GT(box->scaleX(), 1.12) << "grown toward 1.2 by mid-flight";
    seconds(2 * FRAME);
    EXPECT_NEAR(box->scaleX(), 1.1, 0.01) << "then a step down";
    seconds(0.3);
    EXPECT_FLOAT_EQ(box->x(), 0);
    EXPECT_FLOAT_EQ(box->y(), 0);
    EXPECT_FLOAT_EQ(box->scaleX(), 1);
    EXPECT_EQ(node->parent(), objectsLayer.get()) << "back among the board's objects";
    EXPECT_EQ(objectsLayer->getChildIndex(node), objectsLayer->numChildren() - 1) << "on top";
    EXPECT_FALSE(bomb->isBlockedForInteraction());
}

TEST_F(CharacterManagerTest, APendingThrowLapsesWithItsManager) {
    CharacterManager& manager = startAt(7, ALL_COLORS, {"1 2"});
    manager.counter(RED)->setCounter(9);
    chargePass(group({{0, 0}}), {0, 0});
    GameObjectPtr bomb = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_TRUE(bomb && bomb->asBomb());
    // Still before the throw, which is due half a second after the bomb was made, so dispose finds
    // it pending.
    seconds(0.2);
    manager.dispose();
    // Goes well past 1.1 s, when a throw that had survived would have shown the picture and ended
    // its flight.
    seconds(1.5);
    EXPECT_FALSE(bomb->isContainerLocked()) << "never thrown";
    EXPECT_FALSE(bomb->animation()->visible());
    EXPECT_TRUE(manager.characters().empty());
    // There is nothing to compare here: the call passes by returning, with a null bomb and a
    // manager already disposed.
    manager.throwBomb(nullptr);
}

// --- What the penguins show ----------------------------------------------------------------------

TEST_F(CharacterManagerTest, TheChargeDisplayFillsTowardTheBombAndShowsTheCount) {
    withView();
    CharacterManager& manager = startAt(29, ALL_COLORS);
    struct Case {
        int32_t color;
        int32_t count;
        int frame;
    };
    // Frame nearest to 20.7 (size - count) / size, halves going up.
    for (const Case& c : {Case{PURPLE, 10, 10}, Case{PURPLE, 20, 1}, Case{PURPLE, 1, 20}, Case{RED, 1, 19},
                          Case{RED, 10, 1}, Case{RED, 5, 10}, Case{YELLOW, 7, 11}}) {
        // Yellow with 7 of 15 to go gives 20.7 * 8 / 15 = 11.04, frame 11. Purple with 20 of 20 to
        // go gives 0, but the frames start at 1, so that is the lowest one shown.
        const CharacterPtr penguin = manager.getCharacterByColor(c.color);
        // The count passed in is what is still to be collected, not what has been charged, so the
        // clip fills as it falls.
        manager.updateCharacterCounter(penguin, c.count);
        EXPECT_EQ(displayFrame(*penguin), c.frame) << c.color << " at " << c.count;
        ASSERT_TRUE(penguin->chargeDisplay()->textField("label"));
        EXPECT_EQ(penguin->chargeDisplay()->textField("label")->text(), std::to_string(c.count));
    }
}

TEST_F(CharacterManagerTest, TheTooltipsSayWhatEachPenguinStillNeedsAndWhenTheOthersCome) {
    withView();
    loadGameTexts();
    CharacterManager& manager = startAt(7, ALL_COLORS);
    const CharacterPtr red = manager.getCharacterByColor(RED);
    // A missing tooltip becomes a readable text, so a failure shows as a mismatch instead of a
    // null dereference. A tooltip whose text is not a plain string would make std::get throw.
    const auto tipOf = [](const platform::DisplayObject* target) {
        auto tip = std::dynamic_pointer_cast<ToolTip>(Context::popUpManager().getToolTip(target));
        return tip ? std::get<std::string>(tip->text()) : std::string("(none)");
    };
    EXPECT_EQ(tipOf(red->displayObject()), "Collect 10 more red cubes for a column bomb!");
    // A count of 1 uses a sentence of its own, not the general one with the number put in.
    manager.updateCharacterCounter(red, 1);
    EXPECT_EQ(tipOf(red->displayObject()), "1 more of the red cubes and the column bomb is ready!");
    manager.updateCharacterCounter(manager.getCharacterByColor(BLUE), 4);
    EXPECT_EQ(tipOf(manager.getCharacterByColor(BLUE)->displayObject()),
              "Collect 4 more blue cubes for a row bomb!");
    // The yellow place, third from the left, is still locked.
    EXPECT_EQ(tipOf(manager.placeholders()[2]->display().get()), "Unlocks at level 13.");

    // The node is fetched while the podium still stands. After dispose it serves just as the key
    // for asking whether a tooltip is still registered.
    platform::Sprite* node = red->displayObject();
    manager.dispose();
    EXPECT_EQ(Context::popUpManager().getToolTip(node), nullptr) << "cleared with the podium";
}

TEST_F(CharacterManagerTest, WithoutAViewThePenguinsHaveNoTooltips) {
    startAt(7, ALL_COLORS);
    EXPECT_EQ(characters().getCharacterByColor(RED)->displayObject(), nullptr);
    // The update has to cope with the missing display object and still store the new count.
    characters().updateCharacterCounter(characters().getCharacterByColor(RED), 3);
    EXPECT_EQ(characters().getCharacterByColor(RED)->timeToLive(), 3);
}

// --- Layout ---------------------------------------------------------------------------------------

TEST_F(CharacterManagerTest, AShrunkPodiumMovesEverySlotFortyPixelsLeft) {
    // Positions are copied out by colour, because the second startAt below builds the podium anew.
    std::map<int32_t, platform::Point> full;
    for (const CharacterPtr& penguin : startAt(29, ALL_COLORS).characters())
        full[penguin->objectColor()] = penguin->position();
    // The factor is static and has to be set before the second startAt, which lays out the podium
    // with it.
    CharacterManager::CHARACTER_SCALE_FACTOR = 0.8;
    for (const CharacterPtr& penguin : startAt(29, ALL_COLORS).characters()) {
        const platform::Point before = full[penguin->objectColor()];
        // 40 px left for the slot, then right by 0.4 of the figure's width and
        // down by a fifth of its height.
        EXPECT_NEAR(penguin->x(), before.x - 40 + 0.4 * penguin->characterFixedWidth(), 1e-3)
            << penguin->objectColor();
        EXPECT_NEAR(penguin->y(), before.y + 0.2 * penguin->characterFixedHeight(), 1e-3)
            << penguin->objectColor();
    }
}

TEST_F(CharacterManagerTest, ThePodiumLiesAtTheBottomOfTheStageWithItsPenguinsStandingOnIt) {
    withView();
    CharacterManager& manager = startAt(29, ALL_COLORS);
    platform::DisplayObjectPtr podium = manager.podium()->display();
    ASSERT_TRUE(podium);
    EXPECT_EQ(podium->parent(), charactersLayer.get());
    EXPECT_FLOAT_EQ(podium->x(), AlignUtil::STAGE_WIDTH / 2.0f - manager.podium()->width() / 2);
    EXPECT_FLOAT_EQ(podium->y(), AlignUtil::STAGE_HEIGHT - manager.podium()->height());
    // Distances of the slots from a point 20 px inside the podium's left edge. The gaps are uneven
    // (128, 134, 115, 108), so a slot's place can't be worked out from its number.
    const std::vector<int32_t> offsets = {0, 128, 262, 377, 485};
    for (size_t slot = 0; slot < 5; ++slot) {
        const CharacterPtr& penguin = manager.characters()[slot];
        // A penguin's x is cut to a whole pixel, while the podium, centred by halves, may lie on a
        // fraction.
        EXPECT_FLOAT_EQ(penguin->x(), std::trunc(podium->x() + 20 + offsets[slot])) << slot;
        // The feet are 20 px below the podium's top edge, so the figure stands on the surface and
        // not on its rim.
        EXPECT_FLOAT_EQ(penguin->y() + penguin->characterFixedHeight(), podium->y() + 20) << slot;
        EXPECT_EQ(penguin->displayObject()->parent(), charactersLayer.get());
    }
}

TEST_F(CharacterManagerTest, SoulsFlyToTheCentreOfEachChargeDisplay) {
    withView();
    CharacterManager& manager = startAt(29, ALL_COLORS);
    for (const CharacterPtr& penguin : manager.characters()) {
        const float displayHeight = penguin->chargeDisplay()->height();
        // The base point is 2 px right of the figure's middle and a quarter of the display's
        // height below its feet. Purple and yellow have small shifts of their own on top: purple
        // ends 3 px right of the middle and 3 px higher than the base.
        platform::Point centre(
            static_cast<float>(penguin->x() + penguin->characterFixedWidth() / 2.0 + 2),
            static_cast<float>(penguin->y() + penguin->characterFixedHeight() + displayHeight / 4));
        if (penguin->objectColor() == PURPLE)
            centre = centre + platform::Point(1, -3);
        if (penguin->objectColor() == YELLOW)
            centre = centre + platform::Point(1, -2);
        EXPECT_NEAR(penguin->positionForSoul().x, centre.x, 1e-3) << penguin->objectColor();
        EXPECT_NEAR(penguin->positionForSoul().y, centre.y, 1e-3) << penguin->objectColor();
    }
}

TEST_F(CharacterManagerTest, ASoulFliesOnlyToAPenguinOnThePodiumAndOnlyOnTheDebrisLayer) {
    withView();
    CharacterManager& manager = startAt(7, ALL_COLORS);
    // There is no debris layer at this moment, so the call has to do nothing. The count after the
    // layer is created also shows that the soul was not kept for later.
    GameBoardManager::moveSoulAndDispose(RED, {80, 80});
    GameScreen::gameDebrisLayer = std::make_shared<platform::Sprite>();
    platform::Sprite& debris = *GameScreen::gameDebrisLayer;
    EXPECT_EQ(debris.numChildren(), 0) << "no layer yet";
    GameBoardManager::moveSoulAndDispose(YELLOW, {80, 80});
    EXPECT_EQ(debris.numChildren(), 0) << "the yellow penguin comes at level 13";
    GameBoardManager::moveSoulAndDispose(RED, {80, 80});
    ASSERT_EQ(debris.numChildren(), 1);
    auto* soul = dynamic_cast<platform::GAFClip*>(debris.getChildAt(0));
    ASSERT_TRUE(soul);
    EXPECT_EQ(soul->timelineId(), "dy_soul_red");
    const platform::Point target = manager.getCharacterByColor(RED)->positionForSoul();
    bool reached = false;
    // The soul is a raw pointer owned by the layer, so the loop asks for the child count before it
    // reads the soul's position. The limit of 120 frames, two seconds, ends the test if the soul
    // never leaves.
    for (int i = 0; i < 120 && debris.numChildren() > 0; ++i) {
        // The position is seen once a frame and may not hit the target exactly, so within one
        // pixel counts as reached. It is noted before the frame advances, because that frame may
        // remove the soul.
        reached = reached || (std::abs(soul->x() - target.x) < 1 && std::abs(soul->y() - target.y) < 1);
        frames(1);
    }
    EXPECT_TRUE(reached) << "it reaches the red display";
    EXPECT_EQ(debris.numChildren(), 0);
}

TEST_F(CharacterManagerTest, TheBusyFlagIsAFlagNothingRaises) {
    startAt(7, ALL_COLORS);
    EXPECT_FALSE(CharacterManager::isBusy());
    CharacterManager::setIsBusy(true);
    CharacterManager::setIsBusy(true);
    CharacterManager::setIsBusy(false);
    EXPECT_FALSE(CharacterManager::isBusy()) << "not a count: one false clears two trues";
    // The flag is static and doesn't belong to one manager, so it has to be raised here to show
    // that building the next manager clears it.
    CharacterManager::setIsBusy(true);
    startAt(7, ALL_COLORS);
    EXPECT_FALSE(CharacterManager::isBusy()) << "a new manager starts clear";
}

}  // namespace
}  // namespace dromly::testing

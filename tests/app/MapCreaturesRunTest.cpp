// The map of a player who has won levels 1 to 5 (fixtures/won_five), with no
// server: once the creatures' atlas is in they walk, pop up and stand on the
// open rows, the bears work at the barricade above level 6's row, and a touch
// held on house 3 shows level 3's tooltip with its stars and its board. Once
// in this process the way `main` starts a headless run, and once as the
// `dromly` binary at phone and tablet size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/managers/LayersManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/components/map/LevelThumbnail.h"
#include "single/view/components/map/LevelToolTip.h"
#include "single/view/components/map/Map3.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Both tests start from the same saved record and hold the same house, but see the game in
// different ways. The first runs it inside the test process, stepping frames and reading the
// display objects directly. The second has only the binary's exit code, error output and pictures,
// so it starts the game in process just to learn where the house stands at that window size, stops
// it and passes the point on the command line. Pictures from before and during the hold are then
// compared by counting colours in the card's place.
constexpr int32_t HELD_HOUSE = 3;

class WonFiveLevels : public testing::GameRunFixture {
protected:
    // The record has to be on disk before a game starts, and each test starts its own. A fatal
    // failure here keeps the test body from running.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(writePlayer(WON_FIVE)); }

    // Counts afresh on each call, so it can serve as a condition to wait on. A creature without
    // its animation yet counts as not shown, and that check comes before the visibility one.
    int shownCreatures() {
        int shown = 0;
        for (const auto& creature : map().map()->mapAnimations())
            shown += creature->anim() && creature->visible() ? 1 : 0;
        return shown;
    }
};

TEST_F(WonFiveLevels, TheMapShowsItsCreaturesAndBearsAndAHeldHouseItsTooltip) {
    ASSERT_NO_FATAL_FAILURE(startOnTheMap());
    const std::shared_ptr<Map3>& built = map().map();
    EXPECT_GE(built->mapAnimations().size(), 6u) << "the creatures the open rows name";
    // Three of the six or more are enough, since creatures that pop up need not all be visible in
    // the same frame.
    ASSERT_TRUE(until([&] { return shownCreatures() >= 3; }, 600)) << ::testing::PrintToString(console);
    const BearsWorkingPtr& bears = built->barricade();
    ASSERT_TRUE(bears);
    EXPECT_TRUE(bears->visible());
    for (std::size_t bear = 0; bear < BearsWorking::BEARS; ++bear)
        EXPECT_TRUE(bears->bear(bear)) << bear;
    EXPECT_EQ(bears->bear(0)->currentSequence(), "hammer");
    testing::Picture creatures = screenshot("map_creatures.png");
    ASSERT_GT(creatures.width(), 0);

    const platform::Point house = houseCentre(HELD_HOUSE);
    // Began is sent without Ended, so the touch stays down through the next 30 frames and the
    // tooltip stays open for the checks and the picture.
    touch(platform::TouchPhase::Began, house.x, house.y);
    frames(30);
    auto tooltip = shown<LevelToolTip>();
    ASSERT_TRUE(tooltip) << "the held house shows its tooltip";
    EXPECT_EQ(tooltip->txtLevelNo()->text(), "Level 3");
    for (std::size_t star = 0; star < LevelToolTip::STARS; ++star)
        EXPECT_EQ(tooltip->star(star)->texture(), Context::assetsManager().getTexture("fullLevelStar"))
            << star;
    ASSERT_TRUE(tooltip->levelThumbnail()->preview());
    // The preview has to wear the very texture cached under the house's number. The draw count
    // then tells a board really drawn from a texture that was only created.
    EXPECT_EQ(tooltip->levelThumbnail()->preview()->texture(), LevelThumbnail::cache().at(HELD_HOUSE));
    EXPECT_GT(LevelThumbnail::cache().at(HELD_HOUSE)->numDraws(), 0) << "level 3's board drawn";
    EXPECT_EQ(tooltip->myLevelScore()->txtScore()->text(), "7.4k");
    const platform::Rectangle card = tooltip->support()->getBounds(nullptr);
    EXPECT_GE(card.left(), 0);
    EXPECT_LE(card.right(), AlignUtil::STAGE_WIDTH) << "inside the stage";
    EXPECT_GE(card.top(), 0);
    screenshot("map_tooltip.png");
    touch(platform::TouchPhase::Ended, house.x, house.y);
    frames(2);
    EXPECT_FALSE(shown<LevelToolTip>()) << "it goes when the touch ends";
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

// The blue of the card's title band, the gold of a won star and the colours
// of the cubes in the board's preview, inside the card.
struct TooltipColours {
    int band = 0;
    int gold = 0;
    int cubes = 0;
};

// The three ranges don't overlap, so a pixel counts for one colour at most. For example (255, 200,
// 0) is gold: its blue of 0 rules out the band and its green of 200 the cubes.
TooltipColours coloursIn(const testing::Picture& shot, const platform::Rectangle& box) {
    TooltipColours found;
    found.band =
        shot.count(box, [](testing::Rgb c) { return c.b > 180 && c.r < 110 && c.g > 100 && c.g < 190; });
    found.gold =
        shot.count(box, [](testing::Rgb c) { return c.r > 230 && c.g > 170 && c.g < 220 && c.b < 60; });
    found.cubes = shot.count(box, [](testing::Rgb c) { return c.r > 200 && c.g < 70 && c.b < 80; });
    return found;
}

TEST_F(WonFiveLevels, TheBinaryHeldOnHouseThreeShowsItsTooltipAtPhoneAndTabletSize) {
    struct Case {
        const char* size;
        Options::WindowSize window;
    };
    for (const Case& c : {Case{"phone", {450, 800}}, Case{"tablet", {768, 1024}}}) {
        startGame(true, c.window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        const platform::Point house = houseCentre(HELD_HOUSE);
        const platform::Rectangle stage = AlignUtil::stageRect();
        // The house's point and the stage's size are held in local values by now, so they outlive
        // the game. It stops before the binary opens the storage directory.
        stopGame();

        const std::filesystem::path shots = BUILD / "screenshots";
        std::filesystem::create_directories(shots);
        const std::filesystem::path map = shots / (std::string("map_creatures_") + c.size + ".png");
        const std::filesystem::path held = shots / (std::string("map_tooltip_") + c.size + ".png");
        const std::string window = std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
        // The touch goes down at frame 420 and lasts 60 frames, to 480, which is past the run's
        // end at 470, so it is never released. The picture at 400 shows the map untouched, the one
        // at 460 the card 40 frames into the hold.
        const testing::BinaryRun run = runBinary(
            "--headless --offline --window " + window + " --storage '" + storage.string() + "' --tap " +
            std::to_string(house.x) + "," + std::to_string(house.y) + "@420+60 --frames 470 --screenshot '" +
            map.string() + "@400' --screenshot '" + held.string() + "@460'");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err.find("missing"), std::string::npos) << c.size << "\n" << run.err;
        // One unbroken string is sought, so the order counts too and an extra text in between
        // would fail. The tooltip's two texts come last, after those of the map.
        EXPECT_NE(
            run.err.find("texts \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\" \"250\" \"Story\" \" \" "
                         "\"More Games\" \"5\" \"FULL\" \"Level 3\" \"7.4k\""),
            std::string::npos)
            << c.size << "\n"
            << run.err;
        const testing::Picture before = testing::readPicture(map);
        const testing::Picture after = testing::readPicture(held);
        ASSERT_GT(after.width(), 0);
        // Where the card stands, in the picture's pixels: above the house.
        const float scale = static_cast<float>(after.width()) / stage.width;
        // The box is 400 by 360 stage units with its lower edge at the house's centre. On a stage
        // 759 wide and a picture 450 wide the scale is about 0.593, which makes it about 237 by
        // 213 pixels.
        const platform::Rectangle above{(house.x - 200) * scale, (house.y - 360) * scale, 400 * scale,
                                        360 * scale};
        const TooltipColours without = coloursIn(before, above);
        const TooltipColours with = coloursIn(after, above);
        // The map may hold these colours itself and its creatures move between the two pictures,
        // so each count must grow by a margin rather than just be above zero.
        EXPECT_GT(with.band, without.band + 200) << c.size << ": the card's title band";
        EXPECT_GT(with.gold, without.gold + 40) << c.size << ": three gold stars";
        EXPECT_GT(with.cubes, without.cubes + 100) << c.size << ": the red cubes of level 3's board";
    }
}

}  // namespace
}  // namespace dromly

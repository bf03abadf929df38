// The map of the first zone as a player who has won every level of it meets
// it (fixtures/won_all), the game started the way `main` starts a headless
// run, at phone and tablet size: every level the game data holds stands as a
// finished house on the winding route, the bosses' castles at their levels
// and the sign announcing more levels above the last house, and a finger
// dragging the map down reaches the zone's top. The whole zone is pictured
// page by page from the bottom up
// (screenshots/level_map_first_zone_<width>x<height>_<page>.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapRows.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

const std::filesystem::path WON_ALL =
    std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_all";
// The castles of the first zone.
const std::set<int32_t> BOSS_LEVELS = {70, 80, 100, 120, 140, 160, 180, 200};

class FirstZoneMap : public testing::GameRunFixture,
                     public ::testing::WithParamInterface<Options::WindowSize> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writePlayer(WON_ALL));
        startGame(true, GetParam());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        // The panels a finished player is offered at launch would hide the map.
        Context::popUpManager().closeAllPanels();
        frames(30);
    }

    const std::shared_ptr<Map3>& zone() { return map().map(); }
    TouchSheet& sheet() { return *zone()->mapSheet(); }
    int32_t lastLevel() { return Context::levelsModel().maxBatchedLevel(); }
    std::string size() const {
        return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    }
    // The house's picture and its stars, in map units; a house and its stars
    // fill their row's height, so boxes of neighbouring rows only touch.
    platform::Rectangle houseBox(const MapLevel3& house) {
        platform::Rectangle box = house.level()->getBounds(zone().get());
        for (const auto& star : house.estars())
            box = box.unionWith(star->getBounds(zone().get()));
        constexpr float ROUNDING = 0.01f;
        return {box.x + ROUNDING, box.y + ROUNDING, box.width - 2 * ROUNDING, box.height - 2 * ROUNDING};
    }
    // The top edge of the ground on the stage.
    float groundTop() { return zone()->getBounds(nullptr).top(); }
    // A point of the upper stage where a finger lands on the ground itself:
    // a drag that starts on a house or a bar scrolls nothing.
    platform::Point onTheGround() {
        platform::Stage& stage = game->stage();
        for (float y = 0.1f; y < 0.4f; y += 0.02f) {
            for (float x = 0.02f; x < 1; x += 0.04f) {
                const platform::Point at{AlignUtil::STAGE_WIDTH * x, AlignUtil::STAGE_HEIGHT * y};
                platform::DisplayObject* hit = stage.hitTest(at, true);
                if (hit && zone()->contains(hit) && !zone()->levelsLayer()->contains(hit))
                    return at;
            }
        }
        ADD_FAILURE() << "no ground in the upper stage";
        return {};
    }
    // A finger pulling the map down by half the stage's height.
    void dragDown() {
        const platform::Point from = onTheGround();
        touch(platform::TouchPhase::Began, from.x, from.y);
        for (int step = 1; step <= 5; ++step)
            touch(platform::TouchPhase::Moved, from.x, from.y + step * AlignUtil::STAGE_HEIGHT * 0.1f);
        touch(platform::TouchPhase::Ended, from.x, from.y + AlignUtil::STAGE_HEIGHT * 0.5f);
        frames(30);
    }
};

TEST_P(FirstZoneMap, EveryLevelOfTheGameDataStandsFinishedOnTheWindingRoute) {
    const int32_t last = lastLevel();
    ASSERT_GT(last, 60) << "the zone reaches past the first batch";
    const LevelsModel& levels = Context::levelsModel();
    ASSERT_EQ(zone()->mapLevels().size(), static_cast<std::size_t>(last));
    const MapLevel3* previous = nullptr;
    for (int32_t number = 1; number <= last; ++number) {
        ASSERT_TRUE(levels.getLevel(number)) << number << ": the game data holds every level up to the last";
        const MapLevel3Ptr& house = zone()->getMapLevel(number);
        ASSERT_TRUE(house && house->level()) << number;
        EXPECT_TRUE(house->visible()) << number;
        EXPECT_EQ(house->buildingMark(), MapLevel3::FINISHED) << number;
        const LevelVO& record = *house->levelVO();
        EXPECT_TRUE(record.mapPos() >= 0 && record.mapPos() <= 4) << number << ": mapPos";
        EXPECT_EQ(house->x(),
                  MapRows::FIRST_COLUMN_X + MapRows::COLUMN_STEP * static_cast<float>(record.mapPos()))
            << number << ": in its column";
        const int32_t row = zone()->rowOf(number);
        EXPECT_EQ(house->y(), static_cast<float>((zone()->rowsNo() - row - 1) * Map3::MAP_TILE_HEIGHT))
            << number << ": on its row";
        if (previous) {
            // The route goes on from the house before: a column at most aside,
            // in its row or the next (past an empty row between two bands).
            EXPECT_LE(std::abs(record.mapPos() - previous->levelVO()->mapPos()), 1) << number;
            const int32_t climb = row - zone()->rowOf(previous->levelNo());
            EXPECT_GE(climb, 0) << number;
            EXPECT_LE(climb, previous->levelVO()->emptyRowNext() ? 2 : 1) << number;
        }
        previous = house.get();
    }
    // No two houses overlap, stars included.
    for (const auto& [a, one] : zone()->mapLevels()) {
        for (const auto& [b, other] : zone()->mapLevels()) {
            if (a < b) {
                EXPECT_FALSE(houseBox(*one).intersects(houseBox(*other))) << a << " and " << b;
            }
        }
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_P(FirstZoneMap, TheCastlesStandAtTheBossLevelsAndTheSignAfterTheLastLevel) {
    const int32_t last = lastLevel();
    for (const auto& [number, house] : zone()->mapLevels()) {
        const bool boss = BOSS_LEVELS.contains(number);
        EXPECT_EQ(house->isBoss(), boss) << number;
        if (!boss)
            continue;
        EXPECT_EQ(house->level()->upSkin(),
                  Context::assetsManager().getTexture("level/" + Map3::getBossPlaceHolderNameByLevel(number)))
            << number << ": its castle";
        EXPECT_EQ(house->levelVO()->mapPos(), 1) << number << ": the castle's column";
        for (const auto& [other, neighbour] : zone()->mapLevels()) {
            if (other != number) {
                EXPECT_NE(zone()->rowOf(other), zone()->rowOf(number)) << number << ": alone in its row";
            }
        }
    }
    for (int32_t boss : BOSS_LEVELS) {
        if (boss <= last) {
            EXPECT_TRUE(zone()->getMapLevel(boss)) << boss;
        }
    }

    const platform::SpritePtr& sign = zone()->moreLevelsSign();
    ASSERT_TRUE(sign->visible()) << "every level is passed";
    const platform::Rectangle board = sign->getBounds(zone().get());
    const MapLevel3Ptr& final = zone()->getMapLevel(last);
    EXPECT_LE(board.bottom(), houseBox(*final).top() + 1) << "above the last house";
    EXPECT_GE(board.top(), 0) << "on the ground";
    EXPECT_GE(board.left(), 0);
    EXPECT_LE(board.right(), zone()->getBounds(zone().get()).right());
    for (const auto& [number, house] : zone()->mapLevels())
        EXPECT_FALSE(board.intersects(houseBox(*house))) << number;
}

TEST_P(FirstZoneMap, AFingerDraggingTheMapDownReachesTheTopOfTheZone) {
    sheet().moveToBottom();
    frames(2);
    ASSERT_LT(groundTop(), -AlignUtil::STAGE_HEIGHT) << "the zone's top lies far above the stage";
    float before = groundTop();
    for (int drag = 0; drag < 80 && groundTop() < -0.5f; ++drag) {
        dragDown();
        EXPECT_GE(groundTop(), before) << "each drag moves the map down";
        before = groundTop();
    }
    EXPECT_NEAR(groundTop(), 0, 0.5f) << "the top of the zone comes down to the stage's top";
    const platform::Rectangle sign = zone()->moreLevelsSign()->getBounds(nullptr);
    EXPECT_GE(sign.top(), -0.5f);
    EXPECT_LE(sign.bottom(), AlignUtil::STAGE_HEIGHT) << "the sign in view";
    EXPECT_EQ(zone()->levelsLimitIndex(), 0) << "no zone beyond the first";
}

// The whole zone from its bottom to its top, a page of the stage at a time,
// each page overlapping the one before by a tenth; the buttons bar slid away
// by its lever, as a player does to see the map.
TEST_P(FirstZoneMap, TheWholeZoneIsPicturedPageByPage) {
    map().buttonsBar()->hide();
    sheet().moveToBottom();
    frames(60);
    const float page = AlignUtil::STAGE_HEIGHT * 0.9f;
    int pages = 0;
    for (bool atTop = false; !atTop && pages < 40;) {
        char name[96];
        std::snprintf(name, sizeof name, "level_map_first_zone_%s_%02d.png", size().c_str(), ++pages);
        testing::Picture picture = screenshot(name);
        ASSERT_EQ(picture.width(), GetParam().width);
        atTop = groundTop() > -0.5f;
        sheet().scroll({0, page});
        frames(2);
    }
    const float zoneHeight = static_cast<float>(zone()->rowsNo() * Map3::MAP_TILE_HEIGHT) * zone()->scaleY();
    EXPECT_GE(pages, static_cast<int>(zoneHeight / page)) << "every part of the zone pictured";
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, FirstZoneMap,
                         ::testing::Values(Options::WindowSize{450, 800}, Options::WindowSize{768, 1024}));

}  // namespace
}  // namespace dromly

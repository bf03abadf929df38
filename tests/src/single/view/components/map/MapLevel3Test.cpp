/*
 * Drives the houses of the level map through simulated touches and checks what each one shows and
 * which events it sends. Every test first feeds the player's stars, then shows the map, and only
 * after that looks up houses, since they are read from the shown map. A touch is queued at a point
 * on the stage and takes effect when the virtual clock moves on a frame. Results are read from the
 * house itself, from the panels layer where tooltips appear, or from the events recorded on the
 * bus.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MapFixture.h"
#include "core/managers/LayoutManager.h"
#include "platform/tween/Tweener.h"
#include "single/controller/EventsMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/view/components/map/MapLevel3.h"

namespace dromly::testing {
namespace {

// Thirty levels are loaded for each test, but no player and no map. With stars {3, 2, 1} levels 1
// to 3 are won and level 4, the middle house of the second row, is the one to play next.
class MapLevel3Test : public MapFixture {
protected:
    // The base set-up comes first because it starts the game and its context, which the levels
    // model and the events map are reached through.
    void SetUp() override {
        MapFixture::SetUp();
        loadLevels(standardZone(30));
        // What a house asks for is looked at here; the start panel it opens
        // (and whose dim would cover the houses) has tests of its own.
        Context::eventsMap().setPanelClass(OpenPanelEvent::LEVEL_START_PANEL, EventsMap::NOT_BUILT);
    }

    // Dereferences the lookup, so it needs a shown map that holds this level.
    MapLevel3& house(int32_t number) { return *map->getMapLevel(number); }

    // The middle of the house's picture, on the stage.
    platform::Point pictureCentre(int32_t number) {
        const platform::Rectangle bounds = house(number).level()->getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // Each phase gets a frame of its own, so a press is fully handled, tooltip included, before
    // the move or the lift that follows.
    void touch(platform::TouchPhase phase, const platform::Point& at) {
        stage().touchProcessor().enqueue(0, phase, at.x, at.y);
        frames(1);
    }
    void tap(int32_t number) {
        const platform::Point at = pictureCentre(number);
        touch(platform::TouchPhase::Began, at);
        touch(platform::TouchPhase::Ended, at);
    }
    // Tooltips are children of the panels layer, not of their house, so counting them here also
    // finds one left behind after its house has let go of it.
    std::vector<LevelToolTipPtr> tooltipsShown() {
        std::vector<LevelToolTipPtr> shown;
        for (const auto& child : Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children())
            if (auto tooltip = std::dynamic_pointer_cast<LevelToolTip>(child))
                shown.push_back(tooltip);
        return shown;
    }
    static TextStyle labelStyle() { return LayoutManager::askStyle("MapLevel.levelButton.label"); }
};

// It takes one whole life to play: 1.6 lives open the start panel, 0.9 do not, and running free
// lives open it even with 0 lives.
TEST_F(MapLevel3Test, ATapOpensTheLevelStartPanelWithAWholeLifeAndTheNoLivesAlertWithout) {
    struct Case {
        const char* what;
        platform::Value lives;
        std::string opened;
        // The expected initObj of the opening event; the alert's also carries isEgl.
        platform::Value input;
    };
    for (const Case& c : {Case{"1.6 lives",
                               {{"lives", 1.6}, {"lifeSlots", 5}, {"freeLives", 0}},
                               OpenPanelEvent::LEVEL_START_PANEL,
                               {{"levelNo", 4}}},
                          Case{"0.9 lives",
                               {{"lives", 0.9}, {"lifeSlots", 5}, {"freeLives", 0}},
                               OpenAlertEvent::NO_LIVES_ALERT,
                               {{"levelNo", 4}, {"isEgl", false}}},
                          Case{"unlimited lives",
                               {{"lives", 0}, {"lifeSlots", 5}, {"freeLives", 3600}},
                               OpenPanelEvent::LEVEL_START_PANEL,
                               {{"levelNo", 4}}}}) {
        Context::livesModel().loadLives(c.lives);
        playerWith({3, 2, 1});
        showMap();
        heard.clear();
        payloads.clear();
        record({OpenPanelEvent::LEVEL_START_PANEL, OpenAlertEvent::NO_LIVES_ALERT,
                TutorialEvent::CLOSE_TUTORIAL});
        tap(4);
        // Exact order and count: the opening event comes first, then the one closing the tutorial,
        // and nothing is sent twice.
        ASSERT_EQ(heard, (std::vector<std::string>{c.opened, TutorialEvent::CLOSE_TUTORIAL})) << c.what;
        EXPECT_EQ(payloads[0]["initObj"], c.input) << c.what;
        EXPECT_FALSE(house(4).levelToolTip()) << c.what;
        EXPECT_TRUE(tooltipsShown().empty()) << c.what;
        // record adds new listeners on every pass. Left in place, they would note each event of
        // the next case twice and break the exact comparison above.
        Context::dispatcher()->removeEventListeners(OpenPanelEvent::LEVEL_START_PANEL);
        Context::dispatcher()->removeEventListeners(OpenAlertEvent::NO_LIVES_ALERT);
        Context::dispatcher()->removeEventListeners(TutorialEvent::CLOSE_TUTORIAL);
        // Each case shows its own map, so the old one is taken off the stage before the next pass
        // adds another.
        map->dispose();
        sheet->removeFromParent(true);
    }
}

TEST_F(MapLevel3Test, PressingShowsTheTooltipMovingReplacesItAndLiftingClosesIt) {
    playerWith({3, 2, 1});
    showMap();
    record({OpenPanelEvent::LEVEL_START_PANEL});
    const platform::Point at = pictureCentre(4);
    touch(platform::TouchPhase::Began, at);
    ASSERT_EQ(tooltipsShown().size(), 1u);
    LevelToolTipPtr first = tooltipsShown()[0];
    EXPECT_EQ(first->txtLevelNo()->text(), "Level 4");
    // A move of 4 by 2 points stays on the house, yet it is enough to swap the tooltip; the lift
    // at the same spot still counts as a tap.
    touch(platform::TouchPhase::Moved, {at.x + 4, at.y + 2});
    ASSERT_EQ(tooltipsShown().size(), 1u);
    EXPECT_NE(tooltipsShown()[0], first) << "replaced by a new one";
    touch(platform::TouchPhase::Ended, {at.x + 4, at.y + 2});
    EXPECT_TRUE(tooltipsShown().empty());
    EXPECT_EQ(heard, std::vector<std::string>{OpenPanelEvent::LEVEL_START_PANEL});
}

// Both presses are on house 2 in the same session; only the stars change, from level 1 won to
// levels 1 and 2 won.
TEST_F(MapLevel3Test, TheFirstRunShowsNoTooltipUntilLevelTwoIsWon) {
    playerWith({3});
    SetupMap::FIRST_RUN_SESSION = true;
    showMap();
    touch(platform::TouchPhase::Began, pictureCentre(2));
    EXPECT_TRUE(tooltipsShown().empty());
    touch(platform::TouchPhase::Ended, pictureCentre(2));
    playerWith({3, 2});
    map->updateMap(false, true);
    touch(platform::TouchPhase::Began, pictureCentre(2));
    EXPECT_EQ(tooltipsShown().size(), 1u);
}

TEST_F(MapLevel3Test, ADragThatStartsOnAHouseDoesNotScrollTheMap) {
    // With the open row high up, the rows below it can be dragged into view.
    playerWith(std::vector<int32_t>(20, 2));
    showMap();
    const float before = map->y();
    const platform::Point at = pictureCentre(20);
    touch(platform::TouchPhase::Began, at);
    touch(platform::TouchPhase::Moved, {at.x, at.y - 120});
    touch(platform::TouchPhase::Ended, {at.x, at.y - 120});
    // Compared exactly: a drag of 120 points on a house may not shift the map at all.
    EXPECT_EQ(map->y(), before);
    // The same drag on the snow beside the houses moves it.
    const platform::Point snow{20, at.y};
    touch(platform::TouchPhase::Began, snow);
    touch(platform::TouchPhase::Moved, {snow.x, snow.y - 120});
    // The finger moves up, so the map's y must fall. The lift isn't needed, as the map follows
    // during the move.
    EXPECT_LT(map->y(), before);
}

// The castle's number stands on the plaque high on its keep, and once it is
// won its stars stand in a row under the number.
TEST_F(MapLevel3Test, ABossHouseShowsItsBossPictureWithItsNumberAboveItsStars) {
    std::vector<HousePlace> places = standardZone(30);
    // Index 3 is level 4. Its column goes from 2 to 1, between level 3 in column 0 and level 5 in
    // column 4.
    places[3].mode = "boss";
    places[3].mapPos = 1;
    loadLevels(places);
    playerWith({3, 2, 1});
    showMap();
    const ButtonPtr& button = house(4).level();
    EXPECT_EQ(button->upSkin(), Context::assetsManager().getTexture("level/levelPlaceholderBoss"));
    EXPECT_EQ(button->x(), -18);
    EXPECT_EQ(button->y(), 0) << "no layout record";
    // The label's 18 to the right makes up for the button's 18 to the left.
    EXPECT_EQ(button->labelField()->x(), labelStyle().x + 18);
    EXPECT_EQ(button->labelField()->y(), labelStyle().y - 40);

    playerWith({3, 2, 1, 2});
    map->updateMap(true);
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::FINISHED);
    EXPECT_EQ(house(4).level()->upSkin(), Context::assetsManager().getTexture("level/levelPlaceholderBoss"));
    const ButtonPtr& built = house(4).level();
    EXPECT_EQ(built->labelField()->y(), labelStyle().y - 40) << "built too";
    // Level 4 was won with 2 stars, but the estars number three whatever the result. The stars
    // list holds just the ones won, so index 1 is its last.
    ASSERT_EQ(house(4).estars().size(), 3u);
    EXPECT_EQ(house(4).estars()[0]->y(), LayoutManager::askPoint("MapLevel.estar1").y - 20);
    EXPECT_EQ(house(4).estars()[0]->x(), LayoutManager::askPoint("MapLevel.estar1").x + 55);
    EXPECT_EQ(house(4).stars()[1]->y(), LayoutManager::askPoint("MapLevel.star2").y - 20);
    // The stars' row lies under the number, centred on it.
    const platform::Rectangle number = built->labelField()->getBounds(&house(4));
    // Starting from opposite extremes lets the first star set both edges; the later ones can only
    // widen the span.
    float left = 1e9f, right = -1e9f;
    for (const auto& star : house(4).estars()) {
        const platform::Rectangle box = star->getBounds(&house(4));
        EXPECT_GE(box.top(), number.bottom()) << "below the number";
        left = std::min(left, box.left());
        right = std::max(right, box.right());
    }
    EXPECT_NEAR((left + right) / 2, number.x + number.width / 2, 4);
}

TEST_F(MapLevel3Test, PicturesFollowTheRangesAndALevelOutsideThemStaysBroken) {
    // Level 1 matches the second entry and gets 2; level 3 matches the third and gets 5. Level 2
    // matches neither, so it gets index 0 and stays under construction although it was won with 2
    // stars.
    Map3::LEVELPH2ZONEMAP = {{{"min", 1}, {"max", 30}, {"PL", 6}},
                             {{"min", 1}, {"max", 1}, {"PL", 2}},
                             {{"min", 3}, {"max", 30}, {"PL", 5}}};
    playerWith({3, 2, 1});
    showMap();
    AssetsManager& assets = Context::assetsManager();
    EXPECT_EQ(house(1).placeHolderIndex(), 2);
    EXPECT_EQ(house(1).level()->upSkin(), assets.getTexture("level/levelPlaceholder002"));
    EXPECT_EQ(house(3).level()->upSkin(), assets.getTexture("level/levelPlaceholder005"));
    // Level 2 lies only in the first entry's range, which is never read.
    EXPECT_EQ(house(2).placeHolderIndex(), 0);
    EXPECT_EQ(house(2).level()->upSkin(), assets.getTexture("level/levelPlaceholder000"));
    EXPECT_EQ(house(2).buildingMark(), MapLevel3::UNDER_CONSTRUCTION);
    // Level 4 is within the third entry's range, so here the broken picture comes from the missing
    // win, not from the ranges.
    EXPECT_EQ(house(4).level()->upSkin(), assets.getTexture("level/levelPlaceholder000")) << "not won yet";
}

TEST_F(MapLevel3Test, StarsStandInTheirPlacesOnAWonHouseOnly) {
    playerWith({3, 1});
    showMap();
    ASSERT_EQ(house(2).estars().size(), 3u);
    ASSERT_EQ(house(2).stars().size(), 1u);
    EXPECT_EQ(house(1).stars().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The layout names count from 1 while the list counts from 0.
        const platform::Point place = LayoutManager::askPoint("MapLevel.estar" + std::to_string(i + 1));
        EXPECT_EQ(house(2).estars()[i]->x(), place.x);
        EXPECT_EQ(house(2).estars()[i]->y(), place.y);
        EXPECT_FALSE(house(2).estars()[i]->touchable());
    }
    EXPECT_EQ(house(2).stars()[0]->x(), LayoutManager::askPoint("MapLevel.star1").x);
    EXPECT_TRUE(house(3).stars().empty());
    EXPECT_TRUE(house(3).estars().empty());
}

TEST_F(MapLevel3Test, TheArrowBobsOverAHouseLeftToPlayAndNeverOverAWonOne) {
    playerWith({3, 2, 1});
    showMap();
    house(3).showArrowHint();
    EXPECT_FALSE(house(3).arrowHint());
    house(4).showArrowHint();
    // A copy of the pointer, not a reference, keeps the arrow alive after clearArrowHint so that
    // its missing parent can be checked.
    const platform::ImagePtr arrow = house(4).arrowHint();
    ASSERT_TRUE(arrow);
    const platform::Rectangle button = house(4).level()->getBounds(&house(4));
    EXPECT_FLOAT_EQ(arrow->x() + arrow->width() / 2, button.x + button.width / 2);
    EXPECT_EQ(arrow->y(), -100);
    // One bob takes a second: 30 points up in the first half, from -100 to -130, and back down in
    // the second.
    seconds(0.5);
    EXPECT_NEAR(arrow->y(), -130, 1);
    seconds(0.5);
    EXPECT_NEAR(arrow->y(), -100, 1);
    house(4).clearArrowHint();
    EXPECT_FALSE(house(4).arrowHint());
    EXPECT_FALSE(arrow->parent());
}

TEST_F(MapLevel3Test, TheMarkerStandsAtTheHousesLeftAndComesFromWhereItWas) {
    playerWith({3, 2, 1});
    showMap();
    const MapFriendPtr& marker = house(4).myself();
    ASSERT_TRUE(marker);
    const ButtonPtr& button = house(4).level();
    // Taken as plain numbers because the size is needed again for house 2, after house 4 has given
    // up its marker.
    const float width = marker->width(), height = marker->height();
    EXPECT_FLOAT_EQ(marker->x(), button->x() + 30 - width);
    // The marker's foot ends half its own height above the button's bottom. With a button 100 high
    // at y 0 and a marker 60 high, y is 100 - 90 = 10 and the foot is at 70.
    EXPECT_FLOAT_EQ(marker->y(), button->y() + button->height() - 1.5f * height);
    EXPECT_FALSE(marker->touchable());
    EXPECT_EQ(house(4).getChildIndex(marker.get()), house(4).numChildren() - 1) << "on top";

    // The stage position is copied before the marker is hidden, while house 4 still has one to
    // ask.
    const platform::Point from = *house(4).myselfGlobalPos();
    house(4).hideCurrentLevel();
    house(2).showCurrentLevel(from);
    const MapFriendPtr& moving = house(2).myself();
    auto distanceFrom = [&] {
        // The marker's x and y are in house 2's coordinates, so they are turned into stage
        // coordinates to compare with the starting point.
        return platform::Point::distance(house(2).localToGlobal({moving->x(), moving->y()}), from);
    };
    EXPECT_NEAR(distanceFrom(), 0, 0.01);
    seconds(1);
    EXPECT_GT(distanceFrom(), 10);
    // Just over two seconds in total, by which time the marker has arrived and stands at house 2
    // by the same rule as at house 4.
    seconds(1.05);
    EXPECT_FLOAT_EQ(moving->x(), house(2).level()->x() + 30 - width);
}

TEST_F(MapLevel3Test, WithoutTheSocialNetworkNoFriendsStandAtTheHouse) {
    playerWith({3, 2, 1});
    showMap();
    // Goes through all the houses on the map, won or not, and names the level where a friend turns
    // up.
    for (const auto& [number, house] : map->mapLevels())
        EXPECT_TRUE(house->friends().empty()) << number;
}

}  // namespace
}  // namespace dromly::testing

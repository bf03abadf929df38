/*
 * Drives the map screen with made-up levels and stars and checks which zone, houses, rigs and
 * signs it shows. A test loads the levels and the player first and then shows the map, because the
 * map reads both when it is built; later changes reach it through updateMap() or through events.
 * House building follows a fixed order of events: prepare, play the collapse, build. The last
 * tests scroll the sheet past its edge to switch zones, a change spread over timed steps, so they
 * check the moments just before and after each step.
 */
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "core/events/ScreenEvent.h"
#include "platform/tween/Tweener.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/TutorialsModel.h"
#include "single/view/GameApp.h"
#include "single/view/components/map/Map3.h"

namespace dromly::testing {
namespace {

// The list starts at level 1, so starsUpTo(3) gives levels 1, 2 and 3 two stars each and leaves
// level 4 as the next to play.
std::vector<int32_t> starsUpTo(int32_t last, int32_t stars = 2) {
    return std::vector<int32_t>(static_cast<std::size_t>(last), stars);
}

class Map3Test : public MapFixture {
protected:
    // The house must stand in the zone now shown, since the result is a reference to it.
    MapLevel3& house(int32_t number) {
        MapLevel3Ptr found = map->getMapLevel(number);
        EXPECT_TRUE(found) << number;
        return *found;
    }
    // The alpha of the picture alone. The number is a separate label, so it can stay in view while
    // a rig stands in for the picture.
    float pictureAlpha(int32_t number) { return house(number).level()->support()->alpha(); }
    // False for a hidden rig and also for one that was never made, as when its clip is missing.
    bool rigShown(Map3::Rig rig) const { return map->rig(rig) && map->rig(rig)->visible(); }
    std::vector<int32_t> shownHouses() const {
        std::vector<int32_t> shown;
        // The houses are keyed by number in an ordered map, so the result is ascending and can be
        // compared with a plain list.
        for (const auto& [number, house] : map->mapLevels())
            if (house->visible())
                shown.push_back(number);
        return shown;
    }
    // The distance is far larger than a zone, so the sheet meets its edge wherever it stood. A
    // positive code pulls towards the higher zone, a negative one towards the lower.
    void edge(int32_t code) { sheet->scroll({0, code > 0 ? 1e6f : -1e6f}); }
    bool coverShown() { return Context::root().loadingShown(); }
    // Marks the level as just won for the first time; stars alone do not, so a replay or an older
    // win stays unmarked.
    void wonAtFirst(int32_t level) { Context::userModel().setJustWonLevel(level); }
    // Back on the map after the first win of level 4, with levels 1 to 3 won.
    void showFirstWinOfLevel4(std::vector<HousePlace> places = standardZone(30)) {
        loadLevels(places);
        playerWith({3, 2, 1, 2});
        // The mark is set before the map is shown, because a house decides its state while it is
        // being built. The recording also starts first, so that the completion lands in heard.
        wonAtFirst(4);
        record({MapEvent::BUILD_HOUSE_COMPLETE});
        showMap();
    }
    // A level number of 0 serves the events that name no house.
    void send(const std::string& type, int32_t levelNo = 0) {
        MapEvent event(type, {{"levelNo", levelNo}});
        dispatch(event);
    }
};

TEST_F(Map3Test, TheZoneShownFollowsThePlayersLevel) {
    struct Case {
        const char* what;
        int32_t won, currentLevel, zoneIndex, lowLimit, highLimit, currentHouse;
    };
    // A zone ends after 200 levels or at the last level loaded, here 250. Replaying 120 keeps the
    // marker on 120, but with 200 won and 200 replayed it moves on to 201 and so into the next
    // zone. With all 250 won there is no next level, so the marker rests on 250.
    for (const Case& c :
         {Case{"a new player", 0, 0, 0, 0, 200, 1}, Case{"three won", 3, 0, 0, 0, 200, 4},
          Case{"back on a won level", 150, 120, 0, 0, 200, 120},
          Case{"the zone's last level replayed, the next zone open", 200, 200, 1, 200, 250, 201},
          Case{"the zone's last level open", 199, 200, 0, 0, 200, 200},
          Case{"every level won", 250, 0, 1, 200, 250, 250}}) {
        loadLevels(standardZone(250));
        playerWith(starsUpTo(c.won));
        // A current level of 0 means none was chosen, and the stars decide: three won puts the
        // marker on house 4.
        Context::userModel().setCurrentLevel(c.currentLevel);
        showMap();
        EXPECT_EQ(map->levelsLimitIndex(), c.zoneIndex) << c.what;
        EXPECT_EQ(map->lowLimit(), c.lowLimit) << c.what;
        EXPECT_EQ(map->highLimit(), c.highLimit) << c.what;
        ASSERT_TRUE(map->currentLevel()) << c.what;
        EXPECT_EQ(map->currentLevel()->levelNo(), c.currentHouse) << c.what;
        EXPECT_TRUE(map->currentLevel()->myself()) << c.what;
        map->dispose();
    }
}

TEST_F(Map3Test, NoHouseStandsBeyondTheLastReleasedLevel) {
    loadLevels(standardZone(250));
    // Rows exist up to 250, but the batch releases 150, which cuts the first zone short and makes
    // it the last one.
    Context::registerConfig({{"LEVELS_BATCHING", {{"maxLevel", 150}, {"releaseDate", "in June"}}}});
    playerWith(starsUpTo(150));
    showMap();
    EXPECT_EQ(map->highLimit(), 150);
    EXPECT_TRUE(map->getMapLevel(150));
    EXPECT_FALSE(map->getMapLevel(151));
    EXPECT_EQ(map->currentLevel()->levelNo(), 150);
    EXPECT_TRUE(map->isMaxZone());
    ASSERT_TRUE(map->moreLevelsSign()->visible()) << "every released level is passed";
    // The date is the sign's third child. The cast gives null if the children are reordered, and
    // the assertion below then stops the test.
    auto* date = dynamic_cast<platform::TextField*>(map->moreLevelsSign()->getChildAt(2));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), "in June");
}

// A batch that names levels the rows do not hold yet: the map stands as if
// the batch ended at the last level held, with no house for the others.
TEST_F(Map3Test, ABatchReachingPastTheRowsEndsAtTheLastLevelHeld) {
    loadLevels(standardZone(30));
    Context::registerConfig({{"LEVELS_BATCHING", {{"maxLevel", 200}, {"releaseDate", "in June"}}}});
    playerWith(starsUpTo(30));
    showMap();
    // The limit is the smaller of the batch's 200 and the 30 rows held.
    EXPECT_EQ(map->highLimit(), 30);
    EXPECT_EQ(map->mapLevels().size(), 30u);
    EXPECT_FALSE(map->getMapLevel(31));
    ASSERT_TRUE(map->currentLevel());
    EXPECT_EQ(map->currentLevel()->levelNo(), 30);
    // House 30 carries the marker but has stars, so it counts as finished like the others.
    for (const auto& [number, house] : map->mapLevels())
        EXPECT_EQ(house->buildingMark(), MapLevel3::FINISHED) << number;
    EXPECT_TRUE(map->moreLevelsSign()->visible()) << "every level held is passed";
}

TEST_F(Map3Test, TheMoreLevelsSignWaitsUntilEveryReleasedLevelIsPassed) {
    loadLevels(standardZone(30));
    playerWith(starsUpTo(29));
    showMap();
    EXPECT_FALSE(map->moreLevelsSign()->visible());
    playerWith(starsUpTo(30));
    // No rebuild is forced here: the sign has to appear on a plain refresh as well.
    map->updateMap(false, true);
    EXPECT_TRUE(map->moreLevelsSign()->visible());
    // The map is 850 wide before scaling, so its middle is at 425.
    EXPECT_EQ(map->moreLevelsSign()->x(), 425) << "over the middle of the map";
    EXPECT_EQ(map->moreLevelsSign()->y(), 0) << "in the zone's top row";
}

TEST_F(Map3Test, TheFirstRunsGroundHasSeventyRows) {
    loadLevels(standardZone(12));
    playerWith({});
    SetupMap::FIRST_RUN_SESSION = true;
    showMap();
    // Twelve levels need five rows, as the second half shows; the first run lays 70 whatever the
    // number of levels.
    EXPECT_EQ(map->rowsNo(), 70);
    EXPECT_EQ(map->ground().size(), 70u);
    // The strips are drawn atlas by atlas; their bounds add up in that order.
    EXPECT_NEAR(map->getBounds(map.get()).height, (70 + Map3::FOOT_ROWS) * 150, 0.01);
    SetupMap::FIRST_RUN_SESSION = false;
    // Passing true builds the zone anew, and with the flag off the ground shrinks to the rows its
    // houses need.
    map->updateMap(true);
    EXPECT_EQ(map->rowsNo(), 5);
    EXPECT_EQ(map->ground().size(), 5u);
}

TEST_F(Map3Test, TheSheetScrollsOverTheGroundAlone) {
    loadLevels(standardZone(30));
    playerWith(starsUpTo(30));
    showMap();
    // Measured in the map's own coordinates, so the scale that fits it to the stage does not enter
    // and the width is the plain 850.
    const platform::Rectangle bounds = map->getBounds(map.get());
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.y, 0);
    EXPECT_NEAR(bounds.width, 850, 0.01);
    EXPECT_NEAR(bounds.height, (map->rowsNo() + Map3::FOOT_ROWS) * 150.f, 0.01) << "the rows and the foot";
    ASSERT_EQ(map->foot().size(), std::size_t(Map3::FOOT_ROWS));
    EXPECT_NEAR(map->foot().back()->getBounds(map.get()).bottom(), bounds.bottom(), 0.01);
    EXPECT_NEAR(map->foot().front()->getBounds(map.get()).top(), map->rowsNo() * 150.f, 0.01)
        << "the foot starts under the first row";
    // The sign is in view and still the bounds above begin at 0, so it does not add ground to
    // scroll over.
    EXPECT_TRUE(map->moreLevelsSign()->visible());
    EXPECT_NEAR(map->scaleX(), AlignUtil::STAGE_WIDTH / 850.f, 1e-4) << "the map fills the stage's width";
}

TEST_F(Map3Test, TheOpenRowIsTheRowOfTheFirstHouseWithoutStars) {
    loadLevels(standardZone(30));
    playerWith({3, 2, 1});
    showMap();
    // Houses 1 and 2 fill the first row and 3 to 5 the second. Level 4 is the first without stars,
    // so its whole row opens, house 5 included, and the rows above stay hidden.
    EXPECT_EQ(shownHouses(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(map->lastActiveLevel());
    EXPECT_EQ(map->lastActiveLevel()->levelNo(), 4);
    for (int32_t n : {1, 2, 3, 4, 5})
        EXPECT_TRUE(house(n).isActiveLevel()) << n;
    const float openRowTop = house(4).y();
    ASSERT_TRUE(map->barricade()->visible());
    EXPECT_EQ(map->barricade()->x(), 200);
    // One row of 150 above the open row, where the hidden houses begin.
    EXPECT_EQ(map->barricade()->y(), openRowTop - 150);
    EXPECT_EQ(map->barricade()->scaleX(), 1.3f);
    // The sheet's point is in scaled units, so the map's coordinates are multiplied by its scale
    // on both axes.
    EXPECT_EQ(sheet->boundingPoint(),
              platform::Point(house(4).x() * map->scaleX(), (openRowTop - 668) * map->scaleY()));

    playerWith(starsUpTo(30));
    map->updateMap();
    EXPECT_EQ(shownHouses().size(), 30u);
    // With no house left without stars, the last one counts as the active level.
    EXPECT_EQ(map->lastActiveLevel()->levelNo(), 30);
}

// Friends' pictures stand at a house's right side, where the next house is
// drawn: their stands lie over every house, where the house is, shown with it.
TEST_F(Map3Test, TheFriendsStandsLieOverTheHousesAndFollowThem) {
    struct Case {
        const char* what;
        std::vector<int32_t> stars;
        std::size_t shown;
    };
    for (const Case& c : {Case{"three won", {3, 2, 1}, 5}, Case{"everything won", starsUpTo(30), 30}}) {
        loadLevels(standardZone(30));
        playerWith(c.stars);
        showMap();
        ASSERT_TRUE(map->friendsLayer());
        // Children are drawn in the order of their index, so a higher index lies on top.
        EXPECT_GT(map->getChildIndex(map->friendsLayer().get()), map->getChildIndex(map->levelsLayer().get()))
            << c.what << ": drawn after the houses";
        std::size_t shown = 0;
        for (const auto& [number, house] : map->mapLevels()) {
            // The stand is a child of the shared layer and not of its house, so it does not
            // inherit the house's place or visibility; both have to be carried over and are
            // compared here.
            const platform::SpritePtr& stand = house->friendsStand();
            EXPECT_EQ(stand->parent(), map->friendsLayer().get()) << c.what << " " << number;
            EXPECT_EQ(platform::Point(stand->x(), stand->y()), platform::Point(house->x(), house->y()))
                << c.what << " " << number;
            EXPECT_EQ(stand->visible(), house->visible()) << c.what << " " << number;
            shown += stand->visible() ? 1 : 0;
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        map->dispose();
    }
}

TEST_F(Map3Test, AHalfPlayedOpenRowPointsToTheHousesLeft) {
    struct Case {
        const char* what;
        std::vector<int32_t> stars;
        std::vector<int32_t> arrows;
    };
    // Arrows appear once the open row's last house is won while others in the row are not. With
    // stars {3, 2, 0, 0, 1} house 5 is won and houses 3 and 4 get arrows; with {3, 2, 1} house 5
    // is still open, so there are none.
    for (const Case& c :
         {Case{"the row's last house won, one before it not", {3, 2, 1, 0, 2}, {4}},
          Case{"only the last house won", {3, 2, 0, 0, 1}, {3, 4}}, Case{"played in order", {3, 2, 1}, {}},
          Case{"everything won", starsUpTo(30), {}}}) {
        loadLevels(standardZone(30));
        playerWith(c.stars);
        showMap();
        std::vector<int32_t> arrows;
        for (const auto& [number, house] : map->mapLevels())
            if (house->arrowHint())
                arrows.push_back(number);
        EXPECT_EQ(arrows, c.arrows) << c.what;
        map->dispose();
    }
}

TEST_F(Map3Test, RigsStandInTheOpenRowByColumnInPlaceOfThePictures) {
    loadLevels(standardZone(30));
    // With two levels won the open row is 3, 4 and 5, and none of its houses has stars yet.
    playerWith({3, 2});
    showMap();
    const float barricadeY = map->barricade()->y();
    // Houses 3, 4 and 5 stand in columns 0, 2 and 4.
    for (Map3::Rig rig : {Map3::RIG1, Map3::RIG3, Map3::RIG5}) {
        ASSERT_TRUE(rigShown(rig)) << rig;
        EXPECT_TRUE(map->rig(rig)->isPlaying()) << rig;
        EXPECT_TRUE(map->rig(rig)->loop()) << rig;
    }
    for (Map3::Rig rig : {Map3::RIG2, Map3::RIG4, Map3::RIG_BOSS, Map3::RIG_BOSS2, Map3::RIG_COLLAPSE})
        EXPECT_FALSE(rigShown(rig)) << rig;
    EXPECT_EQ(map->rig(Map3::RIG1)->x(), 190);
    EXPECT_EQ(map->rig(Map3::RIG1)->y(), barricadeY - 25);
    EXPECT_EQ(map->rig(Map3::RIG3)->x(), 430);
    EXPECT_EQ(map->rig(Map3::RIG3)->y(), barricadeY - 30);
    EXPECT_EQ(map->rig(Map3::RIG5)->x(), 530);
    EXPECT_EQ(map->rig(Map3::RIG5)->timelineId(), "dy_rig5");
    EXPECT_EQ(map->rig(Map3::RIG3)->timelineId(), "dy_rig3");
    for (int32_t n : {3, 4, 5}) {
        // The rig takes over from the broken picture, which is made transparent so that the two
        // are not drawn over each other.
        EXPECT_EQ(pictureAlpha(n), 0) << n;
        EXPECT_EQ(house(n).level()->labelField()->alpha(), 1) << "the number stays";
    }
    EXPECT_EQ(pictureAlpha(1), 1);

    // Won without the building sequence: the house stays under construction
    // until the zone is built again.
    playerWith({3, 2, 1});
    map->updateMap();
    EXPECT_TRUE(rigShown(Map3::RIG1));
    map->updateMap(true);
    EXPECT_FALSE(rigShown(Map3::RIG1)) << "a won house of the open row has no rig";
    EXPECT_EQ(pictureAlpha(3), 1);
    EXPECT_TRUE(rigShown(Map3::RIG3));
}

TEST_F(Map3Test, BossHousesTakeTheBossRigOfTheirPicture) {
    std::vector<HousePlace> places = standardZone(30);
    // The places count from 0, so index 3 is level 4, the middle house of the open row.
    places[3].mode = "boss";
    loadLevels(places);
    playerWith({3, 2, 1});
    // Level 4 lies in the range that ends at 10, so the type of the second entry decides: "summer"
    // leads to the second boss picture and its rig, "winter" further down to the first.
    Map3::BOSSPLACEHOLDERS = {{{"level", 0}, {"type", "winter"}}, {{"level", 10}, {"type", "summer"}}};
    showMap();
    EXPECT_TRUE(rigShown(Map3::RIG_BOSS2));
    EXPECT_FALSE(rigShown(Map3::RIG_BOSS));
    EXPECT_FALSE(rigShown(Map3::RIG3)) << "no worker rig for the boss's column";
    EXPECT_EQ(map->rig(Map3::RIG_BOSS2)->x(), 500);
    Map3::BOSSPLACEHOLDERS = {{{"level", 0}, {"type", "winter"}}, {{"level", 10}, {"type", "winter"}}};
    // The table changed under a standing map; the rebuild makes the house look up its picture
    // again.
    map->updateMap(true);
    EXPECT_TRUE(rigShown(Map3::RIG_BOSS));
    EXPECT_FALSE(rigShown(Map3::RIG_BOSS2));
}

TEST_F(Map3Test, RigsStartOnFramesOfTheSeededPictureDraws) {
    loadLevels(standardZone(30));
    playerWith({3, 2});
    auto startFrames = [&] {
        // Seeding comes right before the map is made, so both passes take the same draws in the
        // same order and start the rigs on the same frames.
        RandomSource::seed(4242);
        map = std::make_shared<Map3>();
        sheet = std::make_shared<TouchSheet>(map, AlignUtil::stageRect(), 0);
        map->setMapSheet(sheet);
        map->updateMap(false, true);
        return std::vector<int>{map->rig(Map3::RIG1)->currentFrame(), map->rig(Map3::RIG3)->currentFrame(),
                                map->rig(Map3::RIG5)->currentFrame()};
    };
    const auto first = startFrames();
    EXPECT_EQ(startFrames(), first);
    for (int frame : first) {
        EXPECT_GE(frame, 0);
        EXPECT_LT(frame, map->rig(Map3::RIG1)->numFrames());
    }
}

TEST_F(Map3Test, ALevelRequestMovesTheMarkerAtOnce) {
    loadLevels(standardZone(250));
    playerWith({3, 2, 1});
    showMap();
    EXPECT_TRUE(house(4).myself());
    // The request is only dispatched as an event; the map picks the level number out of it and
    // moves the marker itself.
    OpenPanelEvent request(OpenPanelEvent::LEVEL_START_PANEL, {{"initObj", {{"levelNo", 2}}}});
    dispatch(request);
    EXPECT_EQ(Map3::currentLevelNo(), 2);
    EXPECT_FALSE(house(4).myself());
    ASSERT_TRUE(house(2).myself());
    EXPECT_FALSE(
        Context::tweener().isTweening(static_cast<const platform::DisplayObject*>(house(2).myself().get())))
        << "without movement";
    // Level 230 belongs to the second zone while the map shows the first, so no house may keep the
    // marker.
    OpenPanelEvent away(OpenPanelEvent::LEVEL_START_PANEL, {{"initObj", {{"levelNo", 230}}}});
    dispatch(away);
    EXPECT_FALSE(map->currentLevel());
    for (const auto& [number, house] : map->mapLevels())
        EXPECT_FALSE(house->myself()) << number;
}

TEST_F(Map3Test, AStartedLevelPausesTheMap) {
    loadLevels(standardZone(30));
    playerWith({3, 2});
    showMap();
    // Pausing hides the barricade and the rigs and also stops their clips, so that nothing
    // animates behind the running level.
    send(MapEvent::PAUSE_MAP);
    EXPECT_FALSE(map->barricade()->visible());
    EXPECT_FALSE(map->barricade()->barricade()->isPlaying());
    for (Map3::Rig rig : {Map3::RIG1, Map3::RIG3, Map3::RIG5}) {
        EXPECT_FALSE(rigShown(rig));
        EXPECT_FALSE(map->rig(rig)->isPlaying());
    }
    // A refresh is enough to bring back what the pause hid and to start the clips again.
    map->updateMap(false, true);
    EXPECT_TRUE(map->barricade()->visible());
    EXPECT_TRUE(map->barricade()->barricade()->isPlaying());
    EXPECT_TRUE(rigShown(Map3::RIG5));
}

// The tutorials' origin "map" stands at the foot of the ground rows, so a
// bubble measured from it finds house 1's row whatever the zone's height.
TEST_F(Map3Test, TheTutorialsOriginMapStandsAtTheFootOfTheMapsRows) {
    for (const int levels : {12, 30}) {
        SCOPED_TRACE(levels);
        loadLevels(standardZone(levels));
        playerWith({});
        showMap();
        std::shared_ptr<platform::DisplayObject> origin = Context::tutorialsModel().origin("map");
        ASSERT_NE(origin, nullptr);
        EXPECT_EQ(origin, map->tutorialOrigin());
        EXPECT_EQ(origin->parent(), map.get());
        // The bounds are taken relative to the origin, so a negative y means above it. The lower
        // limit allows one row's height and 40 more for a picture taller than its row.
        const platform::Rectangle house = map->getMapLevel(1)->getBounds(origin.get());
        EXPECT_LT(house.y, 0) << "house 1 stands on the lowest row, above the foot";
        EXPECT_GT(house.y, -MapRows::ROW_HEIGHT - 40);
    }
}

TEST_F(Map3Test, CreaturesOfTheRowsWaitForTheirAtlas) {
    std::vector<HousePlace> places = standardZone(30);
    // A comma-separated list: each id becomes a creature of its own, and the blank after the comma
    // does not spoil the second id.
    places[1].sliceAnim = "seal, bird";
    loadLevels(places);
    Context::levelsModel().loadAnimations({{{"id", "seal"}, {"type", "sealIdle"}, {"x", 40}, {"y", 60}}});
    playerWith({3});
    showMap();
    ASSERT_EQ(map->mapAnimations().size(), 2u);
    EXPECT_TRUE(map->mapAnimations()[0]->vo());
    // The unknown id still gets its entry, without data, and is reported in the log instead of
    // stopping the build.
    EXPECT_FALSE(map->mapAnimations()[1]->vo()) << "an id the catalogue lacks";
    EXPECT_TRUE(logged("unknownCreature,bird"));
    seconds(0.2);
    for (const auto& creature : map->mapAnimations()) {
        EXPECT_FALSE(creature->anim()) << "the creatures' atlas is not loaded";
        EXPECT_EQ(creature->parent(), map->levelsLayer().get());
    }
    // The switch takes effect at the next rebuild, which then makes no creatures at all.
    Map3::ENABLE_ANIMATIONS = false;
    map->updateMap(true);
    EXPECT_TRUE(map->mapAnimations().empty());
}

// House building -------------------------------------------------------------

TEST_F(Map3Test, AFirstWinRebuildsTheHouseStepByStep) {
    showFirstWinOfLevel4();
    // The undecided mark leaves room for the building sequence, which settles it later; until then
    // the house looks complete.
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::UNDECIDED);
    EXPECT_EQ(pictureAlpha(4), 1) << "a house built while just won is drawn finished";
    EXPECT_FALSE(rigShown(Map3::RIG3));

    send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, 4);
    const platform::GAFClipPtr& collapse = map->rig(Map3::RIG_COLLAPSE);
    ASSERT_TRUE(collapse);
    // Shown but held on its first frame: the collapse now covers the house's place and waits for
    // its own event to start.
    EXPECT_TRUE(collapse->visible());
    EXPECT_FALSE(collapse->isPlaying());
    EXPECT_EQ(collapse->currentFrame(), 0);
    EXPECT_EQ(collapse->x(), house(4).x() + 30);
    EXPECT_EQ(collapse->y(), house(4).y() - 20);
    EXPECT_EQ(pictureAlpha(4), 0);
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::UNDER_CONSTRUCTION);
    // The test keeps its own pointer, because the map lets go of the view at the end and its
    // release is checked after that.
    BuildingHousePtr view = map->buildingHouseView();
    ASSERT_TRUE(view);
    // The view is made and placed during the preparation and stays hidden until the build event,
    // so that it does not show through the collapse.
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(view->levelVO()->number(), 4);
    EXPECT_EQ(view->placeHolderIndex(), 1);
    const auto& layer = *map->levelsLayer();
    EXPECT_EQ(layer.getChildIndex(view.get()) + 1, layer.getChildIndex(&house(4))) << "just below the house";
    EXPECT_EQ(view->x(), house(4).x() + house(4).level()->x());
    EXPECT_EQ(view->y(), house(4).y() + house(4).level()->y());

    send(MapEvent::PLAY_RIG_COLLAPSE_EVENT);
    EXPECT_TRUE(collapse->isPlaying());
    // The second runs from the play event: 0.5 + 0.45 is 0.95 and the collapse still shows,
    // another 0.1 makes 1.05 and it is gone. The build event in between does not restart it.
    seconds(0.5);
    send(MapEvent::BUILD_HOUSE_EVENT, 4);
    EXPECT_TRUE(view->visible());
    EXPECT_TRUE(view->clip()->isPlaying());
    EXPECT_TRUE(Context::soundsManager().isPlaying("repairHouse"));
    seconds(0.45);
    EXPECT_TRUE(collapse->visible());
    seconds(0.1);
    EXPECT_FALSE(collapse->visible()) << "hidden a second after it began";

    // Runs until the completion is heard. The limit of 180 frames turns a repair that never ends
    // into a failed check instead of an endless loop.
    for (int frame = 0; frame < 180 && heard.empty(); ++frame)
        frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::FINISHED);
    EXPECT_EQ(pictureAlpha(4), 1);
    EXPECT_EQ(house(4).level()->upSkin(), Context::assetsManager().getTexture("level/levelPlaceholder001"));
    EXPECT_EQ(house(4).stars().size(), 2u);
    // The map forgets the view and takes it off the layer at once, but its release follows about
    // half a second later.
    EXPECT_FALSE(map->buildingHouseView());
    EXPECT_FALSE(view->parent());
    EXPECT_FALSE(view->disposed());
    seconds(0.55);
    EXPECT_TRUE(view->disposed());
}

TEST_F(Map3Test, OnlyAFirstWinBuilds) {
    struct Case {
        const char* what;
        std::vector<int32_t> stars;
        int32_t level;
    };
    // In none of these cases is a level marked as just won. Level 2 was won before, level 4 has no
    // stars, and 260 has no house in the zone shown.
    for (const Case& c : {Case{"a replay", {3, 2, 1}, 2}, Case{"a loss", {3, 2, 1}, 4},
                          Case{"a level of another zone", starsUpTo(30), 260}}) {
        loadLevels(standardZone(300));
        playerWith(c.stars);
        showMap();
        send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, c.level);
        EXPECT_FALSE(map->buildingHouseView()) << c.what;
        EXPECT_FALSE(map->bossEscapeView()) << c.what;
        EXPECT_FALSE(rigShown(Map3::RIG_COLLAPSE)) << c.what;
        // The later events are sent all the same: with nothing prepared they must pass without a
        // clip or a sound.
        send(MapEvent::PLAY_RIG_COLLAPSE_EVENT);
        send(MapEvent::BUILD_HOUSE_EVENT, c.level);
        EXPECT_FALSE(rigShown(Map3::RIG_COLLAPSE)) << c.what;
        EXPECT_FALSE(Context::soundsManager().isPlaying("repairHouse")) << c.what;
        map->dispose();
    }
}

TEST_F(Map3Test, ABossHouseIsFinishedAtOnceAndTheBossRunsOff) {
    std::vector<HousePlace> places = standardZone(30);
    places[3].mode = "boss";
    places[3].mapPos = 1;
    loadLevels(places);
    playerWith({3, 2, 1, 3});
    wonAtFirst(4);
    record({MapEvent::BUILD_HOUSE_COMPLETE});
    showMap();
    send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, 4);
    // The boss's house skips the construction state, so the finished picture is in place before
    // the boss begins to run.
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::FINISHED);
    EXPECT_EQ(pictureAlpha(4), 1);
    EXPECT_EQ(house(4).level()->upSkin(), Context::assetsManager().getTexture("level/levelPlaceholderBoss"));
    EXPECT_FALSE(map->buildingHouseView());
    BossEscapingViewPtr boss = map->bossEscapeView();
    ASSERT_TRUE(boss);
    // The boss is added to the map itself and not to the layer of the houses.
    EXPECT_EQ(boss->parent(), map.get());
    EXPECT_EQ(boss->x(), house(4).x());
    EXPECT_EQ(boss->y(), house(4).y());
    // The running clip is made when the build event arrives; the preparation only sets the boss in
    // place.
    EXPECT_FALSE(boss->runner());

    send(MapEvent::PLAY_RIG_COLLAPSE_EVENT);
    EXPECT_FALSE(rigShown(Map3::RIG_COLLAPSE));
    send(MapEvent::BUILD_HOUSE_EVENT, 4);
    ASSERT_TRUE(boss->runner());
    EXPECT_TRUE(boss->runner()->isPlaying());
    seconds(3.1);
    EXPECT_TRUE(boss->disposed());
    EXPECT_FALSE(boss->parent());
    EXPECT_TRUE(heard.empty()) << "a boss house sends no completion";
}

TEST_F(Map3Test, ANewPreparationForgetsAnUnfinishedOne) {
    loadLevels(standardZone(30));
    playerWith({3, 2, 1, 2, 1});
    wonAtFirst(5);
    showMap();
    // Only level 5 is just won, so house 4 was built as finished. Putting its mark back to
    // undecided lets the first preparation accept it.
    house(4).setBuildingMark(MapLevel3::UNDECIDED);
    send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, 4);
    BuildingHousePtr first = map->buildingHouseView();
    ASSERT_TRUE(first);
    send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, 5);
    ASSERT_TRUE(map->buildingHouseView());
    // The second preparation takes the place of the first, so the map holds one view at a time and
    // it belongs to level 5.
    EXPECT_NE(map->buildingHouseView(), first);
    EXPECT_EQ(map->buildingHouseView()->levelVO()->number(), 5);
}

// Without the map's clips the houses still show and still get built.
class MapWithoutItsClips : public Map3Test {
protected:
    // The constructor runs before SetUp(), so the flag is already off when the fixture is set up.
    MapWithoutItsClips() { loadMapBundle = false; }
};

TEST_F(MapWithoutItsClips, AHouseIsStillBuiltAndNeverLeftHalfBuilt) {
    showFirstWinOfLevel4();
    EXPECT_TRUE(logged("missingClip,dy_rig_collapse"));
    EXPECT_FALSE(map->rig(Map3::RIG5));
    // A picture is hidden only if something stands in for it; otherwise the house would vanish
    // from the map.
    EXPECT_EQ(pictureAlpha(5), 1) << "without its rig the broken house stays in view";
    EXPECT_FALSE(map->barricade()->barricade());
    EXPECT_TRUE(map->barricade()->visible());

    send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, 4);
    ASSERT_TRUE(map->buildingHouseView());
    // The view exists even without its clip, so the build event still finds a prepared house and
    // can finish it.
    EXPECT_FALSE(map->buildingHouseView()->clip());
    EXPECT_EQ(pictureAlpha(4), 1) << "no collapse to stand in for the picture";
    send(MapEvent::PLAY_RIG_COLLAPSE_EVENT);
    send(MapEvent::BUILD_HOUSE_EVENT, 4);
    // No frame has passed: the completion is sent while the build event is still being handled,
    // and the house ends in the same state as after a full repair.
    EXPECT_EQ(heard.size(), 1u) << "the repair is over at once";
    EXPECT_TRUE(logged("missingClip,level-broken-fix"));
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::FINISHED);
    EXPECT_EQ(pictureAlpha(4), 1);
    EXPECT_EQ(house(4).level()->upSkin(), Context::assetsManager().getTexture("level/levelPlaceholder001"));
    EXPECT_FALSE(map->buildingHouseView());
}

TEST_F(MapWithoutItsClips, ABossWithoutItsRunningClipLeavesAtOnce) {
    std::vector<HousePlace> places = standardZone(30);
    places[3].mode = "boss";
    loadLevels(places);
    playerWith({3, 2, 1, 3});
    wonAtFirst(4);
    showMap();
    send(MapEvent::BUILD_HOUSE_PREPARE_EVENT, 4);
    BossEscapingViewPtr boss = map->bossEscapeView();
    ASSERT_TRUE(boss);
    // With no clip to wait for, the boss is removed and released within this event, without the
    // three seconds of running.
    send(MapEvent::BUILD_HOUSE_EVENT, 4);
    EXPECT_TRUE(boss->disposed());
    EXPECT_FALSE(boss->parent());
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::FINISHED);
}

// Zone switch ----------------------------------------------------------------

class ZoneSwitch : public Map3Test {
protected:
    void SetUp() override {
        Map3Test::SetUp();
        // 450 levels make three zones: 1 to 200, 201 to 400 and 401 to 450.
        loadLevels(standardZone(450));
    }
};

TEST_F(ZoneSwitch, AtTheEdgeOfTheReachableZonesTheMapStays) {
    struct Case {
        const char* what;
        int32_t won;
        int32_t code;
        int32_t zone;
    };
    // The zone of the next level to play is the highest reachable one. With 50 won that is level
    // 51 in the first zone, so neither edge leads anywhere; with 250 won it is 251 in the second,
    // and the third stays closed.
    for (const Case& c :
         {Case{"the bottom of the first zone", 50, -1, 0}, Case{"the top of the next level's zone", 50, 1, 0},
          Case{"the top of the next level's zone, further up", 250, 1, 1}}) {
        playerWith(starsUpTo(c.won));
        showMap();
        // A copy of the pointers. Comparing it later shows that the same house objects still
        // stand, not just the same numbers.
        const std::map<int32_t, MapLevel3Ptr> houses = map->mapLevels();
        edge(c.code);
        EXPECT_FALSE(coverShown()) << c.what;
        EXPECT_TRUE(sheet->enabled()) << c.what;
        EXPECT_FALSE(map->contentBoundsAdjusting()) << c.what;
        seconds(2);
        EXPECT_EQ(map->levelsLimitIndex(), c.zone) << c.what;
        EXPECT_EQ(map->mapLevels(), houses) << c.what << ": nothing rebuilt";
        map->dispose();
    }
}

TEST_F(ZoneSwitch, GoingDownLandsOnTheTopOfTheLowerZoneBehindTheCover) {
    playerWith(starsUpTo(300));
    showMap();
    ASSERT_EQ(map->levelsLimitIndex(), 1);
    edge(-1);
    // The cover and the new limits come at once, while the houses change a second later; until
    // then the limits already describe the lower zone and the old houses are still there.
    EXPECT_TRUE(coverShown());
    EXPECT_FALSE(sheet->enabled());
    EXPECT_EQ(map->levelsLimitIndex(), 0);
    EXPECT_EQ(map->lowLimit(), 0);
    EXPECT_EQ(map->highLimit(), 200);
    // 0.99 and 0.02 step over the one-second mark of the rebuild. The total then grows to 1.49,
    // with the cover still up, and to 1.51, with the cover gone, half a second after the rebuild.
    seconds(0.99);
    EXPECT_TRUE(map->getMapLevel(300)) << "the old zone stays until the rebuild";
    // Scrolled the other way while the switch is under way; were it obeyed, the map would head
    // back up again.
    edge(1);
    seconds(0.02);
    EXPECT_FALSE(map->getMapLevel(300));
    EXPECT_TRUE(map->getMapLevel(1));
    EXPECT_EQ(map->levelsLimitIndex(), 0) << "an edge during the switch is ignored";
    // Coming from above, the player lands where the two zones meet, so the map stands at its upper
    // end.
    EXPECT_EQ(map->y(), 0) << "the top of the zone";
    EXPECT_TRUE(sheet->enabled());
    EXPECT_FALSE(map->contentBoundsAdjusting());
    EXPECT_TRUE(coverShown());
    seconds(0.48);
    EXPECT_TRUE(coverShown());
    seconds(0.02);
    EXPECT_FALSE(coverShown());
}

TEST_F(ZoneSwitch, GoingUpLandsOnTheBottomOfTheUpperZone) {
    playerWith(starsUpTo(300));
    // The next level, 301, lies in the second zone; choosing level 120 makes the map open on the
    // first, so there is a zone above to go to.
    Context::userModel().setCurrentLevel(120);
    showMap();
    ASSERT_EQ(map->levelsLimitIndex(), 0);
    edge(1);
    EXPECT_TRUE(coverShown());
    seconds(1.01);
    EXPECT_EQ(map->levelsLimitIndex(), 1);
    // House 200 stands in the upper zone too: its lower limit is 200, so the last house of the
    // zone below is repeated there as the first.
    EXPECT_TRUE(map->getMapLevel(200));
    EXPECT_TRUE(map->getMapLevel(301)) << "the zone of the next level to play";
    // The map's lower edge meets the viewport's, with one point of tolerance for the scaled
    // height.
    EXPECT_NEAR(map->y() + map->height(), sheet->viewport().bottom(), 1) << "the bottom of the zone";
    seconds(0.5);
    EXPECT_FALSE(coverShown());
}

TEST_F(ZoneSwitch, AMapReleasedDuringTheSwitchLeavesNoCover) {
    playerWith(starsUpTo(300));
    showMap();
    edge(-1);
    ASSERT_TRUE(coverShown());
    seconds(0.5);
    // Halfway to the rebuild. The cover belongs to the root and not to the map, so it has to go
    // away even though the map that raised it is gone.
    map->dispose();
    // The waits reach 1.1 seconds, past the rebuild's moment, and then 1.6, past the moment at
    // which the cover goes.
    seconds(0.6);
    EXPECT_TRUE(map->mapLevels().empty()) << "the rebuild lapsed with the map";
    seconds(0.5);
    EXPECT_FALSE(coverShown());
}

}  // namespace
}  // namespace dromly::testing

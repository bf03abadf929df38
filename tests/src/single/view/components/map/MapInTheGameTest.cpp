// The level map in the game as `main` starts it: the start-up chain against a
// scripted game server loads the packaged map art and the game data (the
// shipped tables and a catalogue of levels), feeds the player's record and
// registers the fonts; the map then stands in a sheet over the stage as the
// map screen holds it. A headless picture of it stays in the build tree
// (screenshots/level_map.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "MapFixture.h"
#include "core/managers/PopUpManager.h"
#include "platform/display/ConcreteTexture.h"
#include "platform/display/DrawBatch.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Texture.h"
#include "platform/render/GameWindow.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/EventsMap.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/view/panels/LocalesPanel.h"
#include "tests/src/single/controller/StartUpFixture.h"
#include "tests/support/PlainPanel.h"
#include "tests/support/TextFit.h"

namespace dromly::testing {
namespace {

class MapInTheGame : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        places = standardZone(30);
    }
    void TearDown() override {
        map.reset();
        sheet.reset();
        StartUpFixture::TearDown();
    }

    // The design-sized phone starts the game; the start-up runs to its end.
    // A player back for another session is past the first run's long map.
    // `tutorials`: the steps the reply lists as done.
    void startWith(const std::vector<int32_t>& stars, bool firstRun = true,
                   const platform::Value& tutorials = platform::Value::object()) {
        platform::Value list = platform::Value::array(), numbers = platform::Value::array();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            list.push_back(stars[i]);
            numbers.push_back(i + 1);
        }
        reply = startUpReply(
            {{"userData", {{"userId", "GUEST0001"}, {"levelNums", numbers}, {"levelStars", list}}},
             {"lives", {{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}}},
             {"firstRun", firstRun},
             {"tutorials", tutorials}});
        data = gameDataFile(shippedTables(places));
        startMobile(iosFacts(), 768, 1024);
        firstContext();
        finish();
        console.clear();
    }

    void showMap() { showMapInSheet(map, sheet); }

    // Keeps the type of every event of these types on the bus.
    void record(const std::vector<std::string>& types) {
        for (const std::string& type : types)
            Context::dispatcher()->addEventListener(
                type,
                platform::EventListener([this](platform::Event& event) { heard.push_back(event.type()); }));
    }

    Picture screenshot(const std::string& name) { return screenshotOf(app->framework().stagePtr(), name); }

    MapLevel3& house(int32_t number) { return *map->getMapLevel(number); }
    platform::Rectangle onStage(const platform::DisplayObject& object) { return object.getBounds(nullptr); }
    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<HousePlace> places;
    std::vector<std::string> heard;
    std::shared_ptr<Map3> map;
    TouchSheetPtr sheet;
};

TEST_F(MapInTheGame, ThreeWonLevelsAndTheOpenRowLookLikeAFinishedGame) {
    startWith({3, 2, 1});
    showMap();
    frames(30);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    EXPECT_TRUE(platform::TextField::getFont("Merge Pro Bold2"))
        << "the start-up registers the numbers' font";
    Picture picture = screenshot("level_map.png");
    ASSERT_EQ(picture.width(), 768);
    ASSERT_EQ(picture.height(), 1024);

    // The map fills the stage, the open row in view.
    EXPECT_NEAR(map->width(), 768, 1);
    for (int32_t n : {1, 2, 3, 4, 5}) {
        const platform::Rectangle box = onStage(*house(n).level());
        EXPECT_GE(box.top(), 0) << n;
        EXPECT_LE(box.bottom(), 1024) << n;
    }
    // Numbers: white letters in a dark outline on every house's plaque.
    for (int32_t n : {1, 2, 3, 4, 5}) {
        const platform::Rectangle label = onStage(*house(n).level()->labelField());
        const int white = picture.count(label, [](Rgb c) { return c.sum() > 3 * 240; });
        const int dark = picture.count(label, [](Rgb c) { return c.sum() < 3 * 70; });
        EXPECT_GT(white, 25) << n;
        EXPECT_GT(dark, 25) << n;
    }
    // Stars: gold on the won houses.
    for (int32_t n : {1, 2, 3}) {
        const platform::Rectangle star = onStage(*house(n).stars()[0]);
        EXPECT_GT(picture.count(star, [](Rgb c) { return c.r > 220 && c.g > 150 && c.b < 90; }), 60) << n;
    }
    // Finished houses are drawn; the open row's houses stand in their rigs.
    const platform::Rectangle finished = onStage(*house(3).level());
    EXPECT_GT(picture.count(finished, [](Rgb c) { return c.b > c.r + 60; }), 400) << "house 3's blue roof";
    for (Map3::Rig rig : {Map3::RIG3, Map3::RIG5}) {
        ASSERT_TRUE(map->rig(rig)->visible());
        const platform::Rectangle box = onStage(*map->rig(rig));
        EXPECT_GT(picture.count(box, [](Rgb c) { return c.r > 180 && c.g > 150 && c.b < 60; }), 30)
            << "a builder's yellow hat";
    }
    // The player's marker and the barricade's red and white barrier.
    const platform::Rectangle marker = onStage(*house(4).myself());
    EXPECT_GT(picture.count(marker, [](Rgb c) { return c.b > 150 && c.b > c.r + 40; }), 1500)
        << "the sky tile";
    EXPECT_GT(picture.count(marker, [](Rgb c) { return c.sum() < 3 * 60; }), 150) << "the penguin";
    ASSERT_TRUE(map->barricade()->visible());
    const platform::Rectangle barricade = onStage(*map->barricade());
    EXPECT_GT(picture.count(barricade, [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 80; }), 300);
    // The ground alone meets itself without a seam: across each row's edge
    // the snow between the side decorations keeps its colour.
    map->levelsLayer()->setVisible(false);
    map->moreLevelsSign()->setVisible(false);
    Picture ground = screenshot("level_map_ground.png");
    int edges = 0;
    for (const auto& slice : map->ground()) {
        const float edge = std::round(onStage(*slice).bottom());
        if (edge <= 2 || edge >= 1022)
            continue;
        ++edges;
        for (float x : {200.f, 384.f, 560.f}) {
            const Rgb above = ground.at(x, edge - 2), on = ground.at(x, edge), below = ground.at(x, edge + 2);
            EXPECT_LT(std::abs(on.sum() - (above.sum() + below.sum()) / 2), 24) << "row edge at " << edge;
        }
    }
    EXPECT_GE(edges, 5);
}

// The ground's two atlases, the clips' and the map pictures' (the numbers'
// glyphs among them): a handful of draw calls however many houses stand.
TEST_F(MapInTheGame, AWholeZoneDrawsInAHandfulOfBatches) {
    places = standardZone(200);
    std::vector<int32_t> stars(100, 3);
    startWith(stars);
    showMap();
    frames(2);
    const platform::DrawFrame frame = platform::Painter::drawFrame(stage());
    EXPECT_LE(frame.batches.size(), 10u);
    EXPECT_EQ(map->mapLevels().size(), 200u);
}

// The ground's strips lie edge to edge, their rows alternating between the
// slice atlases: drawn atlas by atlas, the ground takes one batch per atlas.
TEST_F(MapInTheGame, TheGroundDrawsInOneBatchPerAtlas) {
    startWith({3, 2, 1});
    showMap();
    frames(2);
    std::set<const platform::ConcreteTexture*> atlases;
    for (const auto& slice : map->ground())
        atlases.insert(slice->texture()->root().get());
    ASSERT_GE(atlases.size(), 2u) << "the rows come from both slice atlases";
    std::vector<platform::DrawBatch> batches;
    platform::Painter painter(batches);
    for (const auto& slice : map->ground())
        ASSERT_TRUE(slice->parent()) << "every strip is drawn";
    painter.drawObject(*map->ground().front()->parent());
    EXPECT_EQ(batches.size(), atlases.size());
}

TEST_F(MapInTheGame, ATappedHouseAsksForItsLevelStartPanel) {
    startWith({3, 2, 1});
    showMap();
    record({OpenPanelEvent::LEVEL_START_PANEL, OpenAlertEvent::NO_LIVES_ALERT});
    const platform::Rectangle box = onStage(*house(2).level());
    stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, box.x + box.width / 2,
                                     box.y + box.height / 2);
    stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, box.x + box.width / 2,
                                     box.y + box.height / 2);
    frames(2);
    EXPECT_EQ(heard, std::vector<std::string>{OpenPanelEvent::LEVEL_START_PANEL});
    EXPECT_TRUE(house(2).myself()) << "the marker moved to the house asked for";
    EXPECT_FALSE(house(4).myself());
}

// Back on the map after a first win of level 4: the house is prepared at
// once, the level end panel pops up, and only once it is closed does the rig
// collapse and, half a second later, the repair play.
TEST_F(MapInTheGame, AFirstWinRebuildsTheHouseAfterTheLevelEndPanelCloses) {
    startWith({3, 2, 1, 2});
    Context::userModel().setJustWonLevel(4);
    Context::eventsMap().setPanelClass(OpenPanelEvent::LEVEL_END_PANEL, EventsMap::shown<PlainPanel>());
    record({MapEvent::PLAY_RIG_COLLAPSE_EVENT, MapEvent::BUILD_HOUSE_EVENT, MapEvent::BUILD_HOUSE_COMPLETE});
    showMap();
    AutoPopController::registerGameEndData(
        {{"levelNo", 4}, {"score", 900}, {"stars", 2}, {"ending", "endSuccess"}});
    AutoPopController::showAutoPopElements();

    const platform::GAFClipPtr& collapse = map->rig(Map3::RIG_COLLAPSE);
    ASSERT_TRUE(map->buildingHouseView()) << "prepared at once";
    EXPECT_TRUE(collapse->visible());
    EXPECT_EQ(collapse->currentFrame(), 0);
    EXPECT_EQ(house(4).level()->support()->alpha(), 0);
    ASSERT_EQ(Context::popUpManager().panelsNo(), 1);
    frames(180);
    EXPECT_TRUE(heard.empty()) << "the house waits for the panel";
    EXPECT_FALSE(collapse->isPlaying());

    std::shared_ptr<Panel> panel = Context::popUpManager().panels().front();
    panel->close();
    int waited = 0;
    for (; waited < 240 && heard.empty(); ++waited)
        frames(1);
    ASSERT_EQ(heard, std::vector<std::string>{MapEvent::PLAY_RIG_COLLAPSE_EVENT});
    EXPECT_TRUE(collapse->isPlaying());
    for (waited = 0; waited < 60 && heard.size() < 2; ++waited)
        frames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(waited, 30, 2) << "the repair comes 500 ms after the collapse";
    EXPECT_TRUE(Context::soundsManager().isPlaying(Map3::REPAIR_SOUND)) << "from the packaged sounds";
    EXPECT_TRUE(map->buildingHouseView()->visible());
    for (waited = 0; waited < 240 && heard.size() < 3; ++waited)
        frames(1);
    ASSERT_EQ(heard.back(), MapEvent::BUILD_HOUSE_COMPLETE);
    EXPECT_EQ(house(4).buildingMark(), MapLevel3::FINISHED);
    EXPECT_EQ(house(4).level()->support()->alpha(), 1);
    EXPECT_EQ(house(4).stars().size(), 2u);
    frames(60);
    Picture picture = screenshot("level_map_rebuilt.png");
    const platform::Rectangle rebuilt = onStage(*house(4).level());
    EXPECT_GT(picture.count(rebuilt, [](Rgb c) { return c.b > c.r + 60; }), 400) << "drawn finished";
}

TEST_F(MapInTheGame, LevelOnesHouseIsBuiltBeforeItsLevelEndPanel) {
    // A player whose map step for level 2 is done: a newcomer's would drop
    // the end panel still queued.
    startWith({2}, true, {{"level2_1_advance", true}});
    Context::userModel().setJustWonLevel(1);
    Context::eventsMap().setPanelClass(OpenPanelEvent::LEVEL_END_PANEL, EventsMap::shown<PlainPanel>());
    record({MapEvent::BUILD_HOUSE_EVENT, MapEvent::BUILD_HOUSE_COMPLETE});
    showMap();
    AutoPopController::registerGameEndData(
        {{"levelNo", 1}, {"score", 500}, {"stars", 2}, {"ending", "endSuccess"}});
    AutoPopController::showAutoPopElements();
    for (int frame = 0; frame < 600 && heard.size() < 2; ++frame)
        frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{MapEvent::BUILD_HOUSE_EVENT, MapEvent::BUILD_HOUSE_COMPLETE}));
    EXPECT_EQ(house(1).buildingMark(), MapLevel3::FINISHED);
    EXPECT_EQ(Context::popUpManager().panelsNo(), 1) << "the level end panel comes after";
}

// The first zone as it ships, for a player who has passed every level of it:
// every house finished in its band's style on the winding path, and the sign
// announcing the next levels with their date.
TEST_F(MapInTheGame, TheShippedZoneStandsFinishedOnAWindingPathOnceEveryLevelIsPassed) {
    places.clear();
    startWith(std::vector<int32_t>(Map3::LEVELS_PER_SCREEN, 3), false);
    showMap();
    frames(30);
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
    const int32_t last = Context::levelsModel().maxBatchedLevel();
    ASSERT_GT(last, 60);
    ASSERT_EQ(map->mapLevels().size(), static_cast<std::size_t>(last));
    EXPECT_EQ(map->currentLevel(), map->getMapLevel(last));

    // Houses of a row stand side by side, one to three of them; rows never overlap.
    std::map<int32_t, std::vector<platform::Rectangle>> rows;
    for (const auto& [number, level] : map->mapLevels()) {
        EXPECT_EQ(level->buildingMark(), MapLevel3::FINISHED) << number;
        const std::string picture = level->isBoss()
                                        ? "level/" + Map3::getBossPlaceHolderNameByLevel(number)
                                        : MapLevel3::pictureName(Map3::getPlaceHolderIndexByLevel(number));
        EXPECT_EQ(level->level()->upSkin(), Context::assetsManager().getTexture(picture)) << number;
        rows[map->rowOf(number)].push_back(onStage(*level->level()));
    }
    EXPECT_EQ(map->getMapLevel(5)->level()->upSkin(), map->getMapLevel(1)->level()->upSkin());
    EXPECT_NE(map->getMapLevel(11)->level()->upSkin(), map->getMapLevel(10)->level()->upSkin())
        << "a new band, a new style of house";
    EXPECT_NE(map->getMapLevel(61)->level()->upSkin(), map->getMapLevel(60)->level()->upSkin());
    float rowBottom = 1e9f;
    for (const auto& [row, houses] : rows) {
        EXPECT_GE(houses.size(), 1u);
        EXPECT_LE(houses.size(), 3u) << "row " << row;
        for (std::size_t i = 0; i < houses.size(); ++i) {
            EXPECT_LT(houses[i].bottom(), rowBottom) << "row " << row << " lies above the row below";
            for (std::size_t j = i + 1; j < houses.size(); ++j)
                EXPECT_FALSE(houses[i].intersects(houses[j])) << "row " << row;
        }
        rowBottom = houses[0].top() + 1;
    }
    EXPECT_GT(map->rowsNo(), static_cast<int32_t>(rows.size())) << "empty rows between the bands";

    ASSERT_TRUE(map->moreLevelsSign()->visible()) << "every released level is passed";
    bool dated = false;
    for (int i = 0; i < map->moreLevelsSign()->numChildren(); ++i)
        if (auto* text = dynamic_cast<platform::TextField*>(map->moreLevelsSign()->getChildAt(i)))
            dated = dated || text->text() == Context::levelsModel().batchedLevelsReleaseDate();
    EXPECT_TRUE(dated) << "the sign gives the release date";
    EXPECT_EQ(Context::levelsModel().batchedLevelsReleaseDate(),
              Context::config()["LEVELS_BATCHING"]["releaseDate"].get<std::string>());

    Picture top = screenshot("level_map_first_zone_top.png");
    const platform::Rectangle sign = onStage(*map->moreLevelsSign());
    EXPECT_GT(top.count(sign, [](Rgb c) { return c.r > 120 && c.g < c.r; }), 200) << "the wooden sign";
    for (int32_t n = last - 2; n <= last; ++n) {
        const platform::Rectangle star = onStage(*house(n).stars()[2]);
        EXPECT_GT(top.count(star, [](Rgb c) { return c.r > 220 && c.g > 150 && c.b < 90; }), 60) << n;
    }
    sheet->moveToBottom();
    frames(2);
    Picture bottom = screenshot("level_map_first_zone_bottom.png");
    const platform::Rectangle first = onStage(*house(1).level());
    EXPECT_GE(first.top(), 0);
    EXPECT_LE(first.bottom(), 1024);
    EXPECT_GT(bottom.count(first, [](Rgb c) { return c.b > c.r + 60; }), 400) << "house 1's blue roof";
}

// The map's own texts in each offered language the player picks: the sign
// at the top of the zone and a house's tooltip read cleanly. The German and
// Greek maps stay as screenshots/level_map_<language>.png and
// level_map_sign_<language>.png.
TEST_F(MapInTheGame, TheMapsTextsReadCleanlyInEveryLanguage) {
    startWith(std::vector<int32_t>(30, 3));
    // A finger held on house after house would end up tapping one; the
    // start panel's dim it opens is not what this looks at.
    Context::eventsMap().setPanelClass(OpenPanelEvent::LEVEL_START_PANEL, EventsMap::NOT_BUILT);
    const std::vector<std::string> offered = LocalesPanel::SUPPORTED_LOCALES;
    ASSERT_EQ(offered.size(), 11u);
    for (const std::string& id : offered) {
        Context::userModel().setLocale(id);
        showMap();
        frames(2);
        ASSERT_TRUE(map->moreLevelsSign()->visible());
        std::vector<const platform::TextField*> texts;
        for (const auto& child : map->moreLevelsSign()->children())
            if (auto text = std::dynamic_pointer_cast<platform::TextField>(child);
                text && !text->text().empty())
                texts.push_back(text.get());
        ASSERT_FALSE(texts.empty()) << id;
        EXPECT_EQ(texts[0]->text(), Context::langManager().getLang("label_more_levels_soon")) << id;
        // A finger on house 28 shows its tooltip.
        const platform::Rectangle picture = onStage(*house(28).level());
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, picture.x + picture.width / 2,
                                         picture.y + picture.height / 2);
        frames(1);
        ASSERT_TRUE(house(28).levelToolTip()) << id;
        texts.push_back(house(28).levelToolTip()->txtLevelNo().get());
        EXPECT_NE(texts.back()->text().find("28"), std::string::npos) << id;
        for (const platform::TextField* text : texts)
            EXPECT_EQ(textFitProblem(*text, 16), "") << id;
        if (id == "de" || id == "el")
            screenshot("level_map_" + id + ".png");
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, picture.x + picture.width / 2,
                                         picture.y + picture.height / 2);
        frames(1);
        if (id == "de" || id == "el") {
            // Up to the sign at the top of the zone.
            map->setY(0);
            screenshot("level_map_sign_" + id + ".png");
        }
        sheet->removeFromParent(true);
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

}  // namespace
}  // namespace dromly::testing

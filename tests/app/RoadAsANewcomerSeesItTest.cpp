// What a newcomer meets on the road, pictured as the game started the way
// `main` starts a headless run draws it, each picture checked for what the
// player must see: the map with the current house whole and clear of the
// cog and the bars, the marker walking on after a won level, the board's
// edge hiding the cubes that drop in, jelly that keeps its cube's colour,
// the level start panel gone when the level shows, the level panels clear of
// the friends' strip on a tablet and the display statistics toggled. The
// pictures go to build/screenshots/road_seen_*.png.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Options.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Panel.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/StatsDisplay.h"
#include "single/Context.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/components/HighScores.h"
#include "single/view/components/LocaleItem.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapLevel3.h"
#include "single/view/game/Frame.h"
#include "single/view/game/Game.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using testing::Picture;
using testing::Rgb;

// Plays the game through taps and events, then judges both its objects and the pixels it drew.
// `RoadSeen` is the shared base: `startAs` writes a player's records, seeds the random source and
// starts the game, in that order, and waits for the map. The tests then move to the moment they
// want, take a picture, and use `share` to measure how much of a stage rectangle has a given kind
// of colour. Bounds come in stage units and pass through `inPicture` before any pixel is read.
// `MapSeen` and `TabletPanels` repeat one test over several players, windows or panels.
const std::filesystem::path FIXTURES = std::filesystem::path(DROMLY_TEST_DIR) / "fixtures";
constexpr uint64_t SEED = 37;
// Level 1 is a fixed board whose one red group of ten meets its goal.
const std::pair<int32_t, int32_t> FIRST_LEVEL_RED_GROUP{3, 3};
// The first level with jelly under its cubes.
constexpr int32_t JELLY_LEVEL = 5;

std::string sizeName(const Options::WindowSize& window) {
    // The "x" also suits the names of the test cases, where GoogleTest takes only letters, digits
    // and underscores: 450 by 800 gives "450x800".
    return std::to_string(window.width) + "x" + std::to_string(window.height);
}

class RoadSeen : public testing::GameRunFixture {
protected:
    void TearDown() override {
        GameRunFixture::TearDown();
        // The random source outlives the test, so it is seeded afresh; otherwise later tests in
        // the same process would go on with this fixed sequence.
        RandomSource::seedFromSystem();
    }
    void startAs(const std::string& player, Options::WindowSize window = Options().window) {
        // A failed assertion returns from this helper only, so callers wrap `startAs` in
        // `ASSERT_NO_FATAL_FAILURE` to stop as well.
        ASSERT_NO_FATAL_FAILURE(writePlayer(FIXTURES / player));
        // Seeding comes before the start, so that whatever the game draws from the source while
        // starting is the same in each run.
        RandomSource::seed(SEED);
        startGame(true, window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
    }

    // A stage rectangle as the pixels of a picture of the stage.
    static platform::Rectangle inPicture(const Picture& picture, const platform::Rectangle& onStage) {
        // The two axes scale apart, as a picture need not have the stage's size. With a picture
        // 384 pixels wide and a stage 768 wide, `sx` is 0.5 and x = 101 becomes round(50.5) = 51.
        // Position and size are rounded separately, so a right or bottom edge can be a pixel off.
        const float sx = float(picture.width()) / float(AlignUtil::STAGE_WIDTH);
        const float sy = float(picture.height()) / float(AlignUtil::STAGE_HEIGHT);
        return {std::round(onStage.x * sx), std::round(onStage.y * sy), std::round(onStage.width * sx),
                std::round(onStage.height * sy)};
    }
    static double share(const Picture& picture, const platform::Rectangle& onStage,
                        const std::function<bool(Rgb)>& test) {
        // The share is taken of the whole rectangle: 300 matching pixels in an area of 40 by 30
        // give 0.25. An area that rounds to nothing gives 0 and not a division by zero.
        const platform::Rectangle area = inPicture(picture, onStage);
        const int found = picture.count(area, test);
        return area.width * area.height > 0 ? double(found) / (area.width * area.height) : 0;
    }
    // The limits rise from red to blue, so the colour must be bright and slightly cold: (210, 220,
    // 230) is snow, an even grey of 220 is not, and pure white is.
    static bool snow(Rgb c) { return c.r > 200 && c.g > 215 && c.b > 225; }

    // The current house's picture on the stage.
    platform::Rectangle currentHouse() {
        const MapLevel3Ptr house = map().map()->getMapLevel(Context::userModel().currentLevel());
        // `ASSERT_TRUE` cannot be used in a method that returns a value. The failure is noted here
        // and an empty rectangle is returned, so the caller goes on without touching a null house.
        EXPECT_TRUE(house && house->level()) << "no current house";
        return house && house->level() ? house->level()->getBounds(nullptr) : platform::Rectangle{};
    }
    // The house whose picture carries the player's marker.
    int32_t markedHouse() {
        // Houses 1 to 20 are searched in order and the first one with a marker wins. 0 stands for
        // none, which no house number equals.
        for (int32_t number = 1; number <= 20; ++number) {
            const MapLevel3Ptr house = map().map()->getMapLevel(number);
            if (house && house->myself())
                return number;
        }
        return 0;
    }
    // Everything the map screen lays over its sheet: the bars, the button
    // column and the settings cog.
    std::vector<std::pair<std::string, platform::Rectangle>> overlays() {
        std::vector<std::pair<std::string, platform::Rectangle>> found;
        for (const auto& child : map().children()) {
            // The sheet is left out because the house lies on it and would always meet it. Hidden
            // children and those without an area cannot cover anything.
            if (child == map().mapTouchSheet() || !child->visible())
                continue;
            const platform::Rectangle box = child->getBounds(nullptr);
            // The class name from `typeid` serves only to tell in a failure message which child is
            // in the way.
            if (box.width > 0 && box.height > 0)
                found.emplace_back(typeid(*child).name(), box);
        }
        return found;
    }

    void press(uint32_t charCode) {
        // The event goes straight to the stage, and one frame is run after it. No key release
        // follows.
        platform::KeyboardEvent event(platform::KeyboardEvent::KEY_DOWN, charCode, true, true);
        game->stage().dispatchEvent(event);
        frames(1);
    }
    // The level in play, entered through its house and Play.
    void winLevelOne() {
        // The map must be showing when this is called. It leaves the game on the map with the end
        // panel open and given 2.5 seconds to settle, so callers can take the panel without
        // waiting again.
        ASSERT_NO_FATAL_FAILURE(playFromHouse(1));
        seconds(1);
        tapAt(cellPoint(FIRST_LEVEL_RED_GROUP));
        ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
        ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600)) << "the end panel";
        seconds(2.5);
    }
};

// --- The map ----------------------------------------------------------------------------

struct MapCase {
    // The name of a folder under `FIXTURES`, used also in the name of the test case.
    const char* player;
    // The house the player must stand at, one past the levels won: 2 for "won_one", 4 for
    // "won_three".
    int32_t current;
    Options::WindowSize window;
};

// `RoadSeen` is already a test fixture, so only the parameter interface is added; `TestWithParam`
// would bring in a second fixture base.
class MapSeen : public RoadSeen, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapSeen, TheCurrentHouseStandsWholeInViewClearOfTheCogAndTheBars) {
    const MapCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAs(c.player, c.window));
    // The records are checked before the picture, so a player loaded wrongly is not mistaken for a
    // map scrolled wrongly.
    ASSERT_EQ(Context::userModel().currentLevel(), c.current);
    const platform::Rectangle house = currentHouse();
    const float width = float(AlignUtil::STAGE_WIDTH), height = float(AlignUtil::STAGE_HEIGHT);
    EXPECT_GE(house.x, 0);
    EXPECT_GE(house.y, 0);
    EXPECT_LE(house.right(), width);
    EXPECT_LE(house.bottom(), height) << "the house stands whole on the stage";
    // The house's centre must lie in the middle half of the stage's height: between 320 and 960 on
    // a stage 1280 high.
    EXPECT_GT(house.y + house.height / 2, height / 4);
    EXPECT_LT(house.y + house.height / 2, height * 3 / 4) << "the house stands near the middle";
    // The test compares bounding boxes, so even an overlay's transparent corner counts as covering
    // the house.
    for (const auto& [what, box] : overlays())
        EXPECT_FALSE(box.intersects(house)) << what << " covers the house";

    const std::string name = "road_seen_map_" + std::to_string(c.current - 1) + "_won_" + sizeName(c.window);
    const Picture picture = screenshot(name + ".png");
    // More than half of the house's rectangle must be something other than snow. The rectangle
    // also takes in the ground around the roof, so the whole of it cannot be asked for.
    EXPECT_GT(1 - share(picture, house, snow), 0.5) << "the house is drawn, not snow; see " << name;
    // Above the house the player sees the road on, not a screen of snow.
    const platform::Rectangle above{0, 0, width, std::max(house.y, 1.f)};
    // At least a tenth of the strip must differ from snow. Its height is kept at 1 or more, so a
    // house at the very top still leaves a rectangle to measure.
    EXPECT_LT(share(picture, above, snow), 0.9) << "see " << name;
}

// Each player is shown on a narrow window and on a wider one, as the stage's shape decides how
// much of the road is in view. The names read like "won_one_450x800".
INSTANTIATE_TEST_SUITE_P(
    Road, MapSeen,
    ::testing::Values(MapCase{"won_one", 2, {450, 800}}, MapCase{"won_one", 2, {768, 1024}},
                      MapCase{"won_three", 4, {450, 800}}, MapCase{"won_three", 4, {768, 1024}}),
    [](const auto& info) { return std::string(info.param.player) + "_" + sizeName(info.param.window); });

TEST_F(RoadSeen, AfterAWonLevelContinueWalksTheMarkerToTheHouseARelaunchShows) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    // This player has already won levels 1 to 3, so level 1 is played again. The win leaves house
    // 4 as the next to play, and Continue must take the marker from 1 to 4, not to 2.
    ASSERT_NO_FATAL_FAILURE(winLevelOne());
    EXPECT_EQ(markedHouse(), 1) << "the marker waits on the house just won";
    tapOn(*shown<LevelEndPanel>()->continueButton());
    // The walk takes time; the marker's house is read only after three seconds.
    seconds(3);
    const int32_t walkedTo = markedHouse();
    EXPECT_EQ(walkedTo, 4) << "the next house to play";
    const platform::Rectangle house = currentHouse();
    const MapLevel3Ptr marked = map().map()->getMapLevel(walkedTo);
    ASSERT_TRUE(marked && marked->myself());
    const platform::Rectangle marker = marked->myself()->getBounds(nullptr);
    EXPECT_TRUE(marker.intersects(house)) << "the marker stands at the house";
    const Picture picture = screenshot("road_seen_marker_after_continue.png");
    // A sum under 180 means that red, green and blue average less than 60. More than 40 such
    // pixels within the marker's rectangle count as the penguin.
    EXPECT_GT(picture.count(inPicture(picture, marker), [](Rgb c) { return c.sum() < 3 * 60; }), 40)
        << "the penguin of the marker is drawn";
    EXPECT_GE(house.y, 0);
    EXPECT_LE(house.bottom(), float(AlignUtil::STAGE_HEIGHT)) << "the sheet followed the marker";

    // No player is written before this second start, so the game reads the records as the first
    // run left them. That is what makes the comparison with `walkedTo` meaningful.
    stopGame();
    startGame(true);
    ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    frames(60);
    EXPECT_EQ(markedHouse(), walkedTo) << "a relaunch with the same records shows the same house";
}

// --- The board ----------------------------------------------------------------------------

TEST_F(RoadSeen, CubesThatDropInComeFromUnderTheFramesTopEdgeNotFromTheSky) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    ASSERT_NO_FATAL_FAILURE(playFromHouse(1));
    seconds(1);
    const platform::Rectangle frame = gameScreen().getGame()->frame()->getBounds(nullptr);
    // The sky over the board, between the frame and what stands above it.
    const platform::Rectangle sky{frame.x, frame.y - 70, frame.width, 64};
    // This picture must come before the tap, since the later ones are compared with it pixel by
    // pixel.
    const Picture before = screenshot("road_seen_refill_before.png");
    tapAt(cellPoint(FIRST_LEVEL_RED_GROUP));
    // The largest change of the six pictures is kept, so one cube seen in a single picture is
    // enough to fail, however still the others are.
    double worst = 0;
    for (int shot = 0; shot < 6; ++shot) {
        frames(5);
        const Picture during = screenshot("road_seen_refill_" + std::to_string(shot) + ".png");
        const platform::Rectangle area = inPicture(during, sky);
        int changed = 0;
        // A pixel has changed when its three channels together differ by more than 60, an average
        // of 20 each. Smaller shifts are passed over.
        for (float y = area.y; y < area.bottom(); ++y)
            for (float x = area.x; x < area.right(); ++x)
                changed += std::abs(during.at(x, y).sum() - before.at(x, y).sum()) > 60 ? 1 : 0;
        worst = std::max(worst, double(changed) / (area.width * area.height));
    }
    // Up to 2 percent may change: fewer than 480 pixels in a strip of 400 by 60.
    EXPECT_LT(worst, 0.02) << "no cube shows over the frame's top edge";
}

TEST_F(RoadSeen, CubesUnderJellyKeepTheirOwnColour) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    fullLives();
    // Back on the level after its tutorial, which pictures stand over.
    tutorialsDoneUpTo(JELLY_LEVEL);
    // The level is opened directly and not through its house, as this player's current house is 4.
    // The tutorials are marked done first, because the level would otherwise begin with them.
    changeScreen(GameApp::GAME_SCREEN, {{"level", JELLY_LEVEL}, {"boosters", platform::Value::array()}});
    ASSERT_TRUE(until([] { return levelTakesTaps(); }, 1200)) << "the jelly level";
    seconds(0.5);
    const Picture picture = screenshot("road_seen_jelly.png");
    const platform::Point origin = GameConsts::GAME_FIELD_INIT_POINT;
    // A cell is 80 units wide on the board, and the board itself is scaled on the stage, so each
    // distance within it is multiplied by this.
    const float scale = gameScreen().getGame()->board()->scaleX();
    // The mean colour of the middle of each cube, bare and under jelly.
    std::map<int32_t, std::vector<std::array<double, 3>>> bare, jellied;
    for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
        for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
            const GameObjectPtr cube = GameFieldView::getObjectFromCell(column, row);
            // Only plain cubes are compared. Empty cells, bombs and objects whose colour lies
            // outside the range from red to purple would blur the reference colours.
            if (!cube || cube->asBomb() || cube->objectColor() < GameConsts::OBJECT_COLOR_RED ||
                cube->objectColor() > GameConsts::OBJECT_COLOR_PURPLE)
                continue;
            // The cell's corner plus half a cell: with column 2 and a scale of 0.5, the middle
            // lies (160 + 40) * 0.5 = 100 to the right of the origin.
            const platform::Point middle{origin.x + (float(column) * 80 + 40) * scale,
                                         origin.y + (float(row) * 80 + 40) * scale};
            // A square of 28 units around the middle is read. It leaves 26 units on each side,
            // which keeps the cube's edge and its neighbours out of the mean.
            const platform::Rectangle area =
                inPicture(picture, {middle.x - 14 * scale, middle.y - 14 * scale, 28 * scale, 28 * scale});
            std::array<double, 3> sum{0, 0, 0};
            int n = 0;
            // `n` grows with each pixel read, so the divisor is the true number of samples even
            // when the rectangle's edges are not what the size suggests.
            for (float y = area.y; y < area.bottom(); ++y)
                for (float x = area.x; x < area.right(); ++x, ++n) {
                    const Rgb c = picture.at(x, y);
                    sum = {sum[0] + c.r, sum[1] + c.g, sum[2] + c.b};
                }
            // With no pixel read the divisor is 1, and the sums stay 0.
            for (double& channel : sum)
                channel /= std::max(n, 1);
            (GameFieldView::getJellyFromCell(column, row) ? jellied : bare)[cube->objectColor()].push_back(
                sum);
        }
    }
    // Each sample is divided before it is added, so an empty list gives zeros without any
    // division.
    auto mean = [](const std::vector<std::array<double, 3>>& colours) {
        std::array<double, 3> m{0, 0, 0};
        for (const auto& c : colours)
            for (int i = 0; i < 3; ++i)
                m[i] += c[i] / double(colours.size());
        return m;
    };
    std::map<int32_t, std::array<double, 3>> reference;
    // The bare cubes alone set the reference, so the jelly's tint cannot shift what it is measured
    // against.
    for (const auto& [colour, colours] : bare)
        reference[colour] = mean(colours);
    int told = 0;
    for (const auto& [colour, colours] : jellied) {
        // A colour that occurs only under jelly has nothing to be compared with, and the test
        // stops here.
        ASSERT_TRUE(reference.count(colour)) << "a bare cube of colour " << colour;
        for (const auto& seen : colours) {
            int32_t nearest = 0;
            double best = std::numeric_limits<double>::max();
            for (const auto& [other, ref] : reference) {
                // The distance between two colours as points in space. Seen (200, 60, 60) lies
                // about 24 from a red of (220, 50, 50) and about 149 from a purple of (150, 60,
                // 200), so it reads as red.
                const double d = std::hypot(seen[0] - ref[0], seen[1] - ref[1], seen[2] - ref[2]);
                if (d < best) {
                    best = d;
                    nearest = other;
                }
            }
            EXPECT_EQ(nearest, colour) << "a cube under jelly reads as another colour: " << seen[0] << ","
                                       << seen[1] << "," << seen[2];
            ++told;
        }
    }
    // With a single reference colour each cube would match it whatever it looked like, so there
    // must be a real choice.
    EXPECT_GE(reference.size(), 3u) << "the level's colours";
    // This floor keeps the loop above from passing on a board with hardly any cube under jelly.
    EXPECT_GE(told, 6) << "cubes under jelly";
}

// The bonus phase sets off bombs all over the board at once: the scores that
// float up together stand one above the other, each legible.
TEST_F(RoadSeen, ScoresThatFloatUpTogetherDoNotCoverEachOther) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    ASSERT_NO_FATAL_FAILURE(playFromHouse(4));
    platform::Sprite& points = *Context::layersManager().getLayer(LayersManager::GAME_POINTS_LAYER);
    // The layer may already hold children. The new scores are the ones from this index on.
    const int before = points.numChildren();
    // The first two share one point and the third is 20 to the right and 10 lower, so these three
    // would overlap if drawn where they are asked for. The fourth is far from them.
    const std::vector<std::pair<int, platform::Point>> scores = {
        {120, {160, 240}}, {150, {160, 240}}, {90, {180, 250}}, {300, {400, 400}}};
    for (const auto& [score, at] : scores) {
        ScoreEvent update(ScoreEvent::SCORE_UPDATE,
                          {{"pos", {{"x", at.x}, {"y", at.y}}}, {"score", score}, {"color", 1}});
        Context::dispatcher()->dispatchEvent(update);
    }
    // No frame has run since the events, so each score must have been added while its event was
    // being dispatched.
    ASSERT_EQ(points.numChildren(), before + int(scores.size()));
    frames(10);
    std::vector<platform::Rectangle> words;
    for (int i = before; i < points.numChildren(); ++i)
        words.push_back(points.getChildPtrAt(i)->getBounds(nullptr));
    // Each pair is compared once: four scores make six pairs.
    for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b)
            EXPECT_FALSE(words[a].intersects(words[b])) << "score " << a << " covers score " << b;
    screenshot("road_seen_scores_together.png");
}

// The language list in one size: the size at which its longest name fits.
TEST_F(RoadSeen, TheLanguageNamesShareOneSizeAndEachFitsItsTile) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    OpenPanelEvent open(OpenPanelEvent::LOCALES_PANEL);
    Context::dispatcher()->dispatchEvent(open);
    auto panel = shown<LocalesPanel>();
    ASSERT_NE(panel, nullptr);
    seconds(1);
    screenshot("road_seen_languages.png");
    ASSERT_GE(panel->items().size(), 2u);
    // The first name's size is the measure for the rest, so a single name shrunk to fit its tile
    // fails the test.
    const float size = panel->items().front()->txtLocale()->layout().fontSize;
    EXPECT_GT(size, 12) << "legible";
    for (const auto& item : panel->items()) {
        const platform::TextField& label = *item->txtLocale();
        EXPECT_FLOAT_EQ(label.layout().fontSize, size) << label.text();
        // Half a unit is allowed for rounding in the measured width.
        EXPECT_LE(label.textBounds().width, label.boxWidth() + 0.5f) << label.text() << " fits its tile";
        // A wrapped name could meet the width while breaking in two, so the number of lines is
        // checked as well.
        EXPECT_EQ(label.layout().lines.size(), 1u) << label.text();
    }
}

// --- Screen changes and panels --------------------------------------------------------------

TEST_F(RoadSeen, TheFirstFrameOfTheLevelAfterPlayShowsNoPanelOverIt) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    tapAt(houseCentre(4));
    auto start = shown<LevelStartPanel>();
    ASSERT_NE(start, nullptr);
    seconds(0.8);
    // The place is noted while the panel is still open, as it is the region to look at once the
    // panel has gone.
    const platform::Rectangle panel = start->getBounds(nullptr);
    tapOn(*start->playButton());
    // The loading cover must be gone too; otherwise the picture would show the cover and not the
    // level.
    ASSERT_TRUE(until([] { return onScreen(GameApp::GAME_SCREEN) && !Context::root().loadingShown(); }, 900))
        << "the game screen shows";
    const Picture picture = screenshot("road_seen_after_play.png");
    auto* layer = Context::layersManager().getLayer(LayersManager::PANELS_LAYER);
    // The layer's children are searched as well as the picture, so a panel that is still there but
    // not visible is found too.
    for (const auto& child : layer->children())
        EXPECT_EQ(std::dynamic_pointer_cast<LevelStartPanel>(child), nullptr) << "the start panel is gone";
    // The start panel's blue-white support would fill its place.
    EXPECT_LT(share(picture, panel, [](Rgb c) { return c.b > 200 && c.r > 200 && c.g > 200; }), 0.5);
}

struct PanelCase {
    const char* name;
    // True plays level 1 to its end panel; false opens the start panel of house 4.
    bool end;
};

class TabletPanels : public RoadSeen, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(TabletPanels, TheLevelPanelStandsClearOfTheFriendsStrip) {
    const PanelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAs("won_three", {768, 1024}));
    // `panel` keeps the panel alive through the checks below, while `strip` is a plain pointer
    // obtained from it.
    std::shared_ptr<Panel> panel;
    HighScores* strip = nullptr;
    if (c.end) {
        ASSERT_NO_FATAL_FAILURE(winLevelOne());
        auto end = shown<LevelEndPanel>();
        panel = end;
        strip = end->highScores();
    } else {
        tapAt(houseCentre(4));
        auto start = shown<LevelStartPanel>();
        ASSERT_NE(start, nullptr);
        seconds(1);
        panel = start;
        strip = start->highScores();
    }
    ASSERT_TRUE(panel && panel->support() && strip && strip->getSupport());
    const platform::Rectangle support = panel->support()->getBounds(nullptr);
    const platform::Rectangle friends = strip->getSupport()->getBounds(nullptr);
    screenshot(std::string("road_seen_tablet_") + c.name + ".png");
    // One unit of overlap is allowed at the seam between the panel and the strip.
    EXPECT_LE(support.bottom(), friends.y + 1) << "the panel ends above the strip";
    EXPECT_GE(support.y, 0) << "the panel's top is on the stage";
    // The strip may reach up to 40 units below the stage, but no farther.
    EXPECT_LE(friends.bottom(), float(AlignUtil::STAGE_HEIGHT) + 40) << "the strip at the bottom";
}

INSTANTIATE_TEST_SUITE_P(Road, TabletPanels,
                         ::testing::Values(PanelCase{"start_panel", false}, PanelCase{"end_panel", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The statistics ------------------------------------------------------------------------

TEST_F(RoadSeen, CtrlShiftSShowsTheStatisticsWithTheirTextAndASecondPressTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(startAs("won_three"));
    // The same place is measured before, during and after, so this picture has to be taken while
    // the statistics are still hidden.
    const Picture without = screenshot("road_seen_stats_before.png");
    press(MapScreen::KEY_STATS);
    frames(40);
    // The test must stop here if nothing is shown, since the next line uses the statistics object.
    ASSERT_TRUE(Context::root().statsShown());
    const platform::Rectangle box = Context::root().stats()->getBounds(nullptr);
    const Picture with = screenshot("road_seen_stats_shown.png");
    // A translucent black over the snow.
    auto dark = [](Rgb c) { return c.sum() < 3 * 100; };
    EXPECT_GT(share(with, box, dark), 0.5) << "the dark box";
    // White text covers little of its box, so 3 percent of pixels averaging over 200 is enough to
    // tell it from an empty box.
    EXPECT_GT(share(with, box, [](Rgb c) { return c.sum() > 3 * 200; }), 0.03) << "its white text";
    EXPECT_NE(Context::root().stats()->text().find("FPS"), std::string::npos);

    // The same key must now hide what it showed, with the position of the box kept from before.
    press(MapScreen::KEY_STATS);
    frames(2);
    EXPECT_FALSE(Context::root().statsShown());
    const Picture again = screenshot("road_seen_stats_gone.png");
    EXPECT_LT(share(again, box, dark), 0.1) << "the box is gone";
    // The map itself is light at this place, so the darkness measured above came from the box.
    EXPECT_LT(share(without, box, dark), 0.1);
}

// --- A first launch offline -------------------------------------------------------------

// With no record on the device and no network there is nothing to play as:
// the game asks to try again. OK tries once, under the loading cover, and the
// same question comes back once, after the attempt has failed.
TEST_F(RoadSeen, OfflineWithoutARecordOkTriesAgainUnderTheCoverThenAsksOnce) {
    // `startAs` is not used: it would write a player's records, and this case depends on there
    // being none.
    startGame(true);
    // Recording starts before the first alert appears, so the count of 2 at the end is the first
    // question and the one after the retry.
    record({OpenAlertEvent::SERVER_ERROR_ALERT});
    ASSERT_TRUE(until([] { return shown<ServerErrorAlert>() != nullptr; }, 900))
        << ::testing::PrintToString(console);
    seconds(1);
    const auto first = shown<ServerErrorAlert>();
    ASSERT_NE(first->okButton(), nullptr);
    tapOn(*first->okButton());
    // `shown` gives one alert at most; counting the layer's children also finds a second one lying
    // beneath it.
    auto alerts = [] {
        int open = 0;
        for (const auto& child : Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children())
            open += std::dynamic_pointer_cast<ServerErrorAlert>(child) ? 1 : 0;
        return open;
    };
    int most = 0;
    bool covered = false;
    for (int frame = 0; frame < 240; ++frame) {
        most = std::max(most, alerts());
        // Only the first sighting of the cover is pictured. The 20 frames let it settle before its
        // colour is measured.
        if (Context::root().loadingShown() && !covered) {
            covered = true;
            frames(20);
            const Picture cover = screenshot("road_seen_offline_retry.png");
            const platform::Rectangle stage{0, 0, float(AlignUtil::STAGE_WIDTH),
                                            float(AlignUtil::STAGE_HEIGHT)};
            // A pixel counts when its blue is over 200 and its channels average over 190, and more
            // than 70 percent of the stage must be that light.
            EXPECT_GT(share(cover, stage, [](Rgb c) { return c.b > 200 && c.sum() > 3 * 190; }), 0.7)
                << "the loading cover shows the attempt";
            EXPECT_EQ(alerts(), 0) << "the old alert is gone under the cover";
        }
        frames(1);
    }
    EXPECT_TRUE(covered) << "the retry shows that it is trying";
    // Exactly 1 says two things: an alert was seen during these frames, and two never stood
    // together.
    EXPECT_EQ(most, 1) << "never two alerts at once";
    EXPECT_EQ(count(OpenAlertEvent::SERVER_ERROR_ALERT), 2) << "asked once more, after the attempt";
    ASSERT_NE(shown<ServerErrorAlert>(), nullptr);
    // `first` still holds the old alert, so its memory cannot be used again and a different
    // pointer does mean a new alert.
    EXPECT_NE(shown<ServerErrorAlert>(), first);
    screenshot("road_seen_offline_asked_again.png");
    EXPECT_FALSE(logged("no sound")) << ::testing::PrintToString(console);
}

}  // namespace
}  // namespace dromly

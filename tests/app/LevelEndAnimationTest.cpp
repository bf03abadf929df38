/*
 * Plays a one-level table in a headless game and checks what follows the end of a level: the
 * banner clip, its sound, the dim behind it, the events sent and the pixels drawn. Set-up feeds
 * the game and hooks listeners that append to `heard`, the shared record of event order. A test
 * then loads the bundle and sounds, ends level 1 through the game model and advances frames by
 * hand, since the clip moves only with them. Loading has to come before the ending: without the
 * bundle the model sends its end events at once and plays no clip.
 */
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/GameWindow.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/view/components/LoadingIndicator.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;
using ::testing::ElementsAre;

// The level end as the player sees it: the game started the way `main`
// starts a headless run, with the bundle and the sounds the build packages.
class LevelEndAnimationTest : public testing::GameRunFixture {
protected:
    // The order matters: the one-level table goes in after the start-up has fed the models, and
    // the listeners come last. One recorder serves all four event types, so `heard` keeps their
    // order across types, which the ElementsAre checks rely on.
    void SetUp() override {
        startGame();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        Context::levelsModel().loadLevels(Value::array({Value::array(
            {1, "score", {30, 60, 100}, {{"moves", 20}, {"score", 1000}}, Value::array({"1 2 3"})})}));
        fullLives();
        for (const std::string& type :
             {GameEvent::PAUSE_GAME, GameEvent::END_GAME, GameEvent::ADS, ScreenEvent::CHANGE_SCREEN})
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& e) { heard.push_back(e.type()); }));
    }
    // The points table is static and filled by the start-up, so it would outlive this test's game;
    // it is emptied once the base class has torn down.
    void TearDown() override {
        GameRunFixture::TearDown();
        GameModel::SCORING = nullptr;
    }

    // What the loading chain loads before the first level.
    void loadEndings() {
        // The sounds are read below the base path.
        AssetsManager::BASE_PATH = package.string();
        bool assets = false;
        bool sounds = false;
        Context::assetsManager().loadAssets({"/anim/LevelEndings.zip"}, [&] { assets = true; });
        Context::soundsManager().loadSoundsPackage("/sounds/sounds.zip", [&] { sounds = true; });
        // The loads report back through callbacks while frames advance. The limit of 600 frames
        // turns a load that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 600 && !(assets && sounds); ++i)
            frames(1);
        ASSERT_TRUE(assets && sounds) << "the packaged bundle and sounds load";
    }

    // Level 1 played to a score and ended.
    void endLevel1(const std::string& ending, int32_t score) {
        GameModel& model = Context::gameModel();
        model.startGame(1);
        model.setPlaying(true);
        model.setScore(score);
        // Cleared after the start and just before the end, so that `heard` holds only what endGame
        // sends at once and what later frames add.
        heard.clear();
        model.endGame(ending);
    }

    platform::Sprite& layer(int32_t number) { return *Context::layersManager().getLayer(number); }
    // The top layer's children besides the loading cover of the change to the map.
    int onTopButTheCover() {
        int count = 0;
        for (const auto& child : layer(LayersManager::TOP_LAYER).children())
            count += std::dynamic_pointer_cast<LoadingIndicator>(child) ? 0 : 1;
        return count;
    }
    // It is not enough that the background screen exists: it counts as a dim only while it hangs
    // on the panels layer.
    bool dimmed() {
        const auto& dim = Context::popUpManager().backgroundScreen();
        return dim && dim->parent() == &layer(LayersManager::PANELS_LAYER);
    }
};

TEST_F(LevelEndAnimationTest, AWinShowsTheCompleteBannerOnTopOverTheDimThenReturnsToTheMap) {
    loadEndings();
    endLevel1(GameModel::END_SUCCESS, 1000);

    auto clip = Context::gameModel().levelEndClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->timelineId(), GameModel::LEVEL_COMPLETE_CLIP);
    EXPECT_EQ(clip->parent(), &layer(LayersManager::TOP_LAYER));
    EXPECT_FALSE(clip->loop());
    EXPECT_TRUE(dimmed());
    EXPECT_TRUE(Context::soundsManager().isPlaying(GameModel::LEVEL_COMPLETE_SOUND));
    // The clip's corner lies 377.5 left of and 350 above the stage's centre, which centres an area
    // of 755 by 700.
    EXPECT_FLOAT_EQ(clip->x(), AlignUtil::STAGE_WIDTH / 2.0f - 755 / 2.0f);
    EXPECT_FLOAT_EQ(clip->y(), AlignUtil::STAGE_HEIGHT / 2.0f - 700 / 2.0f);
    EXPECT_THAT(heard, ElementsAre(GameEvent::PAUSE_GAME)) << "the end events wait for the clip";
    EXPECT_FALSE(Context::gameModel().started()) << "a new level may start at once";

    // Brackets the clip's end with two frames to spare on both sides: after numFrames - 2 it still
    // plays, and after four more, numFrames + 2 in total, it must be gone.
    frames(clip->numFrames() - 2);
    EXPECT_EQ(Context::gameModel().levelEndClip(), clip) << "still playing";
    frames(4);
    EXPECT_EQ(Context::gameModel().levelEndClip(), nullptr);
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_TRUE(clip->disposed());
    EXPECT_FALSE(dimmed());
    // The advert cue comes last, after the change of screen. It is heard here and after a loss,
    // but not when the level ends without a clip.
    EXPECT_THAT(heard, ElementsAre(GameEvent::PAUSE_GAME, GameEvent::END_GAME, ScreenEvent::CHANGE_SCREEN,
                                   GameEvent::ADS));
}

TEST_F(LevelEndAnimationTest, ALossShowsTheFailedBannerAndItsSound) {
    loadEndings();
    endLevel1(GameModel::END_MOVESOUT, 500);

    auto clip = Context::gameModel().levelEndClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->timelineId(), GameModel::LEVEL_FAILED_CLIP);
    EXPECT_TRUE(Context::soundsManager().isPlaying(GameModel::LEVEL_FAILED_SOUND));
    frames(clip->numFrames() + 2);
    EXPECT_THAT(heard, ElementsAre(GameEvent::PAUSE_GAME, GameEvent::END_GAME, ScreenEvent::CHANGE_SCREEN,
                                   GameEvent::ADS));
}

// The bundle is loaded here, so it is the exit ending itself that shows no clip. The 200 frames
// give a late advert cue time to turn up before the list is checked.
TEST_F(LevelEndAnimationTest, LeavingTheLevelShowsNothing) {
    loadEndings();
    endLevel1(GameModel::END_EXIT, 500);
    EXPECT_EQ(Context::gameModel().levelEndClip(), nullptr);
    EXPECT_EQ(onTopButTheCover(), 0);
    EXPECT_FALSE(dimmed());
    frames(200);
    EXPECT_THAT(heard, ElementsAre(GameEvent::PAUSE_GAME, GameEvent::END_GAME, ScreenEvent::CHANGE_SCREEN));
}

TEST_F(LevelEndAnimationTest, WithoutTheBundleTheLevelEndsAtOnceWithoutAnAdvertCue) {
    endLevel1(GameModel::END_SUCCESS, 1000);
    EXPECT_EQ(Context::gameModel().levelEndClip(), nullptr);
    EXPECT_FALSE(dimmed());
    // No frame has advanced since endGame, so these three events were sent within the call itself.
    EXPECT_THAT(heard, ElementsAre(GameEvent::PAUSE_GAME, GameEvent::END_GAME, ScreenEvent::CHANGE_SCREEN));
    frames(200);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(LevelEndAnimationTest, AnEndDuringTheAnimationFinishesItFirst) {
    // Back on the map the level end panel would hold a dim of its own.
    Context::eventsMap().setPanelClass(OpenPanelEvent::LEVEL_END_PANEL, EventsMap::NOT_BUILT);
    loadEndings();
    endLevel1(GameModel::END_MOVESOUT, 500);
    auto first = Context::gameModel().levelEndClip();
    frames(10);
    endLevel1(GameModel::END_SUCCESS, 700);

    EXPECT_TRUE(first->disposed());
    // endLevel1 cleared the first ending's pause from `heard`, so the pause here belongs to the
    // second endGame. The three events after it are those the first clip was holding back; the
    // second clip still holds its own.
    EXPECT_THAT(heard, ElementsAre(GameEvent::PAUSE_GAME, GameEvent::END_GAME, ScreenEvent::CHANGE_SCREEN,
                                   GameEvent::ADS))
        << "the first ending's events, then the second one's pause";
    ASSERT_NE(Context::gameModel().levelEndClip(), nullptr);
    // The count would be 2 if the first clip had stayed on the layer.
    EXPECT_EQ(onTopButTheCover(), 1);
    EXPECT_TRUE(dimmed());
    // Long enough for the second clip to end. A dim still held for the interrupted clip would show
    // here.
    frames(200);
    EXPECT_FALSE(dimmed()) << "each animation holds the dim once";
}

TEST_F(LevelEndAnimationTest, TheShippedPointsScoreTheBoardsWords) {
    GameModel& model = Context::gameModel();
    ASSERT_TRUE(GameModel::SCORING.is_object()) << "fed from the packaged game data";
    model.startGame(1);
    model.setPlaying(true);
    const int32_t match3 = GameModel::SCORING["match3"].get<int32_t>();
    ScoreEvent group(ScoreEvent::SCORE_COMMON_MATCH, {{"score", 3 * match3}});
    Context::dispatcher()->dispatchEvent(group);
    // The match event carries its own points, but the cube event carries 0, so the rise for the
    // cube must come from the points table.
    ScoreEvent cube(ScoreEvent::CUBE, {{"score", 0}});
    Context::dispatcher()->dispatchEvent(cube);
    EXPECT_EQ(model.score(), 3 * match3 + GameModel::SCORING["cube"].get<int32_t>());
}

// The banner cheers a win without a count of stars, which only the level end
// panel tells: a one-star win shows no row of three gold stars.
TEST_F(LevelEndAnimationTest, AOneStarWinsBannerShowsNoRowOfStars) {
    loadEndings();
    // 400 is 40 percent of the level's score of 1000, between the thresholds 30 and 60, hence one
    // star.
    endLevel1(GameModel::END_SUCCESS, 400);
    ASSERT_EQ(Context::gameModel().computeStars(GameModel::END_SUCCESS), 1);
    frames(60);
    const testing::Picture picture = screenshot("level_complete_one_star.png");
    const float sx = float(picture.width()) / float(AlignUtil::STAGE_WIDTH);
    const float sy = float(picture.height()) / float(AlignUtil::STAGE_HEIGHT);
    // Where a row of stars would stand at both sides above the ribbon, the
    // confetti of many colours; a gold star has none of them.
    for (float side : {-155.f, 155.f}) {
        // A square of 100 stage units, scaled to picture pixels. For the left side it spans 205 to
        // 105 left of the centre, and from 70 above it to 30 below.
        const platform::Rectangle place{(float(AlignUtil::STAGE_WIDTH) / 2 + side - 50) * sx,
                                        (float(AlignUtil::STAGE_HEIGHT) / 2 - 20 - 50) * sy, 100 * sx,
                                        100 * sy};
        // The margins keep gold out of all three counts: in (255, 200, 40) red leads green by only
        // 55, and neither green nor blue leads red.
        const int red =
            picture.count(place, [](testing::Rgb c) { return c.r > c.g + 100 && c.r > c.b + 60; });
        const int green =
            picture.count(place, [](testing::Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; });
        // The floor on the sum leaves out dark blues, which are not confetti.
        const int blue =
            picture.count(place, [](testing::Rgb c) { return c.sum() > 300 && c.b > c.r + 60 && c.b > c.g; });
        EXPECT_GT(red, 3) << side;
        EXPECT_GT(green, 3) << side;
        EXPECT_GT(blue, 3) << side;
    }
    // The ribbon is there all the same.
    const platform::Rectangle ribbon{(float(AlignUtil::STAGE_WIDTH) / 2 - 200) * sx,
                                     (float(AlignUtil::STAGE_HEIGHT) / 2 + 170) * sy, 400 * sx, 30 * sy};
    // More than a third of the strip must be green; at one pixel per stage unit that is over 4000
    // of 12000.
    EXPECT_GT(picture.count(ribbon, [](testing::Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }),
              int(ribbon.width * ribbon.height / 3));
}

// The picture a player sees a second into a level's end.
struct PictureCase {
    // Serves as the screenshot's file name and as the test's name suffix, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    std::string ending;
    bool bannerGreen;  // else red
    bool middleGold;   // the cup; else the grey stars
};

class LevelEndPicture : public LevelEndAnimationTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LevelEndPicture, ShowsTheBannerAndItsStarsInTheMiddleOfTheScreen) {
    const PictureCase& c = GetParam();
    loadEndings();
    // Both cases reach the full score of 1000, so the ending alone decides which banner shows.
    endLevel1(c.ending, 1000);
    frames(60);

    const std::string file = std::string(c.name) + ".png";
    const std::string path = platform::AppStorage::DIRECTORY + "/" + file;
    std::string error;
    ASSERT_TRUE(platform::GameWindow::screenshot(game->app().framework().stagePtr(), path, error)) << error;
    // With the variable set, the picture is also copied to that folder, which must already exist:
    // copy_file creates none and throws on failure.
    if (const char* keep = std::getenv("DROMLY_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which the
    // lambda's p[0] to p[2] and its 4 bytes a pixel depend on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // A point of the stage, relative to its centre, as a pixel of the picture.
    auto pixel = [&](double dx, double dy) {
        const int x =
            static_cast<int>((AlignUtil::STAGE_WIDTH / 2.0 + dx) * rgba->w / AlignUtil::STAGE_WIDTH);
        const int y =
            static_cast<int>((AlignUtil::STAGE_HEIGHT / 2.0 + dy) * rgba->h / AlignUtil::STAGE_HEIGHT);
        // Rows are stepped by pitch, not by width times 4, as SDL may pad them.
        const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The banner below its text, and above it the cup or the middle star.
    const auto [r, g, b] = pixel(-180, 185);
    // The banner's expected colour must lead both others by more than 40: a green of (70, 180, 60)
    // passes as 180 against 110 and 100.
    const int main = c.bannerGreen ? g : r;
    const int other = c.bannerGreen ? r : g;
    EXPECT_GT(main, other + 40) << r << "," << g << "," << b;
    EXPECT_GT(main, b + 40) << r << "," << g << "," << b;
    const auto [sr, sg, sb] = c.middleGold ? pixel(22, -114) : pixel(0, -70);
    if (c.middleGold) {
        EXPECT_GT(sr, 200) << sr << "," << sg << "," << sb;
        EXPECT_GT(sg, 120) << sr << "," << sg << "," << sb;
        EXPECT_LT(sb, 120) << sr << "," << sg << "," << sb;
    } else {
        // Grey means the channels lie close together: (120, 130, 140) has a spread of 20. The sum
        // of 390 also clears the floor below, which rules out a nearly black, merely dimmed spot.
        EXPECT_LT(std::max({sr, sg, sb}) - std::min({sr, sg, sb}), 60)
            << "grey: " << sr << "," << sg << "," << sb;
        EXPECT_GT(sr + sg + sb, 150) << sr << "," << sg << "," << sb;
    }
    // The colour checks are EXPECTs, which do not return early, so the surface is freed even when
    // one fails.
    SDL_FreeSurface(rgba);
}

INSTANTIATE_TEST_SUITE_P(LevelEnd, LevelEndPicture,
                         ::testing::Values(PictureCase{"levelComplete", "endSuccess", true, true},
                                           PictureCase{"levelFailed", "endMovesOut", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dromly

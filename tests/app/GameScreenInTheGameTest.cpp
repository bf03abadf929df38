// A level entered on the game screen of the game started the way `main`
// starts a headless run: the level start with its goal alert and booster
// flights, the bars around the board, the controls after a win and a whole
// level played by taps to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "RunSupport.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/HintManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/events/GameEvent.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/LevelGoalAlert.h"
#include "single/view/bars/GoalsBar.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/bars/LongBar.h"
#include "single/view/bars/MovesLeftBar.h"
#include "single/view/bars/StarsBar.h"
#include "single/view/bars/TimeLeftBar.h"
#include "single/view/components/PrelevelGoals.h"
#include "single/view/game/Background.h"
#include "single/view/game/Board.h"
#include "single/view/game/Game.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/StagePicture.h"

namespace dromly {
namespace {

using platform::Value;

const std::string STARTED_TRIGGER = TutorialEvent::TRIGGER_TUTORIAL + ":gameStarted";

class GameScreenInTheGameTest : public testing::GameRunFixture {
protected:
    static constexpr uint64_t LEVEL_SEED = 7;
    void SetUp() override {
        // The boards and refills these tests play on must not depend on
        // what the tests before them drew: a greedy player can lose level 3
        // on an unlucky deal.
        RandomSource::seed(LEVEL_SEED);
        startGame(false, window());
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        // These tests play a level.
        withoutTryAgainAlert();
        Context::popUpManager().closeAllPanels();
        frames(90);
        fullLives();
        platform::EventDispatcher& bus = *Context::dispatcher();
        for (const std::string& type :
             {GameEvent::START_GAME, std::string(MapEvent::PAUSE_MAP), GameEvent::GAME_STARTED,
              TutorialEvent::TRIGGER_TUTORIAL, OpenAlertEvent::LEVEL_GOAL_ALERT,
              std::string("activateHelper"), GameEvent::END_GAME, GameEvent::GAME_WIN})
            bus.addEventListener(type, this, &GameScreenInTheGameTest::hear);
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }
    // The window the runtime reports: a phone held upright unless a test
    // asks for another.
    virtual Options::WindowSize window() const { return Options().window; }
    void hear(platform::Event& event) {
        auto* tutorial = dynamic_cast<TutorialEvent*>(&event);
        heard.push_back(tutorial ? event.type() + ":" + tutorial->trigger().value_or("") : event.type());
    }

    // Changes to the game screen as the level start panel does and waits
    // for the screen to be built.
    void enter(int32_t level, const Value& boosters = Value::array()) {
        const int started = count(GameEvent::GAME_STARTED);
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", boosters}});
        for (int i = 0; i < 600 && count(GameEvent::GAME_STARTED) == started; ++i)
            frames(1);
        ASSERT_EQ(count(GameEvent::GAME_STARTED), started + 1);
    }
    // A picture of the stage as the game draws it now, also kept under
    // build/screenshots for a look.
    std::filesystem::path shot(const std::string& name) {
        screenshot(name);
        return BUILD / "screenshots" / name;
    }
    // A stage point as a pixel of a picture of the stage.
    static std::pair<int, int> pixelOf(const StagePicture& picture, const platform::Point& stagePoint) {
        return {int(stagePoint.x * float(picture.width()) / float(AlignUtil::STAGE_WIDTH)),
                int(stagePoint.y * float(picture.height()) / float(AlignUtil::STAGE_HEIGHT))};
    }
    void untilReleased(int limit = 600) {
        until([] { return !GameController::isPaused(); }, limit);
    }
    void untilAlertGone() {
        until([] { return Context::popUpManager().panelsNo() == 0; }, 200);
    }
    std::shared_ptr<LevelGoalAlert> goalAlert() {
        for (const auto& child : Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children())
            if (auto alert = std::dynamic_pointer_cast<LevelGoalAlert>(child))
                return alert;
        return nullptr;
    }
    // The cell of the biggest group a tap would take, else of a bomb; none
    // on a board that offers nothing.
    static std::optional<std::pair<int32_t, int32_t>> bestTap() {
        std::optional<std::pair<int32_t, int32_t>> best, bomb;
        std::size_t bestSize = 0;
        searchBoard([&](const GameObjectPtr& object, const auto& group) {
            if (HintManager::isHintGroup(group) && group.size() > bestSize) {
                bestSize = group.size();
                best = std::make_pair(object->getCellX(), object->getCellY());
            } else if (object->asBomb() && !bomb) {
                bomb = std::make_pair(object->getCellX(), object->getCellY());
            }
            return true;
        });
        return best ? best : bomb;
    }
};

// A tablet's 3:4 window gives the game a short stage, on which the penguins
// stand smaller and closer to the bottom-left corner.
class GameScreenOnATabletTest : public GameScreenInTheGameTest {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// The goals that open every level stand in the middle of the stage, and the level's
// number above the menu stays clear of the first place on the podium.
TEST_F(GameScreenOnATabletTest, TheGoalAlertIsCentredAndTheLevelNumberClearsThePodium) {
    ASSERT_LT(AlignUtil::STAGE_HEIGHT, 1100) << "a short stage";
    for (int32_t level : {1, 3}) {
        SCOPED_TRACE(level);
        ASSERT_NO_FATAL_FAILURE(enter(level));
        std::shared_ptr<LevelGoalAlert> alert;
        for (int i = 0; i < 600 && !((alert = goalAlert()) && alert->prelevelGoals() && !alert->isClosed());
             ++i)
            frames(1);
        ASSERT_TRUE(alert && alert->prelevelGoals());
        seconds(1);  // slid in, its decoration on the way
        ASSERT_FALSE(alert->isClosed());
        const platform::Rectangle goals = alert->prelevelGoals()->getBounds(&game->stage());
        EXPECT_NEAR(goals.x + goals.width / 2, float(AlignUtil::STAGE_WIDTH) / 2, 1) << "the goals";
        untilReleased();
        untilAlertGone();
        CharacterManager* podium = GameController::getCharacterManager();
        ASSERT_NE(podium, nullptr);
        const ClipPortPtr& first = podium->placeholders().front();
        ASSERT_TRUE(first && first->display());
        const platform::DisplayObject& firstPlace =
            first->display()->visible() || podium->characters().empty()
                ? static_cast<const platform::DisplayObject&>(*first->display())
                : static_cast<const platform::DisplayObject&>(*podium->characters().front()->displayObject());
        const platform::TextField& number = *gameScreen().txtLevel();
        const platform::Rectangle text = number.textBounds();
        const float textRight = number.localToGlobal({text.right(), 0}).x;
        EXPECT_LT(textRight + 8, firstPlace.getBounds(&game->stage()).x) << number.text();
        shot("tablet_level" + std::to_string(level) + ".png");
        Context::gameModel().endGame(GameModel::END_EXIT);
        for (int i = 0; i < 1200 && Context::screensManager().currentScreenName() == GameApp::GAME_SCREEN;
             ++i)
            frames(1);
        Context::popUpManager().closeAllPanels();
    }
}

TEST_F(GameScreenInTheGameTest, ALevelStartsHeldShowsItsGoalsAndThenLetsThePlayerTap) {
    ASSERT_NO_FATAL_FAILURE(enter(5));
    const std::vector<std::string> order(heard.begin(), heard.begin() + 3);
    EXPECT_EQ(order, (std::vector<std::string>{GameEvent::START_GAME, MapEvent::PAUSE_MAP,
                                               GameEvent::GAME_STARTED}));
    EXPECT_TRUE(GameController::isPaused());
    EXPECT_GT(PhysicsManager::forcePauseCount(), 0);
    for (int i = 0; i < 300 && !goalAlert(); ++i)
        frames(1);
    auto alert = goalAlert();
    ASSERT_TRUE(alert) << "the goal alert opens after the screen is ready";
    EXPECT_TRUE(gameScreen().getGame()->visible()) << "the board shows with the alert";
    EXPECT_TRUE(GameController::isPaused());
    seconds(1.9);
    EXPECT_EQ(count(STARTED_TRIGGER), 0);
    EXPECT_TRUE(GameController::isPaused());
    seconds(0.2);
    EXPECT_EQ(count(STARTED_TRIGGER), 1) << "the alert left by itself";
    untilReleased(30);
    EXPECT_FALSE(GameController::isPaused()) << "a tenth of a second later the board is released";
    EXPECT_EQ(PhysicsManager::forcePauseCount(), 0);
    untilAlertGone();
    EXPECT_EQ(count(STARTED_TRIGGER), 1);
    EXPECT_FALSE(logged("panel not available: levelGoalAlert"));
}

TEST_F(GameScreenInTheGameTest, TheMovesBoosterFliesToTheMovesBarAndAddsItsMovesOnLanding) {
    HelpersModel& helpers = Context::helpersModel();
    helpers.loadUserHelpers(Value::array({{{"name", "movesBonus"}, {"amount", 3}}}));
    ASSERT_NO_FATAL_FAILURE(enter(5, Value::array({"movesBonus"})));
    const int32_t moves = Context::gameModel().movesLeft();
    for (int i = 0; i < 600 && count(STARTED_TRIGGER) == 0; ++i)
        frames(1);
    seconds(1);
    EXPECT_TRUE(GameController::isPaused()) << "the booster is still flying";
    EXPECT_EQ(Context::gameModel().movesLeft(), moves);
    seconds(1.3);
    EXPECT_EQ(count("activateHelper"), 1) << "landed";
    const int32_t extra = helpers.getHelper("movesBonus")->params().value("extraMoves", 0);
    EXPECT_GT(extra, 0);
    EXPECT_EQ(Context::gameModel().movesLeft(), moves + extra);
    EXPECT_TRUE(GameController::isPaused()) << "a second after the landing";
    seconds(1.1);
    EXPECT_FALSE(GameController::isPaused());
    EXPECT_EQ(gameScreen().movesLeftBar()->txtMovesLeft()->text(), std::to_string(moves + extra));
}

TEST_F(GameScreenInTheGameTest, TheTimeBoosterFliesToTheClockAndAddsItsSecondsOnLanding) {
    HelpersModel& helpers = Context::helpersModel();
    helpers.loadUserHelpers(Value::array({{{"name", "timeBonus"}, {"amount", 3}}}));
    // A player who has been told about the clock: the level starts at once.
    Context::tutorialsModel().loadCompletedTutorials({{"level72_1_time", true}});
    ASSERT_NO_FATAL_FAILURE(enter(72, Value::array({"timeBonus"})));
    for (int i = 0; i < 600 && count(STARTED_TRIGGER) == 0; ++i)
        frames(1);
    seconds(1);
    EXPECT_EQ(count("activateHelper"), 0) << "the booster is still flying";
    const int32_t before = Context::gameModel().timeLeft();
    seconds(1.3);
    EXPECT_EQ(count("activateHelper"), 1) << "landed";
    EXPECT_EQ(helpers.getAmount("timeBonus"), 2);
    const int32_t extra = helpers.getHelper("timeBonus")->params().value("extraTime", 0);
    EXPECT_GT(extra, 0);
    // The clock may have ticked once or twice meanwhile.
    const int32_t left = Context::gameModel().timeLeft();
    EXPECT_LE(left, before + extra);
    EXPECT_GE(left, before + extra - 2);
    EXPECT_EQ(gameScreen().timeLeftBar()->txtTimeLeft()->text(), TimeLeftBar::formatTime(left));
    EXPECT_FALSE(logged("missing"));
}

TEST_F(GameScreenInTheGameTest, BoostersPlacedOnTheBoardFlyNowhereAndArePlacedRightAfterTheAlert) {
    ASSERT_NO_FATAL_FAILURE(enter(5, Value::array({"stripes", "colorBomb"})));
    // The start panel offers only what the player owns or can pay for: each
    // is taken from the stock as it lands.
    for (const char* chosen : {"stripes", "colorBomb"})
        Context::helpersModel().awardHelper(chosen, 1, false);
    for (int i = 0; i < 600 && count(STARTED_TRIGGER) == 0; ++i)
        frames(1);
    EXPECT_EQ(BoosterManager::selectedBoosters, (std::vector<std::string>{"stripes", "colorBomb"}));
    untilReleased(12);
    EXPECT_FALSE(GameController::isPaused()) << "no flight to wait for";
}

TEST_F(GameScreenInTheGameTest, TheBarsShowTheLevelAndAResizeLeavesThemWhereANewLevelPutsThem) {
    ASSERT_NO_FATAL_FAILURE(enter(3));
    untilReleased();
    untilAlertGone();
    GameScreen& view = gameScreen();
    ASSERT_TRUE(view.goalsBar);
    EXPECT_EQ(view.goalsBar->goalsCount(), Context::gameModel().tasks().size());
    EXPECT_EQ(view.movesLeftBar()->txtMovesLeft()->text(), std::to_string(Context::gameModel().movesLeft()));
    EXPECT_EQ(view.txtLevel()->text(), "Level 3");
    EXPECT_NE(view.background()->image(), nullptr);
    EXPECT_EQ(view.background()->image()->texture(),
              Context::assetsManager().getTexture(Background::getBackgroundForLevel(3)));
    EXPECT_LT(view.goalsBar->goalIconPosition(0).y, 0) << "the goals stand above the board";
    EXPECT_FALSE(logged("missing")) << "every picture of the screen is there";

    // Where every bar stands on the stage, the strip on its goals page.
    struct Places {
        platform::Point strip, goals, moves, stars, boosters;
    };
    auto places = [&] {
        auto at = [](const platform::DisplayObject* bar) { return bar->localToGlobal({0, 0}); };
        return Places{at(view.getLongBar().get()), at(view.goalsBar.get()), at(view.movesLeftBar()),
                      at(view.starsBar()), at(view.helpersBar())};
    };
    auto expectSame = [](const Places& seen, const Places& fresh) {
        for (const auto& [name, a, b] : {std::tuple{"strip", seen.strip, fresh.strip},
                                         {"goals", seen.goals, fresh.goals},
                                         {"moves", seen.moves, fresh.moves},
                                         {"stars", seen.stars, fresh.stars},
                                         {"boosters", seen.boosters, fresh.boosters}}) {
            EXPECT_NEAR(a.x, b.x, 0.5) << name;
            EXPECT_NEAR(a.y, b.y, 0.5) << name;
        }
    };
    // A wider window in the middle of the level. The Android shell only
    // hides the root on a resize; the bus hears "resize" as on iOS or after
    // a lost GPU context.
    const int32_t width = AlignUtil::STAGE_WIDTH, height = AlignUtil::STAGE_HEIGHT;
    game->nativeStage().setStageSize(600, 800);
    platform::Event resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    frames(150);
    ASSERT_NE(AlignUtil::STAGE_WIDTH * height, AlignUtil::STAGE_HEIGHT * width)
        << "the stage took the new shape";
    const Places resized = places();
    EXPECT_NEAR(resized.goals.x + view.goalsBar->width() / 2, float(AlignUtil::STAGE_WIDTH) / 2, 0.5)
        << "the goals in the middle of the first page";
    StagePicture picture(shot("level3_resized.png"));
    ASSERT_TRUE(picture.ok()) << picture.error();
    // The level left and played again at this size.
    Context::gameModel().endGame(GameModel::END_EXIT);
    for (int i = 0; i < 1200 && Context::screensManager().currentScreenName() == GameApp::GAME_SCREEN; ++i)
        frames(1);
    Context::popUpManager().closeAllPanels();
    ASSERT_NO_FATAL_FAILURE(enter(3));
    untilReleased();
    untilAlertGone();
    expectSame(resized, places());
}

// On a stage wider than the design the strip's first page widens with it:
// the dial keeps its distance from the right edge, its needle drawn there,
// and the goals stay in the middle.
TEST_F(GameScreenInTheGameTest, OnAWideStageTheDialStaysAtTheRightEdgeOfTheStrip) {
    // A returning player, past level 3's tutorial.
    tutorialsDoneUpTo(3);
    ASSERT_NO_FATAL_FAILURE(enter(3));
    untilReleased();
    untilAlertGone();
    StarsBar& bar = *gameScreen().starsBar();
    ASSERT_NE(bar.dial(), nullptr);
    auto gapToTheRight = [&] {
        return float(AlignUtil::STAGE_WIDTH) - bar.getBounds(&game->stage()).right();
    };
    const float designed = gapToTheRight();
    EXPECT_GE(designed, 0) << "the score beside the dial stands inside the stage";
    const int32_t width = AlignUtil::STAGE_WIDTH;
    game->nativeStage().setStageSize(600, 800);
    platform::Event resize(ScreenEvent::RESIZE);
    Context::dispatcher()->dispatchEvent(resize);
    frames(150);
    ASSERT_GT(AlignUtil::STAGE_WIDTH, width + 100) << "a wide stage";
    EXPECT_NEAR(gapToTheRight(), designed, 0.5);
    EXPECT_NEAR(gameScreen().goalsBar->getBounds(&game->stage()).x + gameScreen().goalsBar->width() / 2,
                float(AlignUtil::STAGE_WIDTH) / 2, 0.5);
    StagePicture picture(shot("level3_wide.png"));
    ASSERT_TRUE(picture.ok()) << picture.error();
    // No score yet: the needle points down the scale's lower end.
    const platform::Point needle =
        bar.dial()->localToGlobal({StarsBar::DIAL_PIVOT.x, StarsBar::DIAL_PIVOT.y / 2});
    EXPECT_GT(needle.x, float(AlignUtil::STAGE_WIDTH) * 0.75f);
    const auto [nx, ny] = pixelOf(picture, needle);
    const auto c = picture.rgb(nx, ny);
    EXPECT_TRUE(c[0] > 140 && c[0] > c[1] + 70 && c[0] > c[2] + 70)
        << "the needle at " << nx << "," << ny << ": " << StagePicture::text(c);
}

// The hand turns about the dial's middle from the lower end of its scale at
// no score to the first star's mark at the first threshold, the second's at
// the second and the top at the third: on the picture the game draws.
TEST_F(GameScreenInTheGameTest, TheDialsHandPointsAtEachStarAsItIsWon) {
    // A returning player, past level 3's tutorial.
    tutorialsDoneUpTo(3);
    ASSERT_NO_FATAL_FAILURE(enter(3));
    untilReleased();
    untilAlertGone();
    StarsBar& bar = *gameScreen().starsBar();
    ASSERT_NE(bar.dial(), nullptr);
    const LevelsModel& levels = Context::levelsModel();
    // Clockwise from straight up, in degrees, as the stage shows it.
    auto heading = [](const platform::Point& from, const platform::Point& to) {
        return std::atan2(double(to.x - from.x), double(from.y - to.y)) * 180 / M_PI;
    };
    auto reddish = [](const std::array<int, 3>& c) {
        return c[0] > 140 && c[0] > c[1] + 70 && c[0] > c[2] + 70;
    };
    struct Reading {
        int32_t stars;
        double degrees;
    };
    for (const Reading& reading : {Reading{0, 120}, {1, 102}, {2, 66}, {3, 1.2}}) {
        SCOPED_TRACE(reading.stars);
        Context::gameModel().setScore(reading.stars ? levels.getLevelThreshold(reading.stars, 3) : 0);
        ScoreEvent update(ScoreEvent::SCORE_UPDATE);
        Context::dispatcher()->dispatchEvent(update);
        seconds(0.5);
        EXPECT_NEAR(bar.dialRotation(), reading.degrees, 0.01);
        EXPECT_EQ(bar.currentStars(), reading.stars);
        StagePicture picture(shot("dial_" + std::to_string(reading.stars) + ".png"));
        ASSERT_TRUE(picture.ok()) << picture.error();
        const platform::Point pivot = bar.dial()->localToGlobal(StarsBar::DIAL_PIVOT);
        // Half way out along the needle, and as far the other way.
        const platform::Point needle =
            bar.dial()->localToGlobal({StarsBar::DIAL_PIVOT.x, StarsBar::DIAL_PIVOT.y / 2});
        const platform::Point opposite{2 * pivot.x - needle.x, 2 * pivot.y - needle.y};
        const auto [nx, ny] = pixelOf(picture, needle);
        const auto [ox, oy] = pixelOf(picture, opposite);
        EXPECT_TRUE(reddish(picture.rgb(nx, ny)))
            << "the needle at " << nx << "," << ny << ": " << StagePicture::text(picture.rgb(nx, ny));
        EXPECT_FALSE(reddish(picture.rgb(ox, oy))) << "the face behind the knob";
        EXPECT_NEAR(heading(pivot, needle), reading.degrees, 1);
        if (reading.stars == 0)
            continue;
        platform::Image* star = bar.brightStar(reading.stars);
        ASSERT_NE(star, nullptr);
        EXPECT_TRUE(star->visible());
        const platform::Point middle = bar.localToGlobal({star->x(), star->y()});
        EXPECT_NEAR(heading(pivot, middle), reading.degrees, 6) << "the star the hand has reached";
    }
}

TEST_F(GameScreenInTheGameTest, AWinSwitchesTheControlsOffUntilTheLevelEnds) {
    ASSERT_NO_FATAL_FAILURE(enter(3));
    untilReleased();
    GameEvent win(GameEvent::GAME_WIN);
    Context::dispatcher()->dispatchEvent(win);
    EXPECT_FALSE(gameScreen().controlsEnabled());
    seconds(5);
    EXPECT_FALSE(gameScreen().controlsEnabled());
    GameEvent end(GameEvent::END_GAME);
    Context::dispatcher()->dispatchEvent(end);
    EXPECT_TRUE(gameScreen().controlsEnabled());
    seconds(16);
    EXPECT_TRUE(gameScreen().controlsEnabled()) << "the late call leaves them on";
}

// Taps the largest group the board offers, as a player would, until the
// level's goals are met, after the bomb its tutorial points at.
TEST_F(GameScreenInTheGameTest, TappedGroupsPlayLevelThreeToItsGoals) {
    ASSERT_NO_FATAL_FAILURE(enter(3));
    untilReleased();
    untilAlertGone();
    // A newcomer meets the level's bomb first and taps it as the tutorial asks.
    ASSERT_TRUE(until([] { return Context::tutorialsModel().isTutorial(); }, 120));
    ASSERT_TRUE(playThroughTutorials());
    const int32_t startMoves = Context::gameModel().movesLeft();
    for (int move = 0; move < 60 && Context::gameModel().started(); ++move) {
        for (int i = 0; i < 600 && !GameController::isBoardStable() && Context::gameModel().started(); ++i)
            frames(1);
        if (!Context::gameModel().started() || Context::gameModel().goalsComplete())
            break;
        const auto cell = bestTap();
        ASSERT_TRUE(cell) << "a group to tap";
        tapAt(cellPoint(cell->first, cell->second));
        frames(10);
    }
    for (int i = 0; i < 3000 && Context::gameModel().started(); ++i)
        frames(1);
    EXPECT_LT(Context::gameModel().movesLeft(), startMoves);
    EXPECT_TRUE(Context::gameModel().goalsComplete()) << "its goals met";
    EXPECT_EQ(count(GameEvent::GAME_WIN), 1) << "the level is won";
    EXPECT_FALSE(gameScreen().controlsEnabled()) << "the controls wait for the level's end";
    const auto& goals = Context::gameModel().tasks();
    for (std::size_t i = 0; i < goals.size(); ++i)
        EXPECT_EQ(gameScreen().goalsBar->checkMark(i)->visible(), goals[i]->achieved() <= 0) << i;
}

}  // namespace
}  // namespace dromly

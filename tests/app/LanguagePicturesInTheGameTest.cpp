// The views of a level in every offered language, in the game as `main`
// starts a headless run: the game screen of the first zone's levels with each
// kind of goal and its tooltip, the alerts over a level, the settings menu
// and the level end panels. Every text the player sees reads in the language
// picked, none is left over from another, each fits its field; each view is
// pictured as lang_<view>_<language>.png in the folder DROMLY_KEEP_SCREENSHOTS
// names, when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/TextureLoader.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ExitGameAlert.h"
#include "single/view/alerts/LevelGoalAlert.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/alerts/PausedGameAlert.h"
#include "single/view/bars/GoalsBar.h"
#include "single/view/components/HighScores.h"
#include "single/view/panels/EndGoalItem.h"
#include "single/view/panels/EndGoals.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/LocalesPanel.h"
#include "single/view/panels/SettingsPanel2.h"
#include "single/view/screens/GameScreen.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TextFit.h"

namespace dromly {
namespace {

using platform::Value;

const std::string PACKAGE = std::string(DROMLY_BINARY_DIR) + "/data";
constexpr uint64_t LEVEL_SEED = 11;
// A text the auto-scale shrank below this share of its size no longer reads.
constexpr float LEGIBLE_SHARE = 0.7f;
// The levels these tests enter all lie below this one.
constexpr int32_t LAST_LEVEL_READ = 100;

Value sourceTable(const std::string& name) {
    std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

const std::vector<std::string>& languages() {
    return LocalesPanel::SUPPORTED_LOCALES;
}

class LanguagePicturesInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // The boards these tests play on must not depend on the tests before.
        RandomSource::seed(LEVEL_SEED);
        // Online without a server: the friends' strip offers the connection.
        startGame();
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        withoutTryAgainAlert();
        Context::popUpManager().closeAllPanels();
        frames(90);
        ASSERT_NO_FATAL_FAILURE(loadPackagedFonts());
        // A returning player: no tutorial step stands over the views read.
        tutorialsDoneUpTo(LAST_LEVEL_READ);
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        RandomSource::seedFromSystem();
    }

    void touch(platform::TouchPhase phase, platform::Point at) {
        GameRunFixture::touch(phase, at.x, at.y);
        frames(1);
    }

    // The language as the language panel's Select sets it.
    void speak(const std::string& language) {
        Context::userModel().setLocale(language);
        frames(2);
        ASSERT_EQ(Context::langManager().locale().value_or(""), language);
    }
    // The level entered from the map as the start panel's Play enters it,
    // its goal alert shown and gone, the board taking taps.
    void enterLevel(int32_t level) {
        ASSERT_NO_FATAL_FAILURE(backToTheMap());
        fullLives();
        changeScreen(GameApp::GAME_SCREEN, {{"level", level}, {"boosters", Value::array()}});
        ASSERT_TRUE(
            until([&] { return Context::gameModel().started() && onScreen(GameApp::GAME_SCREEN); }, 900))
            << "level " << level;
        ASSERT_TRUE(until([] { return shown<LevelGoalAlert>() != nullptr; }, 300)) << "level " << level;
        ASSERT_TRUE(
            until([] { return !GameController::isPaused() && Context::popUpManager().panelsNo() == 0; }, 900))
            << "the goal alert of level " << level << " leaves";
        seconds(0.5);
    }
    // Out of the level on the map, nothing over it.
    void backToTheMap() {
        if (Context::gameModel().started())
            Context::gameModel().endGame(GameModel::END_EXIT);
        seconds(1);
        Context::popUpManager().closeAllPanels();
        seconds(1);
        if (!onScreen(GameApp::MAP_SCREEN))
            changeScreen(GameApp::MAP_SCREEN);
        ASSERT_TRUE(until([] { return onScreen(GameApp::MAP_SCREEN); }, 900));
        seconds(1.5);
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }

    // The keys of the texts the player sees now, each checked against the
    // language in use and read for its fit; the view pictured.
    std::set<std::string> readsCleanly(const std::string& language, const std::string& view) {
        std::set<std::string> keys;
        for (const platform::TextField* field : shownTexts(game->stage())) {
            EXPECT_EQ(texts.leftOver(language, field->text()), "") << language << " " << view;
            EXPECT_EQ(textFitProblem(*field, LEGIBLE_SHARE * field->fontSize()), "")
                << language << " " << view;
            for (const std::string& key : texts.keysOf(language, field->text()))
                keys.insert(key);
        }
        keepPicture("lang_" + view + "_" + language + ".png");
        return keys;
    }
    static void open(const std::string& alert) {
        OpenAlertEvent event(alert);
        Context::dispatcher()->dispatchEvent(event);
    }
    // The level's end panel as the map opens it after the level: a win with
    // three stars and every goal met, or moves out with half of each missing.
    std::shared_ptr<LevelEndPanel> openEnd(int32_t level, bool won) {
        GameModel::Tasks played;
        for (const TaskVO& goal : *Context::levelsModel().getLevel(level)->tasks()) {
            auto task = std::make_shared<TaskVO>();
            task->fromObject({{"taskType", goal.taskType()},
                              {"target", goal.target()},
                              {"amount", won ? 0 : goal.amount() / 2}});
            played.push_back(task);
        }
        Context::gameModel().setTasks(played);
        OpenPanelEvent event(OpenPanelEvent::LEVEL_END_PANEL,
                             {{"initObj",
                               {{"levelNo", level},
                                {"ending", won ? "endSuccess" : "endMovesOut"},
                                {"stars", won ? 3 : 0},
                                {"score", won ? 12345 : 2480},
                                {"prize", 0}}}});
        Context::dispatcher()->dispatchEvent(event);
        seconds(2);
        return shown<LevelEndPanel>();
    }
    // Where the connect button's label runs into the logo beside it, or
    // leaves the button; empty when it stands clear.
    static std::string connectOverlap(const LevelEndPanel& panel) {
        const HighScores& strip = *panel.highScores();
        if (!strip.facebookButton() || !strip.facebookLogo())
            return "no connect button with its logo";
        const platform::TextField& label = *strip.facebookButton()->labelField();
        const platform::Rectangle text = label.textBounds();
        const platform::Point from = label.localToGlobal({text.x, text.y});
        const platform::Point to = label.localToGlobal({text.right(), text.bottom()});
        const platform::Rectangle logo = strip.facebookLogo()->getBounds(nullptr);
        const platform::Rectangle button = strip.facebookButton()->getBounds(nullptr);
        std::ostringstream problem;
        if (from.x < logo.right() && to.x > logo.x && from.y < logo.bottom() && to.y > logo.y)
            problem << "\"" << label.text() << "\" from x " << from.x << " over the logo up to "
                    << logo.right() << "; ";
        if (from.x < button.x || to.x > button.right())
            problem << "\"" << label.text() << "\" leaves the button " << button.x << ".." << button.right()
                    << "; ";
        return problem.str();
    }
    Translations texts{sourceTable("LOCALES")};
};

// The first zone's levels that between them have every kind of goal it
// sets: one colour, a colour with the jelly, and the jewels.
const std::vector<int32_t> GOAL_KIND_LEVELS = {1, 5, 8};

TEST_F(LanguagePicturesInTheGame, TheGameScreenAndItsGoalTooltipsReadInEveryLanguage) {
    std::set<int32_t> targets;
    for (const int32_t level : GOAL_KIND_LEVELS)
        for (const TaskVO& goal : *Context::levelsModel().getLevel(level)->tasks())
            targets.insert(goal.target());
    ASSERT_EQ(targets, (std::set<int32_t>{1, 4, 8, 300})) << "colours, jelly and jewels";
    for (const std::string& language : languages()) {
        ASSERT_NO_FATAL_FAILURE(speak(language));
        for (const int32_t level : GOAL_KIND_LEVELS) {
            ASSERT_NO_FATAL_FAILURE(enterLevel(level));
            const std::string view = "game" + std::to_string(level);
            GoalsBar& goals = *gameScreen().goalsBar;
            const auto& tasks = Context::gameModel().tasks();
            for (std::size_t goal = 0; goal < tasks.size(); ++goal) {
                // A finger on the goal shows what it asks for.
                const platform::Point at = centreOf(*goals.countLabel(goal)->parent());
                touch(platform::TouchPhase::Began, at);
                seconds(0.4);
                const std::set<std::string> keys =
                    readsCleanly(language, view + "_goal" + std::to_string(goal + 1));
                EXPECT_TRUE(keys.count("movesLeft_label")) << language << " " << view;
                EXPECT_TRUE(keys.count("tooltip_task_collect_item" + std::to_string(tasks[goal]->target())))
                    << language << " " << view << " goal " << goal + 1;
                touch(platform::TouchPhase::Ended, at);
                seconds(0.4);
            }
        }
        ASSERT_NO_FATAL_FAILURE(backToTheMap());
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(LanguagePicturesInTheGame, TheAlertsOverALevelAndItsSettingsMenuReadInEveryLanguage) {
    for (const std::string& language : languages()) {
        ASSERT_NO_FATAL_FAILURE(speak(language));
        ASSERT_NO_FATAL_FAILURE(enterLevel(1));

        // The menu of a level: a finger on its exit button says what it
        // does, lifted it asks whether to leave.
        const ButtonPtr& leave = gameScreen().settingsPanel()->exitButton();
        ASSERT_TRUE(leave && leave->visible()) << language;
        touch(platform::TouchPhase::Began, centreOf(*leave));
        seconds(0.4);
        EXPECT_TRUE(readsCleanly(language, "settings").count("tooltip_exitGame")) << language;
        touch(platform::TouchPhase::Ended, centreOf(*leave));
        auto exit = shown<ExitGameAlert>();
        ASSERT_NE(exit, nullptr) << language;
        seconds(0.6);
        std::set<std::string> keys = readsCleanly(language, "exit");
        EXPECT_TRUE(keys.count("alert_exit_title") && keys.count("alert_exit_body")) << language;
        tapOn(*exit->resumeButton());
        seconds(1);

        Context::gameModel().pauseGame();
        open(OpenAlertEvent::PAUSED_GAME_ALERT);
        auto paused = shown<PausedGameAlert>();
        ASSERT_NE(paused, nullptr) << language;
        seconds(0.6);
        EXPECT_TRUE(readsCleanly(language, "paused").count("alert_paused_title")) << language;
        tapOn(*paused->resumeButton());
        seconds(1);

        Context::gameModel().pauseGame();
        open(OpenAlertEvent::OUT_OF_MOVES_ALERT);
        auto outOfMoves = shown<OutOfMovesAlert>();
        ASSERT_NE(outOfMoves, nullptr) << language;
        seconds(0.6);
        keys = readsCleanly(language, "outOfMoves");
        EXPECT_TRUE(keys.count("alert_outOfMoves_title") && keys.count("alert_outOfMoves_body")) << language;
        // Giving up ends the level with the moves out.
        tapOn(*outOfMoves->giveUpButton());
        ASSERT_TRUE(until([] { return !Context::gameModel().started(); }, 900)) << language;
        ASSERT_NO_FATAL_FAILURE(backToTheMap());
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(LanguagePicturesInTheGame, TheLevelEndPanelsReadInEveryLanguage) {
    for (const std::string& language : languages()) {
        ASSERT_NO_FATAL_FAILURE(speak(language));
        ASSERT_NO_FATAL_FAILURE(backToTheMap());
        for (const bool won : {true, false}) {
            const int32_t level = won ? 5 : 8;
            auto panel = openEnd(level, won);
            ASSERT_NE(panel, nullptr) << language;
            const std::set<std::string> keys = readsCleanly(language, won ? "won" : "lost");
            EXPECT_TRUE(keys.count(won ? "panel_levelComplete_level" : "panel_levelFailed_level"))
                << language;
            EXPECT_TRUE(keys.count("panel_levelComplete_levelScore")) << language;
            EXPECT_TRUE(keys.count(won ? "button_continue" : "button_tryAgain")) << language;
            EXPECT_TRUE(keys.count("button_facebook") && keys.count("highScores_facebook")) << language;
            EXPECT_EQ(connectOverlap(*panel), "") << language;
            Context::popUpManager().closeAllPanels();
            seconds(1);
        }
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(LanguagePicturesInTheGame, TheEndPanelsScoreGroupsItsThousandsAsEachLanguageWritesThem) {
    const std::string space = "\u00a0";
    for (const auto& [language, score] :
         std::vector<std::pair<std::string, std::string>>{{"en", "Score: 12,345"},
                                                          {"de", "Punkte: 12.345"},
                                                          {"el", "Πόντοι: 12.345"},
                                                          {"fr", "Score" + space + ": 12" + space + "345"},
                                                          {"nb", "Poeng: 12" + space + "345"}}) {
        ASSERT_NO_FATAL_FAILURE(speak(language));
        ASSERT_NO_FATAL_FAILURE(backToTheMap());
        auto panel = openEnd(5, true);
        ASSERT_NE(panel, nullptr) << language;
        EXPECT_EQ(panel->txtScore()->text(), score) << language;
    }
}

struct GoalRow {
    int32_t level;
    std::size_t goals;
};

class EndGoalRow : public LanguagePicturesInTheGame, public ::testing::WithParamInterface<GoalRow> {};

TEST_P(EndGoalRow, StandsOnItsTrayInTheGoalsOrderInsideThePanel) {
    const GoalRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(speak("en"));
    ASSERT_NO_FATAL_FAILURE(backToTheMap());
    auto panel = openEnd(row.level, true);
    ASSERT_NE(panel, nullptr);
    EndGoals& result = *panel->endGoals();
    const platform::Rectangle tray = result.background()->getBounds(nullptr);
    const platform::Rectangle sheet = panel->support()->getBounds(nullptr);
    float left = 1e9f, right = -1e9f, before = -1e9f;
    for (std::size_t i = 1; i <= row.goals; ++i) {
        EndGoalItem* item = result.endGoalItem(static_cast<int32_t>(i));
        ASSERT_NE(item, nullptr) << i;
        const platform::Rectangle icon = item->icon()->getBounds(nullptr);
        EXPECT_GT(icon.x, before) << "goal " << i << " stands right of the goal before";
        before = icon.x;
        left = std::min(left, icon.x);
        right = std::max(right, icon.right());
        EXPECT_GE(icon.x, tray.x) << "goal " << i << " on its tray";
        EXPECT_LE(icon.right(), tray.right()) << "goal " << i << " on its tray";
        EXPECT_GE(item->txtAmount()->getBounds(nullptr).x, tray.x - 1) << "goal " << i;
        EXPECT_LE(item->txtAmount()->getBounds(nullptr).right(), tray.right() + 1) << "goal " << i;
    }
    EXPECT_EQ(result.endGoalItem(static_cast<int32_t>(row.goals + 1)), nullptr);
    // Fewer goals keep the places the game gives them (one goal 128 right of
    // its four-goal place): on their tray, the tray inside the panel.
    EXPECT_GE(tray.x, sheet.x) << "the tray inside the panel";
    EXPECT_LE(tray.right(), sheet.right()) << "the tray inside the panel";
    EXPECT_GT(left, sheet.x);
    EXPECT_LT(right, sheet.right());
    // Clear of the score above it and of the button below.
    const platform::TextField& score = *panel->txtScore();
    const float scoreBottom = score.localToGlobal({0, score.textBounds().bottom()}).y;
    EXPECT_GE(tray.y, scoreBottom) << "the tray under the score";
    EXPECT_LE(tray.bottom(), panel->continueButton()->getBounds(nullptr).y) << "the tray over the button";
    keepPicture("lang_won_goals" + std::to_string(row.goals) + "_en.png");
}

INSTANTIATE_TEST_SUITE_P(OneToFourGoals, EndGoalRow,
                         ::testing::Values(GoalRow{1, 1}, GoalRow{2, 2}, GoalRow{17, 3}, GoalRow{58, 4}));

}  // namespace
}  // namespace dromly

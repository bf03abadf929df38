#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "Options.h"
#include "RuntimeServices.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/TextureLoader.h"
#include "platform/storage/AppStorage.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/HintManager.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/controller/EventsMap.h"
#include "single/controller/LoadController.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/TutorialsModel.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/OutOfMovesAlert.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapLevel3.h"
#include "single/view/game/Board.h"
#include "single/view/game/Game.h"
#include "single/view/panels/LevelEndPanel.h"
#include "single/view/panels/LevelStartPanel.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/panels/TutorialScreen.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StartScreen.h"
#include "tests/support/DromlyBinary.h"
#include "tests/support/PlayerRecord.h"
#include "tests/support/StageShot.h"
#include "tests/support/TempFolder.h"

namespace dromly::testing {

// A point of the target that a touch there reaches (the target's own part
// not covered by anything drawn over it), the first of a grid over its
// bounds; none when it is wholly covered.
inline std::optional<platform::Point> visiblePointOf(platform::DisplayObject& target,
                                                     platform::Stage& stage) {
    const platform::Rectangle box = target.getBounds(nullptr);
    constexpr int STEPS = 16;
    for (int row = 1; row < STEPS; ++row)
        for (int column = 1; column < STEPS; ++column) {
            const platform::Point at{box.x + box.width * column / STEPS, box.y + box.height * row / STEPS};
            if (stage.hitTest(at, true) == &target)
                return at;
        }
    return std::nullopt;
}

// The game started the way `main` starts a headless run, on the build's
// package, its storage in a fresh folder and its console kept, and the steps
// a player takes in it: frames on the virtual clock, taps, screens, panels,
// the map's houses and a level's cells. A test starts the game itself
// (`startGame`, `startOnTheMap`), after whatever it sets before a start-up.
class GameRunFixture : public ::testing::Test {
protected:
    static inline const std::filesystem::path BUILD = DROMLY_BINARY_DIR;
    // The device record of a guest who has won three levels, as
    // `dromly-data encode` reads it.
    static inline const std::filesystem::path WON_THREE =
        std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_three";
    // The same of a guest who has won five.
    static inline const std::filesystem::path WON_FIVE =
        std::filesystem::path(DROMLY_SOURCE_DIR) / "tests" / "app" / "fixtures" / "won_five";
    // The name of the player's record in the storage folder.
    static inline const std::string STORAGE_NAME = RECORD_NAME;

    void TearDown() override {
        game.reset();
        // A start against a server sets the social switches from its reply.
        HelpersModel::ENABLE_LIFE_GIFT = _lifeGiftBefore;
        FriendsModel::SELECT_ALL_FRIENDS_MODE = _selectAllBefore;
        RigSystemManager::restoreDefaults();
        LogUtil::setConsole(nullptr);
        AssetsManager::BASE_PATH = _basePath;
        AssetsManager::PACKAGE_PATH = _packagePath;
        platform::AppStorage::DIRECTORY.clear();
    }

    // Offline, the device reports no network from the first frame on. The
    // runtime reports a window of the given size.
    void startGame(bool offline = false, Options::WindowSize window = Options().window) {
        startGameOn(services, offline, window);
    }
    // The same on another runtime, as a later run of the program has; it
    // must outlive the game.
    void startGameOn(RuntimeServices& runtime, bool offline = false,
                     Options::WindowSize window = Options().window) {
        std::filesystem::create_directories(storage);
        platform::AppStorage::DIRECTORY = storage.string();
        AssetsManager::PACKAGE_PATH = package.string();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        game = std::make_unique<HeadlessGame>(runtime, offline, window);
    }
    // The game gone, its storage left as it is (a binary may start on it).
    void stopGame() {
        game.reset();
        platform::AppStorage::DIRECTORY.clear();
    }
    // Without a server the start-up feeds the models from the packaged game
    // data: the loading chain run to its end.
    void untilStartUpFed() {
        const LoadController& chain = Context::loadController();
        for (int frame = 0; frame < 600 && (chain.firstTimeLoading() || !chain.loadingFinished()); ++frame)
            game->advanceFrame();
        ASSERT_FALSE(chain.firstTimeLoading()) << "the start-up did not feed the models";
        ASSERT_TRUE(chain.loadingFinished());
    }
    // The player in `fixture` (its users.json) written into the storage
    // folder as the game writes its record.
    void writePlayer(const std::filesystem::path& fixture = WON_THREE) {
        ASSERT_EQ(writePlayerRecord(fixture, storage), 0) << fixture;
    }
    // Offline, from the player written into the storage folder, until the
    // map is shown and has settled.
    void startOnTheMap() {
        startGame(true);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
    }
    // The player written into the storage folder on the map in a window of
    // this size, started offline without a server; from then on the device
    // reports the network, as for a player whose phone found it again.
    void startOnTheMapWithNetwork(Options::WindowSize window) {
        ASSERT_NO_FATAL_FAILURE(writePlayer());
        ASSERT_NO_FATAL_FAILURE(startWrittenPlayerWithNetwork(window));
    }
    // The same with the player already in the storage folder.
    void startWrittenPlayerWithNetwork(Options::WindowSize window) {
        startGame(true, window);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        game->device().setNetworkOverride(true);
    }
    // A newcomer's first launch, its start-up fed without a server and the
    // panels it opened closed, with full lives: a level entered then starts.
    void startAsANewcomer(Options::WindowSize window = Options().window) {
        startGame(false, window);
        ASSERT_NO_FATAL_FAILURE(untilStartUpFed());
        withoutTryAgainAlert();
        Context::popUpManager().closeAllPanels();
        frames(90);
        fullLives();
    }
    // A first launch without a server asks to try again: kept out of the way
    // of tests about something else.
    static void withoutTryAgainAlert() {
        Context::eventsMap().setPanelClass(OpenAlertEvent::SERVER_ERROR_ALERT, EventsMap::NOT_BUILT);
    }
    // The packaged text faces, where the start-up has not registered them.
    void loadPackagedFonts() {
        for (const char* font : {"font_bold", "font_regular"}) {
            if (!platform::TextField::hasFont(font)) {
                ASSERT_TRUE(
                    platform::TextureLoader::loadBitmapFont((package / "fonts" / font).string() + ".fnt"));
            }
        }
    }
    // The sounds as the loading chain loads them before the first level
    // (below the base path).
    void loadPackagedSounds() {
        AssetsManager::BASE_PATH = package.string();
        bool loaded = false;
        Context::soundsManager().loadSoundsPackage("/sounds/sounds.zip", [&] { loaded = true; });
        for (int i = 0; i < 600 && !loaded; ++i)
            frames(1);
        ASSERT_TRUE(loaded) << "the packaged sounds load";
    }
    static void fullLives() {
        Context::livesModel().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->advanceFrame();
    }
    void seconds(double time) { frames(static_cast<int>(time * 60 + 0.5)); }
    // Frames until `done`, at most `limit` of them: whether it came.
    template <class Condition>
    bool until(Condition done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            game->advanceFrame();
        return done();
    }

    static bool onScreen(const std::string& name) {
        return Context::screensManager().currentScreenName() == name;
    }
    // The screen asked for, as a tap or the game itself asks for it.
    static void changeScreen(const std::string& name, const platform::Value& initObj = nullptr) {
        platform::Value fields = {{"screenName", name}};
        if (!initObj.is_null())
            fields["initObj"] = initObj;
        ScreenEvent change(ScreenEvent::CHANGE_SCREEN, fields);
        Context::dispatcher()->dispatchEvent(change);
    }
    void untilScreen(const std::string& name, int limit = 900) {
        until([&] { return onScreen(name); }, limit);
        ASSERT_TRUE(onScreen(name)) << ::testing::PrintToString(console);
    }
    // The panel or alert of this class on the panels layer, not yet disposed.
    template <class T>
    static std::shared_ptr<T> shown() {
        for (const auto& child : Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->children())
            if (auto panel = std::dynamic_pointer_cast<T>(child); panel && !panel->disposed())
                return panel;
        return nullptr;
    }

    // Nothing of the panel is cut by the stage's edges.
    static void expectOnTheStage(const platform::DisplayObject& panel) {
        const platform::Rectangle box = panel.getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.right(), AlignUtil::STAGE_WIDTH);
        EXPECT_LE(box.bottom(), AlignUtil::STAGE_HEIGHT);
    }
    static platform::Point centreOf(const platform::DisplayObject& target) {
        const platform::Rectangle box = target.getBounds(nullptr);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    // A finger down and up again within a frame on the middle of what the
    // player sees, as the binary plays a tap; two frames on.
    void tap(const platform::DisplayObject& target, int after = 2) {
        const platform::Point at = centreOf(target);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, at.x, at.y);
        game->stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, at.x, at.y);
        frames(after);
    }
    // A finger's phase on a stage point, and a frame on.
    void touch(platform::TouchPhase phase, float x, float y) {
        game->stage().touchProcessor().enqueue(0, phase, x, y);
        frames(1);
    }
    // A finger down for a frame on a stage point, then up for a frame.
    void tapAt(platform::Point point) {
        touch(platform::TouchPhase::Began, point.x, point.y);
        touch(platform::TouchPhase::Ended, point.x, point.y);
    }
    void tapOn(const platform::DisplayObject& target) { tapAt(centreOf(target)); }

    MapScreen& map() { return *Context::root().mapScreen(); }
    platform::Point houseCentre(int32_t number) {
        const auto& house = map().map()->getMapLevel(number);
        EXPECT_TRUE(house && house->level()) << "no house " << number << " on the map";
        return house && house->level() ? centreOf(*house->level()) : platform::Point{};
    }
    static GameScreen& gameScreen() {
        return *std::dynamic_pointer_cast<GameScreen>(
            Context::screensManager().getScreen(GameApp::GAME_SCREEN));
    }
    // The stage point of a cell's middle on the level in play.
    static platform::Point cellPoint(int32_t column, int32_t row) {
        const platform::Point origin = GameConsts::GAME_FIELD_INIT_POINT;
        const float scale = gameScreen().getGame()->board()->scaleX();
        return {origin.x + (float(column) * 80 + 40) * scale, origin.y + (float(row) * 80 + 48) * scale};
    }
    static platform::Point cellPoint(std::pair<int32_t, int32_t> cell) {
        return cellPoint(cell.first, cell.second);
    }
    static bool boardTakesTaps() { return !GameController::isPaused() && GameController::isBoardStable(); }
    // The level started on the game screen, its goal alert gone (the board
    // controller's state alone may still be a former level's).
    static bool levelTakesTaps() {
        return Context::gameModel().started() && onScreen(GameApp::GAME_SCREEN) && gameScreen().getGame() &&
               boardTakesTaps() && Context::popUpManager().panelsNo() == 0;
    }
    // Every group on the board in play, as the hint search finds it from
    // one of its objects; false without a board.
    static bool searchBoard(const HintManager::Visit& visit) {
        GameFieldView* board = GameController::getGameFieldView();
        if (!board)
            return false;
        std::vector<int32_t> rows, columns;
        for (int32_t r = 0; r < GameFieldView::gameFieldRows(); ++r)
            rows.push_back(r);
        for (int32_t c = 0; c < GameFieldView::gameFieldColumns(); ++c)
            columns.push_back(c);
        HintManager::searchMatches(*board, rows, columns, visit);
        return true;
    }
    // The cell of the smallest group, of cubes that are none of the colours
    // of level 4's goals (red and blue) where there is one: a player wasting
    // the level's moves.
    static std::optional<std::pair<int32_t, int32_t>> wastefulTap() {
        struct Choice {
            std::pair<int32_t, int32_t> cell;
            std::size_t size;
        };
        std::optional<Choice> wasteful, any;
        const auto keepSmaller = [](std::optional<Choice>& kept, const Choice& choice) {
            if (!kept || choice.size < kept->size)
                kept = choice;
        };
        searchBoard([&](const GameObjectPtr& object, const auto& group) {
            if (!HintManager::isHintGroup(group) || object->asBomb())
                return true;
            const Choice choice{{object->getCellX(), object->getCellY()}, group.size()};
            const int32_t colour = object->objectColor();
            keepSmaller(any, choice);
            if (colour != GameConsts::OBJECT_COLOR_RED && colour != GameConsts::OBJECT_COLOR_BLUE)
                keepSmaller(wasteful, choice);
            return true;
        });
        if (wasteful)
            return wasteful->cell;
        if (any)
            return any->cell;
        return std::nullopt;
    }

    static StartScreen* startScreen() {
        return dynamic_cast<StartScreen*>(Context::screensManager().getScreen(GameApp::START_SCREEN).get());
    }
    // Frames until the start screen shows its buttons.
    void untilTheStartScreen() {
        ASSERT_TRUE(until([] { return startScreen() && startScreen()->buttonsShown(); }, 1200))
            << ::testing::PrintToString(console);
        seconds(0.5);
    }
    // A returning player's way in: the start screen's play button, then the map.
    void playFromTheStartScreen() {
        ASSERT_NO_FATAL_FAILURE(untilTheStartScreen());
        tapOn(*startScreen()->startGameButton());
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
    }
    // Taps the largest group each time the board rests, until the level ends.
    void playLargestGroups() {
        for (int move = 0; move < 80 && Context::gameModel().started(); ++move) {
            if (!until([] { return boardTakesTaps() || !Context::gameModel().started(); }, 1800))
                break;
            std::optional<std::pair<int32_t, int32_t>> best;
            std::size_t size = 0;
            searchBoard([&](const GameObjectPtr& object, const auto& group) {
                if (HintManager::isHintGroup(group) && group.size() > size) {
                    size = group.size();
                    best = {object->getCellX(), object->getCellY()};
                }
                return true;
            });
            if (!best)
                break;
            tapAt(cellPoint(*best));
            frames(10);
        }
    }

    // What a player does about the tutorial step on screen, until none shows
    // (at most `limit` steps): a tap anywhere closes a click step; a forced
    // step gets a tap on the middle of its first touch bubble, the cell, the
    // house or the button it points at. Whether none shows at the end.
    bool playThroughTutorials(int limit = 8) {
        for (int step = 0; step < limit && Context::tutorialsModel().isTutorial(); ++step) {
            std::shared_ptr<TutorialPanel> overlay = Context::tutorialsModel().tutorialPanel();
            if (!overlay || !until([&] { return overlay->alpha() >= 1; }, 60))
                return false;
            const platform::Value& touchable = overlay->screen()->bubbles();
            if (touchable.is_array() && !touchable.empty()) {
                const platform::Value& bubble = touchable[0];
                tapAt({bubble["x"].get<float>() + bubble["width"].get<float>() / 2,
                       bubble["y"].get<float>() + bubble["height"].get<float>() / 2});
            } else {
                tapAt({AlignUtil::STAGE_WIDTH / 2.f, 20});
            }
            until([&] { return overlay->disposed() || !Context::tutorialsModel().isTutorialDisplayed(); },
                  240);
            frames(2);
        }
        return !Context::tutorialsModel().isTutorial();
    }
    // A returning player's record of the tutorial steps of levels up to
    // `level` done, as the start-up reads it from the device.
    static void tutorialsDoneUpTo(int32_t level) {
        platform::Value done = platform::Value::object();
        for (int32_t number = 1; number <= level; ++number)
            for (const platform::Value& step : Context::tutorialsModel().getTutorialsByLevel(number))
                done[step["id"].get<std::string>()] = true;
        Context::tutorialsModel().loadCompletedTutorials(done);
    }

    // From the map: the house, its start panel and Play, until the board
    // takes taps. With a name, the start panel is pictured.
    void playFromHouse(int32_t number, const std::string& shot = "") {
        ASSERT_TRUE(onScreen(GameApp::MAP_SCREEN));
        tapAt(houseCentre(number));
        auto start = shown<LevelStartPanel>();
        ASSERT_NE(start, nullptr) << "the house opens its start panel";
        EXPECT_EQ(start->levelNo(), number);
        seconds(0.8);
        if (!shot.empty())
            screenshot(shot);
        tapOn(*start->playButton());
        ASSERT_TRUE(until([] { return Context::gameModel().started(); }, 900)) << "Play starts the level";
        ASSERT_TRUE(onScreen(GameApp::GAME_SCREEN));
        ASSERT_TRUE(until([] { return boardTakesTaps() && Context::popUpManager().panelsNo() == 0; }, 900))
            << "the goal alert leaves and the board takes taps";
    }
    void untilBackOnTheMap() {
        ASSERT_TRUE(until([] { return !Context::gameModel().started(); }, 3600)) << "the level ends";
        ASSERT_TRUE(until([] { return onScreen(GameApp::MAP_SCREEN); }, 1200)) << "the map again";
    }
    // The level's moves wasted on small groups, until the out-of-moves
    // alert asks.
    void runOutOfMoves() {
        for (int move = 0;
             move < 40 && Context::gameModel().movesLeft() > 0 && Context::gameModel().started(); ++move) {
            ASSERT_TRUE(until([] { return boardTakesTaps(); }, 900)) << "move " << move;
            const auto cell = wastefulTap();
            ASSERT_TRUE(cell) << "a group to waste a move on, move " << move;
            tapAt(cellPoint(*cell));
            frames(10);
        }
        ASSERT_TRUE(until([] { return shown<OutOfMovesAlert>() != nullptr; }, 900)) << "no moves left asks";
    }
    // The player gives up at the out-of-moves alert and waits on the map
    // for the level's end panel.
    void loseTheLevel() {
        ASSERT_NO_FATAL_FAILURE(runOutOfMoves());
        seconds(1);
        tapOn(*shown<OutOfMovesAlert>()->giveUpButton());
        ASSERT_NO_FATAL_FAILURE(untilBackOnTheMap());
        ASSERT_TRUE(until([] { return shown<LevelEndPanel>() != nullptr; }, 600)) << "the end panel";
        seconds(2.5);
    }

    // The type of every event of these types on the bus in `heard`, and the
    // ending of every level end in `endings`.
    void record(const std::vector<std::string>& types) {
        for (const std::string& type : types)
            Context::dispatcher()->addEventListener(type, platform::EventListener([this](platform::Event& e) {
                                                        heard.push_back(e.type());
                                                        if (auto* ended = dynamic_cast<GameEvent*>(&e);
                                                            ended && ended->endType())
                                                            endings.push_back(*ended->endType());
                                                    }));
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), type));
    }
    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // The stage now, kept under build/screenshots/<name>.
    Picture screenshot(const std::string& name) {
        return screenshotOf(game->app().framework().stagePtr(), name);
    }
    // The stage pictured only for a reader who asks for it (see keepPictureOf).
    void keepPicture(const std::string& name) { keepPictureOf(game->app().framework().stagePtr(), name); }
    // The binary headless with these arguments, its output kept in the
    // test's folder.
    BinaryRun runBinary(const std::string& arguments) const { return runDromly(arguments, folder.path()); }

    TempFolder folder;
    std::filesystem::path storage = folder.path() / "storage";
    // The package the game starts on.
    std::filesystem::path package = BUILD / "data";
    RuntimeServices services;
    std::unique_ptr<HeadlessGame> game;
    std::vector<std::string> console;
    std::vector<std::string> heard;
    std::vector<std::string> endings;

private:
    std::string _basePath = AssetsManager::BASE_PATH;
    std::string _packagePath = AssetsManager::PACKAGE_PATH;
    bool _lifeGiftBefore = HelpersModel::ENABLE_LIFE_GIFT;
    int32_t _selectAllBefore = FriendsModel::SELECT_ALL_FRIENDS_MODE;
};

}  // namespace dromly::testing

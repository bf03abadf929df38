#include "AskedLevel.h"

#include <algorithm>
#include <iostream>

#include "core/events/ScreenEvent.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/LoadController.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/GameApp.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/screens/StartScreen.h"

namespace dromly {

namespace {

const std::string LOG = "AskedLevel";

}  // namespace

AskedLevel::AskedLevel(const Options& options) : _options(options) {}

AskedLevel::~AskedLevel() {
    if (_held && !_levelLeft)
        listen(false);
}

void AskedLevel::frame() {
    if (_held && _levelLeft && Context::popUpManager().panelsNo() == 0)
        openHeldServerError();
    if (_entered || !_options.level || !ready())
        return;
    // The row asked for takes its number's place once the start-up has fed
    // the catalogue, which it would otherwise replace.
    if (!_options.levelRow.is_null() && !_rowPut) {
        _rowPut = true;
        putRow(_options.levelRow);
    }
    // A level the game data does not hold is refused before the game moves
    // or plays anything.
    if (!inCatalogue()) {
        _entered = true;
        _refused = true;
        return;
    }
    if (!_passedStart && waitsAtStartButtons()) {
        _passedStart = true;
        Context::root().startScreen()->moveToMap();
        return;
    }
    _entered = true;
    enter();
    holdServerError();
}

// The row in place of the catalogue's row of its number, or added to it.
void AskedLevel::putRow(const platform::Value& row) {
    LevelsModel& catalogue = Context::levelsModel();
    LevelsModel::Levels read = LevelsModel::readLevels(platform::Value::array({row}));
    if (read.empty() || !read.back())
        return;
    LevelsModel::Levels levels = catalogue.levels();
    const std::size_t number = read.size() - 1;
    if (levels.size() <= number)
        levels.resize(number + 1);
    levels[number] = read.back();
    catalogue.setLevels(levels);
}

bool AskedLevel::ready() const {
    if (!Context::hasInstance())
        return false;
    const LoadController& chain = Context::loadController();
    return !chain.firstTimeLoading() && chain.loadingFinished();
}

bool AskedLevel::waitsAtStartButtons() const {
    const StartScreen* start = Context::root().startScreen();
    return start && start->buttonsShown() && !SetupMap::FIRST_RUN &&
           Context::screensManager().currentScreenName() == GameApp::START_SCREEN;
}

bool AskedLevel::inCatalogue() const {
    const LevelsModel& levels = Context::levelsModel();
    if (levels.getLevel(*_options.level))
        return true;
    int32_t highest = 0;
    for (const auto& level : levels.levels())
        if (level)
            highest = std::max(highest, level->number());
    std::cerr << "dromly: no level " << *_options.level << ": the game data holds levels 1 to " << highest
              << "\n";
    return false;
}

void AskedLevel::enter() {
    platform::Value boosters = platform::Value::array();
    for (const std::string& name : _options.boosters)
        boosters.push_back(name);
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN,
                       {{"screenName", GameApp::GAME_SCREEN},
                        {"initObj", {{"level", *_options.level}, {"boosters", boosters}}}});
    Context::dispatcher()->dispatchEvent(change);
}

void AskedLevel::holdServerError() {
    PopUpManager& popUps = Context::popUpManager();
    std::shared_ptr<ServerErrorAlert> alert = popUps.getPanel<ServerErrorAlert>();
    if (!alert)
        return;
    _held = true;
    _heldInitObj = alert->initObj;
    _heldCallback = alert->initCallback;
    // Closed by the manager, not by its button: the start-up is tried again
    // only once the player has seen the alert and closed it.
    popUps.closePanel(alert);
    LogUtil::log(LOG, OpenAlertEvent::SERVER_ERROR_ALERT, "waits until the level is left");
    listen(true);
}

void AskedLevel::listen(bool add) {
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add)
        bus.addEventListener(ScreenEvent::SCREEN_READY, this, &AskedLevel::onScreenReady);
    else
        bus.removeEventListener(ScreenEvent::SCREEN_READY, this, &AskedLevel::onScreenReady);
}

void AskedLevel::onScreenReady(platform::Event&) {
    if (Context::screensManager().currentScreenName() == GameApp::GAME_SCREEN)
        return;
    _levelLeft = true;
    listen(false);
}

// Over the map once what the map shows by itself after a level (the level's
// result first) has been closed.
void AskedLevel::openHeldServerError() {
    _held = false;
    OpenAlertEvent alert(OpenAlertEvent::SERVER_ERROR_ALERT, {{"initObj", _heldInitObj}});
    alert.setCallback(std::move(_heldCallback));
    _heldInitObj = nullptr;
    LogUtil::log(LOG, OpenAlertEvent::SERVER_ERROR_ALERT, "opens now the level is left");
    Context::dispatcher()->dispatchEvent(alert);
}

}  // namespace dromly

/*
 * Shows the number of the level in play and a picture of its mode. GameEvent::START_GAME drives
 * it: the handler writes the number, swaps the picture and, outside the mobile build, composes a
 * tooltip with the goal. Until the first such event the number is blank and the picture is that of
 * level 1.
 */
#include "single/view/bars/CurrentLevelBar.h"

#include <string>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "CurrentLevelBar";
const std::string MODE_KEY = "CurrentLevelBar.gameMode";

}  // namespace

CurrentLevelBar::CurrentLevelBar() {
    if (platform::TexturePtr back = PanelParts::texture("bars/currentLevelBar", WHO)) {
        _support = std::make_shared<platform::Image>(back);
        _support->setTouchable(false);
        addChild(_support);
    }
    _lblLevel = PanelParts::text(*this, "CurrentLevelBar.lblLevel",
                                 Context::langManager().getLang("currentLevel_label"));
    _txtLevel = PanelParts::text(*this, "CurrentLevelBar.txtLevel", "");
    showMode(1);
    listen(true);
}

// Covers a bar destroyed without dispose: the dispatcher would otherwise keep a pointer to a dead
// object.
CurrentLevelBar::~CurrentLevelBar() {
    listen(false);
}

void CurrentLevelBar::listen(bool add) {
    // The destructor can run after the context is gone, and then there is no dispatcher to ask
    // for.
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add)
        bus.addEventListener(GameEvent::START_GAME, this, &CurrentLevelBar::onStartGame);
    else
        bus.removeEventListener(GameEvent::START_GAME, this, &CurrentLevelBar::onStartGame);
}

void CurrentLevelBar::onStartGame(platform::Event& event) {
    auto* start = dynamic_cast<GameEvent*>(&event);
    if (!start || disposed())
        return;
    const int32_t level = start->level();
    _txtLevel->setText(std::to_string(level));
    showMode(level);
    if (!Context::isMobile())
        setTooltip(level, Context::levelsModel().getMode(level));
}

// The picture of the level's mode, never larger than its place.
void CurrentLevelBar::showMode(int32_t level) {
    platform::TexturePtr picture = PanelParts::texture(Context::levelsModel().getModeTexture(level), WHO);
    // A mode without a texture leaves the previous picture in place.
    if (!picture)
        return;
    if (!_gameMode) {
        _gameMode = std::make_shared<platform::Image>(picture);
        _gameMode->setTouchable(false);
        // Index 1 puts the picture just above the backing and below the texts; without a backing
        // that place is index 0.
        addChildAt(_gameMode, _support ? 1 : 0);
    } else {
        _gameMode->setTexture(picture);
        // The image still has the size fitted for the old texture, so it takes the new texture's
        // own size before being fitted again.
        _gameMode->readjustSize();
    }
    PanelParts::fitInto(*_gameMode, LayoutManager::askRectangle(MODE_KEY), false);
}

// The goal phrase is looked up by mode name. Score mode also passes in the level's first
// threshold, the points to reach; the other modes need no number.
void CurrentLevelBar::setTooltip(int32_t level, const std::string& mode) {
    LangManager& lang = Context::langManager();
    const std::string goal =
        mode == GameModel::SCORE_MODE
            ? lang.getLang("goal_" + mode, Context::levelsModel().getLevelThreshold(1, level))
            : lang.getLang("goal_" + mode);
    _tooltip = lang.getLang("tooltip_levelMode", level, goal);
    // sharedFromThis needs a shared_ptr that already owns the bar, so this method must not be
    // called from the constructor.
    Context::popUpManager().assignToolTip(_tooltip, sharedFromThis());
}

void CurrentLevelBar::dispose() {
    if (disposed())
        return;
    listen(false);
    platform::Sprite::dispose();
}

}  // namespace dromly

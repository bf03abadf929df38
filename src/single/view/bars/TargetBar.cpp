/*
 * Shows the target score once a game starts, in one text field or in two. The start event triggers
 * a fresh read of the level's mode and the target from the models, and the mode and platform
 * decide where the number goes. Before that event only the plain label is set.
 */
#include "single/view/bars/TargetBar.h"

#include <string>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

const std::string LABEL = "targetScore_label";

// Both conditions are needed: elsewhere than on mobile the number keeps its own field in every
// mode.
bool labelCarriesTarget(const std::string& mode) {
    return Context::isMobile() && (mode == "collect" || mode == "tasks");
}

}  // namespace

TargetBar::TargetBar() {
    if (platform::TexturePtr back = Context::assetsManager().getTexture("targetBar")) {
        _support = std::make_shared<platform::Image>(back);
        _support->setTouchable(false);
        addChild(_support);
    }
    _lblTarget = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("TargetBar.lblTarget"));
    _lblTarget->setText(Context::langManager().getLang(LABEL));
    _lblTarget->setTouchable(false);
    addChild(_lblTarget);
    _txtTarget = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("TargetBar.txtTarget"));
    _txtTarget->setTouchable(false);
    addChild(_txtTarget);
    listen(true);
}

// Does the unsubscribing for a bar that was never disposed.
TargetBar::~TargetBar() {
    listen(false);
}

void TargetBar::listen(bool add) {
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add)
        bus.addEventListener(GameEvent::START_GAME, this, &TargetBar::onStartGame);
    else
        bus.removeEventListener(GameEvent::START_GAME, this, &TargetBar::onStartGame);
}

// Both branches write both fields, so nothing from the previous level is left over. For a target
// of 5000, a mobile "tasks" level puts label, space and 5000 into the first field and empties the
// second.
void TargetBar::onStartGame(platform::Event&) {
    const std::string mode = Context::levelsModel().getMode(Context::userModel().currentLevel());
    const std::string label = Context::langManager().getLang(LABEL);
    const std::string target = std::to_string(Context::gameModel().targetScore());
    if (labelCarriesTarget(mode)) {
        _lblTarget->setText(label + " " + target);
        _txtTarget->setText("");
    } else {
        _lblTarget->setText(label);
        _txtTarget->setText(target);
    }
}

// The guard keeps the base class from being disposed twice.
void TargetBar::dispose() {
    if (disposed())
        return;
    listen(false);
    platform::Sprite::dispose();
}

}  // namespace dromly

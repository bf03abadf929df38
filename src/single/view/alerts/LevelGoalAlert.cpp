/*
 * Builds the goals sign and the penguin, then arms two ways to leave: a press on the panels layer
 * and a timer. Both end in doClose, where the first call wins and the later one finds _isClosed
 * set. doClose announces the game start to the tutorial, schedules the opener's callback and
 * starts the close. The touch action sits on a shared layer and not on the alert, so it has to be
 * taken off again by hand.
 */
#include "single/view/alerts/LevelGoalAlert.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/TutorialEvent.h"
#include "single/model/UserModel.h"
#include "single/view/components/PrelevelGoals.h"

namespace dromly {

LevelGoalAlert::LevelGoalAlert() {
    transitionDuration = 1;
}

platform::DisplayObject* LevelGoalAlert::panelsLayer() {
    return Context::layersManager().getLayer(LayersManager::PANELS_LAYER);
}

void LevelGoalAlert::createChildren() {
    AssetsManager& assets = Context::assetsManager();
    if (platform::TexturePtr support = assets.getTexture("panels/prelevelPanel")) {
        auto image = std::make_shared<platform::Image>(support);
        LayoutManager::apply(image.get(), "LevelGoalAlert.support");
        addChild(image);
        _support = image;
    }
    _prelevelGoals = std::make_shared<PrelevelGoals>(initObj);
    LayoutManager::position(_prelevelGoals.get(), "LevelGoalAlert.prelevelGoals");
    addChild(_prelevelGoals);
    if (platform::TexturePtr puff = assets.getTexture("panels/puff1")) {
        _puff = std::make_shared<platform::Image>(puff);
        LayoutManager::apply(_puff.get(), "LevelGoalAlert.puff1");
        addChild(_puff);
    }
    announceContentReady();

    platform::Tweener& tweener = Context::tweener();
    if (_puff) {
        // It waits while the alert comes in, then slides in from the left.
        const float home = _puff->x();
        _puff->setX(-_puff->width());
        platform::TweenVars vars;
        // With DELAY at 2 the penguin waits 1 second, the length of the alert's own transition,
        // and then slides for 1 second. It reaches its place about when the timer below closes the
        // alert.
        vars.delay = DELAY / 2;
        tweener.to(*_puff, DELAY / 2, {platform::DisplayProperty::x(*_puff, home)}, vars);
    }
    if (platform::DisplayObject* layer = panelsLayer()) {
        TouchActions touch;
        touch.onPress = [this](const TouchActions::Arguments&) { doClose(); };
        ViewUtil::addTouchAction(layer, touch, false);
        _touchAttached = true;
    }
    // Passing lifetime() ties the timer to the alert, since the lambda uses this.
    tweener.delayedCall(
        DELAY, [this] { doClose(); }, nullptr, lifetime());
}

void LevelGoalAlert::doClose() {
    if (_isClosed)
        return;
    // Set before anything is dispatched, so that a doClose reached from a listener returns at
    // once.
    _isClosed = true;
    // While it slides away over the released board, touches go to the board.
    setTouchable(false);
    if (_touchAttached && panelsLayer())
        ViewUtil::clearTouchActions(panelsLayer());
    _touchAttached = false;
    TutorialEvent trigger(
        TutorialEvent::TRIGGER_TUTORIAL,
        {{"trigger", "gameStarted"}, {"triggerValue", Context::userModel().currentLevel()}});
    Context::dispatcher()->dispatchEvent(trigger);
    // The callback and its input are copied into the lambda and no lifetime is passed, so the
    // level start doesn't depend on the alert still being there 0.1 seconds later.
    if (initCallback)
        Context::tweener().delayedCall(CALLBACK_DELAY,
                                       [callback = initCallback, input = initObj] { callback(input); });
    close();
}

void LevelGoalAlert::dispose() {
    if (disposed())
        return;
    // Covers an alert disposed without doClose: the layer outlives it, and the press handler left
    // there would call into a destroyed object. After doClose the flag is false and the layer is
    // left alone.
    if (_touchAttached && panelsLayer())
        ViewUtil::clearTouchActions(panelsLayer());
    _touchAttached = false;
    // The slide may still be running when the alert is disposed early.
    if (_puff)
        Context::tweener().killTweensOf(_puff.get());
    Alert::dispose();
}

}  // namespace dromly

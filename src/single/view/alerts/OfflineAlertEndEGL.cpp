/*
 * Stands in for the end panel while the device is offline, with the level's summary as its input.
 * Closing hands the result to the loop, at most once; trying again passes the untouched summary to
 * the end panel if the network is back, and otherwise blinks the offline picture.
 */
#include "single/view/alerts/OfflineAlertEndEGL.h"

#include <string>

#include "platform/display/EventDispatcher.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/EndGameLoopModel.h"

namespace dromly {

namespace {

const std::string SUCCESS = "endSuccess";

}  // namespace

void OfflineAlertEndEGL::createChildren() {
    // The message names nothing of the summary.
    const platform::Value summary = initObj;
    // The base puts non-null input into the message, so it is hidden while the base builds and put
    // back after, because onClose and onOk read it.
    initObj = nullptr;
    OfflineAlertEGL::createChildren();
    initObj = summary;
}

// The result goes to the loop as the end panel would hand it: its calls wait
// in the queue for the network, and a won gift box is handed out at once.
void OfflineAlertEndEGL::onClose() {
    EndGameLoopModel& loop = Context::endGameLoopModel();
    // The flag stops a second press during the close from ending the loop's level twice.
    if (!_resultApplied && loop.isSetStarted()) {
        _resultApplied = true;
        const std::string ending =
            initObj.is_object() ? initObj.value("ending", std::string()) : std::string();
        const int32_t position = loop.currentLevel();
        // A gift needs a win on the level that closes its reward stretch: at position 3 an
        // endLevelNo of 3 gives one, 5 doesn't. It is worked out before endGame, which may move
        // the loop on.
        const bool gift =
            ending == SUCCESS && loop.getLevelRewardParamsByLevelNo(position).endLevelNo == position;
        loop.endGame(loop.currentLevelNo(), ending);
        if (gift) {
            GameEvent claim(GameEvent::END_GAME_LOOP);
            Context::dispatcher()->dispatchEvent(claim);
        }
    }
    close();
}

void OfflineAlertEndEGL::onOk() {
    if (!Context::isOnline())
        return blink();
    // The result isn't applied on this path; the summary goes on to the end panel.
    const platform::Value summary = initObj;
    close();
    OpenPanelEvent open(OpenPanelEvent::LEVEL_END_PANEL_EGL, {{"initObj", summary}});
    Context::dispatcher()->dispatchEvent(open);
}

void OfflineAlertEndEGL::blink() {
    platform::Image* icon = offlineIcon();
    if (!icon)
        return;
    using DO = platform::DisplayObject;
    Context::tweener().killTweensOf(icon);
    // A blink cut short leaves the picture half faded, and from() takes the current alpha as its
    // target, so full alpha is restored first.
    icon->setAlpha(1);
    platform::TweenVars vars;
    vars.repeat = BLINK_REPEATS;
    vars.yoyo = true;
    vars.owner = lifetime();
    // A yoyo tween can finish on its way back, at alpha 0, which would leave the picture
    // invisible.
    vars.onComplete = [icon] { icon->setAlpha(1); };
    Context::tweener().from(*icon, BLINK_TIME,
                            {platform::TweenProperty::of(*icon, "alpha", &DO::alpha, &DO::setAlpha, 0)},
                            std::move(vars));
}

}  // namespace dromly

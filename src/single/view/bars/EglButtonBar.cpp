/*
 * Runs the entry button of the end game loop, with a countdown text and an arrow that bobs above
 * the button. Timer events on the shared dispatcher refresh the countdown, while updateButton,
 * called from outside, sets the label and chooses between arrow and tutorial. A tap closes the
 * tutorial and then dispatches one request: the offline alert, the level start panel or the
 * no-lives alert. The arrow's tween repeats endlessly, so it is stopped before the arrow is
 * released.
 */
#include "single/view/bars/EglButtonBar.h"

#include "core/managers/LayoutManager.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/LivesModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "EglButtonBar";

std::string key(const std::string& part) {
    return EglButtonBar::LAYOUT_KEY + "." + part;
}

void send(platform::Event& event) {
    Context::dispatcher()->dispatchEvent(event);
}

}  // namespace

EglButtonBar::EglButtonBar() {
    _button = PanelParts::button(
        *this, BUTTON_TEXTURE, "", key("eglButton"), [this] { onTap(); }, WHO);
    _txtTimer = PanelParts::text(*this, key("txtTimer"), "");
    if (platform::TexturePtr texture = PanelParts::texture(ARROW_TEXTURE, WHO)) {
        _arrow = std::make_shared<platform::Image>(texture);
        // With the pivot at its centre, the arrow's x and y name its middle rather than its
        // corner.
        _arrow->setPivotX(_arrow->width() / 2);
        _arrow->setPivotY(_arrow->height() / 2);
        _arrow->setTouchable(false);
        _arrow->setVisible(false);
        if (_button) {
            _arrow->setX(_button->x() + _button->width() / 2);
            // This rests the arrow's lower edge on the button's y: for a button at y 100 and an
            // arrow 40 high, _arrowY is 80 and the arrow spans 60 to 100.
            _arrowY = _button->y() - _arrow->height() / 2;
        }
        _arrow->setY(_arrowY);
        addChild(_arrow);
    }
    setupListeners(true);
    refreshTimer();
}

void EglButtonBar::setupListeners(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    // A repeated call with the same value is ignored, which keeps a single registration however
    // often it is made.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(GameEvent::END_GAME_LOOP_TIME_UPDATE, this, &EglButtonBar::onTimeUpdate);
    else
        bus->removeEventListener(GameEvent::END_GAME_LOOP_TIME_UPDATE, this, &EglButtonBar::onTimeUpdate);
}

// The constructor does not call this, so the label stays empty and the arrow hidden until the
// owner does.
void EglButtonBar::updateButton() {
    EndGameLoopModel& loop = Context::endGameLoopModel();
    if (_button)
        _button->setLabel(std::to_string(loop.currentLevel()));
    const bool online = Context::isOnline();
    // Once set, the flag stays through later updates, even if these conditions stop holding; only
    // a tap clears it. Meanwhile it keeps the arrow hidden.
    if (online && loop.showEndGameTutorial() && loop.allLevelsPassed())
        _tutorial = true;
    if (online && loop.showEndGameArrow() && !_tutorial)
        showArrow();
    else
        hideArrow();
}

void EglButtonBar::onTap() {
    TutorialEvent closeTutorial(TutorialEvent::CLOSE_TUTORIAL);
    send(closeTutorial);
    const bool online = Context::isOnline();
    // The tap ends the tutorial stage, and the arrow it held back appears at once, without asking
    // showEndGameArrow again. Offline the flag is cleared too, but no arrow is shown.
    if (_tutorial) {
        _tutorial = false;
        if (online)
            showArrow();
    }
    if (!online) {
        OpenAlertEvent offline(OpenAlertEvent::OFFLINE_ALERT_START_EGL);
        return send(offline);
    }
    // One full life is enough to open the start panel. Both this request and the no-lives alert
    // name level 1, whatever level the button's label shows.
    if (Context::livesModel().fullLives() >= 1) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_START_PANEL_EGL,
                            {{"initObj", {{"levelNo", 1}}}, {"centerOnScreen", !Context::isMobile()}});
        return send(open);
    }
    OpenAlertEvent noLives(OpenAlertEvent::NO_LIVES_ALERT, {{"initObj", {{"levelNo", 1}, {"isEgl", true}}}});
    send(noLives);
}

void EglButtonBar::onTimeUpdate(platform::Event&) {
    refreshTimer();
}

void EglButtonBar::refreshTimer() {
    if (!_txtTimer)
        return;
    const int32_t left = Context::endGameLoopModel().expireTimeOut();
    if (left > 0)
        _txtTimer->setText(StringUtil::formatTime(left));
    else if (!_txtTimer->text().empty())
        _txtTimer->setText("");
}

void EglButtonBar::showArrow() {
    if (!_arrow)
        return;
    using DO = platform::DisplayObject;
    // Repeated calls would otherwise stack tweens on one arrow. Resetting y matters as well, since
    // the new bob starts from the current position and would drift if begun midway.
    Context::tweener().killTweensOf(_arrow.get());
    _arrow->setY(_arrowY);
    _arrow->setVisible(true);
    platform::TweenVars bob;
    // Yoyo with repeat -1 sends the arrow up by ARROW_BOB and back to _arrowY without end, until
    // killTweensOf stops it.
    bob.yoyo = true;
    bob.repeat = -1;
    bob.ease = platform::Easing::quadInOut;
    DO& arrow = *_arrow;
    Context::tweener().to(arrow, ARROW_BOB_TIME,
                          {platform::TweenProperty::of(arrow, "y", &DO::y, &DO::setY, _arrowY - ARROW_BOB)},
                          std::move(bob));
}

void EglButtonBar::hideArrow() {
    if (!_arrow)
        return;
    Context::tweener().killTweensOf(_arrow.get());
    _arrow->setY(_arrowY);
    _arrow->setVisible(false);
}

void EglButtonBar::dispose() {
    if (disposed())
        return;
    setupListeners(false);
    // The tween works on the arrow by reference, so it is killed while the arrow still exists,
    // before the children and members are let go.
    hideArrow();
    removeChildren(0, -1, true);
    _button.reset();
    _txtTimer.reset();
    _arrow.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

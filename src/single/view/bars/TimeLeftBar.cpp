/*
 * Counts a timed level down from a total and a one-second timer: the time left is the total less
 * the timer's count, so the remaining seconds are worked out on demand. Game events from the
 * dispatcher set the total and start, stop or resume the timer. Each tick goes through tick(),
 * which writes the text, hands a changed value to the game model and reports the end of time. The
 * timer starts only while the listeners are on, and the total is read at START_GAME, so that event
 * has to come before GAME_STARTED.
 */
#include "single/view/bars/TimeLeftBar.h"

#include <algorithm>
#include <cstdio>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/board/managers/FinalManager.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"

namespace dromly {

namespace {

constexpr double SECOND_MS = 1000;
const std::string RESIZE = "resize";

std::string prefix() {
    return Context::isLandscape() ? "TimeLeftBar." : "TimeLeftBar_Portrait.";
}

std::string twoDigits(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

}  // namespace

TimeLeftBar::TimeLeftBar() : _timer(std::make_unique<platform::Timer>(Context::clock(), SECOND_MS)) {
    // The level runner counts a level's time with this bar, without pictures.
    if (platform::TexturePtr back = Context::assetsManager().getTexture("bars/timeBar")) {
        _support = std::make_shared<platform::Image>(back);
        _support->setTouchable(false);
        addChild(_support);
    }
    _lblTimeLeft = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("TimeLeftBar.lblTimeLeft"));
    _lblTimeLeft->setText(Context::langManager().getLang("timeLeft_label"));
    _lblTimeLeft->setTouchable(false);
    addChild(_lblTimeLeft);
    _txtTimeLeft = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("TimeLeftBar.txtTimeLeft"));
    _txtTimeLeft->setText("-");
    _txtTimeLeft->setTouchable(false);
    addChild(_txtTimeLeft);
    // The timer's count is the seconds gone; its limit, the total, is set
    // when the level gives one (a limit of 0 would tick for ever).
    _timer->onTick().add([this] { tick(); }, lifetime());
    if (Context::isMobile())
        applyOrientation();
}

TimeLeftBar::~TimeLeftBar() {
    setupListeners(false);
}

std::string TimeLeftBar::formatTime(int32_t seconds) {
    seconds = std::max(0, seconds);
    const int32_t hours = seconds / 3600;
    // 4000 seconds give 4000 / 3600 = 1 hour, 66 % 60 = 6 minutes and 40 seconds, so "1:06:40";
    // the hour is not padded.
    const std::string minutesAndSeconds = twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
    return hours > 0 ? std::to_string(hours) + ":" + minutesAndSeconds : minutesAndSeconds;
}

void TimeLeftBar::setupListeners(bool add) {
    // A repeated call with the same value changes nothing, so no handler is added twice and the
    // destructor's call does nothing once dispose() has run. Without a context there is no
    // dispatcher to reach.
    if (!Context::hasInstance() || add == _listening)
        return;
    _listening = add;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(GameEvent::START_GAME, this, &TimeLeftBar::onStartGame);
        bus.addEventListener(GameEvent::GAME_STARTED, this, &TimeLeftBar::onGameStarted);
        bus.addEventListener(GameEvent::PAUSE_GAME, this, &TimeLeftBar::onPauseGame);
        bus.addEventListener(GameEvent::RESUME_GAME, this, &TimeLeftBar::onResumeGame);
        bus.addEventListener(GameEvent::END_GAME, this, &TimeLeftBar::onEndGame);
        bus.addEventListener(HelperEvent::ACTIVATE_HELPER, this, &TimeLeftBar::onActivateHelper);
        bus.addEventListener(RESIZE, this, &TimeLeftBar::onResize);
    } else {
        bus.removeEventListener(GameEvent::START_GAME, this, &TimeLeftBar::onStartGame);
        bus.removeEventListener(GameEvent::GAME_STARTED, this, &TimeLeftBar::onGameStarted);
        bus.removeEventListener(GameEvent::PAUSE_GAME, this, &TimeLeftBar::onPauseGame);
        bus.removeEventListener(GameEvent::RESUME_GAME, this, &TimeLeftBar::onResumeGame);
        bus.removeEventListener(GameEvent::END_GAME, this, &TimeLeftBar::onEndGame);
        bus.removeEventListener(HelperEvent::ACTIVATE_HELPER, this, &TimeLeftBar::onActivateHelper);
        bus.removeEventListener(RESIZE, this, &TimeLeftBar::onResize);
        // The timer's ticks go with the other subscriptions.
        _timer->stop();
    }
}

int32_t TimeLeftBar::timeLeft() const {
    return std::max(0, _total - _timer->currentCount());
}

bool TimeLeftBar::running() const {
    return _timer->running();
}

// The level's seconds, which the game model has just set: without them the
// countdown would start from nothing and never run.
void TimeLeftBar::onStartGame(platform::Event&) {
    _timer->reset();
    _total = Context::gameModel().timeLeft();
    // With a total of 0 the limit is still 1, but start() refuses to run the timer when no time is
    // left.
    _timer->setRepeatCount(std::max(1, _total));
    tick();
}

void TimeLeftBar::onGameStarted(platform::Event&) {
    start();
    tick();
}

void TimeLeftBar::onPauseGame(platform::Event&) {
    _timer->stop();
}

void TimeLeftBar::onEndGame(platform::Event&) {
    _timer->stop();
}

void TimeLeftBar::onResumeGame(platform::Event&) {
    if (timeLeft() > 0)
        start();
}

void TimeLeftBar::start() {
    // While the listeners are off the timer stays stopped, even when addExtraTime() asks for a
    // start.
    if (_listening && timeLeft() > 0)
        _timer->start();
}

void TimeLeftBar::tick() {
    const int32_t left = timeLeft();
    _txtTimeLeft->setText(formatTime(left));
    // Only a change reaches the model, so the time running out pauses the
    // level once however often the bar shows the zero.
    GameModel& model = Context::gameModel();
    // Worked out before setTimeLeft(), which would bring the model to zero and hide the change. A
    // level whose total is 0 from the start finds the model at zero already and reports nothing.
    const bool runningOut = left == 0 && model.timeLeft() > 0;
    if (left != model.timeLeft())
        model.setTimeLeft(left);
    if (left == 0)
        _timer->stop();
    // Comes last, when the text, the model and the timer already reflect that time is up.
    if (runningOut)
        FinalManager::checkOutOfTime();
}

void TimeLeftBar::addExtraTime(int32_t seconds) {
    // The seconds gone are folded into the new total because the timer's count restarts: with a
    // total of 60, 45 gone and 30 added, the total becomes 45 and the count 0, so 45 seconds are
    // left. The count has to be read before reset().
    _total = std::max(0, _total + seconds - _timer->currentCount());
    _timer->reset();
    _timer->setRepeatCount(std::max(1, _total));
    start();
    tick();
}

void TimeLeftBar::onActivateHelper(platform::Event& event) {
    auto* activate = dynamic_cast<HelperEvent*>(&event);
    if (!activate || !activate->helper())
        return;
    const std::string& name = *activate->helper();
    if (name != EXTRA_TIME && name != TIME_BONUS)
        return;
    HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name);
    // Both helpers keep their seconds under the same key; an unknown helper, or one whose
    // parameters are not an object, adds nothing.
    const int32_t extra = helper && helper->params().is_object() ? helper->params().value(EXTRA_TIME, 0) : 0;
    if (extra > 0)
        addExtraTime(extra);
}

void TimeLeftBar::onResize(platform::Event&) {
    if (Context::isMobile())
        applyOrientation();
}

void TimeLeftBar::applyOrientation() {
    const bool landscape = Context::isLandscape();
    // Landscape and portrait use different pictures, hence the size readjustment after the swap. A
    // missing texture leaves the old picture in place, and the texts are laid out either way.
    platform::TexturePtr texture =
        _support ? Context::assetsManager().getTexture(landscape ? "bars/timeBar" : "bars/scoreBar")
                 : nullptr;
    if (texture) {
        _support->setTexture(texture);
        _support->readjustSize();
    }
    const std::string keys = prefix();
    LayoutManager::apply(_lblTimeLeft.get(), keys + "lblTimeLeft");
    LayoutManager::apply(_txtTimeLeft.get(), keys + "txtTimeLeft");
}

void TimeLeftBar::dispose() {
    if (disposed())
        return;
    setupListeners(false);
    // Needed on its own, since setupListeners(false) returns early when the listeners were never
    // on.
    _timer->stop();
    platform::Sprite::dispose();
}

}  // namespace dromly

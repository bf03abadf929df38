#include "single/view/alerts/OutOfMovesAlert.h"

#include <cmath>
#include <string>

#include "core/managers/LayoutManager.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/view/bars/CoinsBar.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

constexpr float TIMER_TEXT_SHIFT = 5;

}  // namespace

int32_t OutOfMovesAlert::countdownLength(const platform::Value& config) {
    auto found = config.is_object() ? config.find("GET_MORE_MOVES_TIME") : config.end();
    if (found == config.end() || !found->is_number())
        return DEFAULT_TIME;
    const double seconds = found->get<double>();
    if (!std::isfinite(seconds) || seconds < 1)
        return DEFAULT_TIME;
    return static_cast<int32_t>(seconds);
}

void OutOfMovesAlert::createChildren() {
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_outOfMoves_title");
    _message = lang("alert_outOfMoves_body");
    PanelParts::image(*this, "panels/outOfMovesTimer", key("timer"), layoutName());
    _txtTimer = PanelParts::text(*this, key("txtTimer"), " ");
    LayoutManager::position(_txtTimer.get(), key("txtTimer"));
    _txtTimer->setX(_txtTimer->x() - TIMER_TEXT_SHIFT);
    _txtTimer->setY(_txtTimer->y() - TIMER_TEXT_SHIFT);
    _giveUpButton = Button::createButton(PanelParts::texture("panels/closeButton", layoutName()),
                                         [this](const Button::Arguments&) { giveUp(); });
    LayoutManager::apply(_giveUpButton.get(), key("closeButton"));
    addChild(_giveUpButton);
    createCoinsBar();
    _totalTime = countdownLength(Context::config());
    _txtTimer->setText(std::to_string(_totalTime));
    SystemAlert::createChildren();
    // As it begins to slide in.
    scheduleTick();
}

void OutOfMovesAlert::createCoinsBar() {
    _coinsBar = std::make_shared<CoinsBar>();
    _coinsBar->readonlyAddCoinsButton();
    _coinsBar->shiftLayoutAndText();
    LayoutManager::apply(_coinsBar.get(), key("coinsBar"));
    addChild(_coinsBar);
}

void OutOfMovesAlert::scheduleTick() {
    _nextTick = Context::tweener().delayedCall(
        1, [this] { tick(); }, this, lifetime());
}

void OutOfMovesAlert::tick() {
    ++_elapsed;
    _txtTimer->setText(std::to_string(_totalTime - _elapsed));
    if (_elapsed < _totalTime) {
        scheduleTick();
        return;
    }
    _nextTick.reset();
    giveUp();
}

void OutOfMovesAlert::giveUp() {
    if (_givenUp)
        return;
    _givenUp = true;
    if (_nextTick)
        Context::tweener().killTweensOf(_txtTimer.get());
    _nextTick.reset();
    closeAndEnd(GameModel::END_MOVESOUT);
}

void OutOfMovesAlert::dispose() {
    if (Context::hasInstance() && _txtTimer)
        Context::tweener().killTweensOf(_txtTimer.get());
    _nextTick.reset();
    if (_coinsBar)
        _coinsBar->dispose();
    _coinsBar.reset();
    SystemAlert::dispose();
}

}  // namespace dromly

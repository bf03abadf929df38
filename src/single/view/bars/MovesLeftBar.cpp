/*
 * Shows the moves left and plays the effects around that number. The game model holds the true
 * count: events trigger a refresh, and each count ends by reading the model again. Three separate
 * tweens may run side by side, one on the running number, one on the minus text and one on the
 * position of the count, and each is stopped through its own target. Using an extra-moves booster
 * changes the model here, too.
 */
#include "single/view/bars/MovesLeftBar.h"

#include <charconv>
#include <cmath>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/HelperVO.h"

namespace dromly {

namespace {

// Serves as the style of both the count and the minus text, and as the layout key of the count.
const std::string MOVES_STYLE = "MovesLeftBar.txtMovesLeft";
const std::string EXTRA_MOVES = "extraMoves";
const std::string MOVES_BONUS = "movesBonus";
// The horizontal swings of the shake, at one height.
constexpr float SHAKE_PATH[] = {0, -5, 0, 5, 0, -3, 0, 3, 0, -1, 0, 1, 0};

std::shared_ptr<platform::TextField> movesText() {
    auto text = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(MOVES_STYLE));
    text->setTouchable(false);
    return text;
}

}  // namespace

MovesLeftBar::MovesLeftBar() {
    if (platform::TexturePtr back = Context::assetsManager().getTexture("bars/movesLeftBg")) {
        _background = std::make_shared<platform::Image>(back);
        LayoutManager::apply(_background.get(), "MovesLeftBar.background");
        addChild(_background);
    }
    _txtCaption = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("MovesLeftBar.txtCaption"));
    _txtCaption->setText(Context::langManager().getLang("movesLeft_label"));
    _txtCaption->setTouchable(false);
    addChild(_txtCaption);
    _txtMovesLeft = movesText();
    // A placeholder until a level starts; shownNumber() reads it as 0.
    _txtMovesLeft->setText("-");
    placeMovesText();
    addChild(_txtMovesLeft);
    _txtMinus = movesText();
    _txtMinus->setVisible(false);
    addChild(_txtMinus);
    listen(true);
}

MovesLeftBar::~MovesLeftBar() {
    listen(false);
}

void MovesLeftBar::listen(bool add) {
    // The destructor also comes through here, possibly when the context is already gone, and then
    // there is no bus to leave.
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(GameEvent::START_GAME, this, &MovesLeftBar::onLevelStart);
        bus.addEventListener(GameEvent::GAME_STARTED, this, &MovesLeftBar::onLevelStart);
        bus.addEventListener(GameEvent::MOVES_LEFT_CHANGE, this, &MovesLeftBar::onMovesLeftChange);
        bus.addEventListener(GameEvent::PLAY_MINUS_MOVE_ANIMATION, this, &MovesLeftBar::onMinusMove);
        bus.addEventListener(HelperEvent::ACTIVATE_HELPER, this, &MovesLeftBar::onActivateHelper);
        bus.addEventListener("resize", this, &MovesLeftBar::onResize);
    } else {
        bus.removeEventListener(GameEvent::START_GAME, this, &MovesLeftBar::onLevelStart);
        bus.removeEventListener(GameEvent::GAME_STARTED, this, &MovesLeftBar::onLevelStart);
        bus.removeEventListener(GameEvent::MOVES_LEFT_CHANGE, this, &MovesLeftBar::onMovesLeftChange);
        bus.removeEventListener(GameEvent::PLAY_MINUS_MOVE_ANIMATION, this, &MovesLeftBar::onMinusMove);
        bus.removeEventListener(HelperEvent::ACTIVATE_HELPER, this, &MovesLeftBar::onActivateHelper);
        bus.removeEventListener("resize", this, &MovesLeftBar::onResize);
    }
}

void MovesLeftBar::placeMovesText() {
    LayoutManager::apply(_txtMovesLeft.get(), MOVES_STYLE);
}

void MovesLeftBar::showMoves() {
    _txtMovesLeft->setText(std::to_string(Context::gameModel().movesLeft()));
}

void MovesLeftBar::onLevelStart(platform::Event&) {
    // A count still running would overwrite the new level's number at its next update.
    Context::tweener().killTweensOf(&_counter);
    showMoves();
}

void MovesLeftBar::onMovesLeftChange(platform::Event& event) {
    auto* change = dynamic_cast<GameEvent*>(&event);
    // Events of another type and negative counts are ignored.
    if (!change || change->toMovesLeftCount() < 0)
        return;
    countTo(change->toMovesLeftCount());
}

// The number on display, which in the middle of a count is the one reached so far. The whole text
// must parse: "12" gives 12, while "-" or an empty text gives 0.
int32_t MovesLeftBar::shownNumber() const {
    const std::string& text = _txtMovesLeft->text();
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

void MovesLeftBar::countTo(int32_t target) {
    platform::Tweener& tweener = Context::tweener();
    tweener.killTweensOf(&_counter);
    const int32_t shown = shownNumber();
    // From 7 to 6 or to 7 the number is set at once; from 7 to 12 it counts. The direct way shows
    // the model's number, not the target.
    if (std::abs(shown - target) < 2) {
        showMoves();
        return;
    }
    _counter = shown;
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    vars.owner = lifetime();
    // The cast drops the fraction: on the way from 7 to 12, a counter at 9.8 shows 9.
    vars.onUpdate = [this] { _txtMovesLeft->setText(std::to_string(static_cast<int32_t>(_counter))); };
    // Ends on the model's number, so a change made during the count is not lost.
    vars.onComplete = [this] { showMoves(); };
    tweener.to(&_counter, TIME_FOR_TWEEN, {platform::TweenProperty::of(_counter, double(target))}, vars);
}

void MovesLeftBar::onMinusMove(platform::Event&) {
    playMinus();
    shake();
}

void MovesLeftBar::playMinus() {
    const std::string text = "-" + std::to_string(Context::gameModel().timeBombsBlowCount());
    // The same number is already being shown, so a repeated event lets that animation finish. A
    // different number restarts it.
    if (_txtMinus->visible() && _txtMinus->text() == text)
        return;
    platform::Tweener& tweener = Context::tweener();
    // The old tween has to go before the reset below, or it would keep writing its own alpha and
    // y.
    tweener.killTweensOf(_txtMinus.get());
    _txtMinus->setText(text);
    _txtMinus->setVisible(true);
    _txtMinus->setAlpha(1);
    _txtMinus->setX(_txtMovesLeft->x());
    _txtMinus->setY(_txtMovesLeft->y());
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    vars.onComplete = [this] {
        _txtMinus->setText("");
        _txtMinus->setVisible(false);
    };
    platform::TextField& minus = *_txtMinus;
    // Fades to half and sinks by half the text's height, so a text 40 high moves 20 down; the end
    // callback then hides it.
    tweener.to(minus, MINUS_TIME,
               {platform::DisplayProperty::alpha(minus, 0.5),
                platform::DisplayProperty::y(minus, minus.y() + minus.height() / 2)},
               vars);
}

void MovesLeftBar::shake() {
    platform::Tweener& tweener = Context::tweener();
    platform::TextField& moves = *_txtMovesLeft;
    // A shake cut short leaves the text off its place. Putting it back first keeps the new path
    // centred on the layout position instead of drifting.
    tweener.killTweensOf(&moves);
    placeMovesText();
    // The first and last points are the text's own place.
    std::vector<double> path;
    // Skips the first and last entries, as the tween supplies the start and the end itself. With
    // the text at x 100 the path runs 95, 100, 105, 100, 97 and so on to 101, then home to 100.
    for (std::size_t i = 1; i + 1 < std::size(SHAKE_PATH); ++i)
        path.push_back(moves.x() + SHAKE_PATH[i]);
    const double home = moves.x();
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    // Also catches up with a resize that came during the shake, which onResize() skips.
    vars.onComplete = [this] { placeMovesText(); };
    tweener.to(moves, SHAKE_TIME, {platform::DisplayProperty::x(moves, home).through(path)}, vars);
}

void MovesLeftBar::onActivateHelper(platform::Event& event) {
    auto* activate = dynamic_cast<HelperEvent*>(&event);
    if (!activate || !activate->helper())
        return;
    const std::string& name = *activate->helper();
    if (name != EXTRA_MOVES && name != MOVES_BONUS)
        return;
    HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name);
    // A missing booster, parameters that are not an object, or a missing entry all add 0 moves.
    // With 3 moves left and an entry of 5, the model goes to 8.
    const int32_t extra =
        helper && helper->params().is_object() ? helper->params().value("extraMoves", 0) : 0;
    GameModel& model = Context::gameModel();
    model.setMovesLeft(model.movesLeft() + extra);
    // The moves bonus ends here; only the extra-moves booster touches the rig settings.
    if (name != EXTRA_MOVES)
        return;
    // Set even when the rig system is off, and before the event goes out, so its listeners find
    // the lock in place.
    RigSystemManager::setLockRigLevel3(true);
    if (RigSystemManager::isRigSystemEnabled()) {
        GameEvent update(GameEvent::RIG_STATS_UPDATE);
        Context::dispatcher()->dispatchEvent(update);
    }
}

void MovesLeftBar::onResize(platform::Event&) {
    // Only the shake tweens the text itself. A running count has _counter as its target and does
    // not hold up the placing.
    if (!Context::tweener().isTweening(_txtMovesLeft.get()))
        placeMovesText();
}

void MovesLeftBar::dispose() {
    if (disposed())
        return;
    listen(false);
    // All three tweens have callbacks that use this object and its texts, so they are stopped
    // before the base class disposes of the display.
    platform::Tweener& tweener = Context::tweener();
    tweener.killTweensOf(&_counter);
    tweener.killTweensOf(_txtMovesLeft.get());
    tweener.killTweensOf(_txtMinus.get());
    platform::Sprite::dispose();
}

}  // namespace dromly

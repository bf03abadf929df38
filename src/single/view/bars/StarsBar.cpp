/*
 * Turns the score into a dial angle and up to three lit stars. A game start stores the level and
 * resets the display. Each score update fetches that level's three thresholds, raises the star
 * count if one was passed, turns the dial and rewrites the score text and tooltip. The star count
 * does not fall between resets, and it selects the stretch of the dial in use.
 */
#include "single/view/bars/StarsBar.h"

#include <cmath>
#include <numbers>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/LinearProgress.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

const std::string STAR_SOUND = "starAchieve";
const platform::Point TOOLTIP_OFFSET{0, 100};
// Degrees in one radian: the constants of the class are in degrees, the display objects rotate in
// radians.
constexpr double DEGREES = 180 / std::numbers::pi;

std::shared_ptr<platform::Image> picture(const std::string& texture) {
    platform::TexturePtr found = Context::assetsManager().getTexture(texture);
    return found ? std::make_shared<platform::Image>(found) : nullptr;
}

}  // namespace

StarsBar::StarsBar() {
    _background = picture("bars/starsBarBg");
    if (_background) {
        LayoutManager::apply(_background.get(), "StarsBar.starsBarBg");
        addChild(_background);
        Context::popUpManager().assignToolTip(std::string(), _background,
                                              ToolTipPlacement{.offset = TOOLTIP_OFFSET});
    }
    _txtScore = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("StarsBar.txtScore"));
    _txtScore->setTouchable(false);
    addChild(_txtScore);
    _dial = picture("bars/starsBarProgress");
    if (_dial) {
        LayoutManager::apply(_dial.get(), "StarsBar.starsBarProgress");
        // The layout gives the picture's corner. Moving the position by the same amount as the
        // pivot keeps an unscaled picture in place: at x 100 it becomes 128 with a pivot of 28,
        // and the left edge is still at 100.
        _dial->setX(_dial->x() + DIAL_PIVOT.x);
        _dial->setY(_dial->y() + DIAL_PIVOT.y);
        _dial->setPivotX(DIAL_PIVOT.x);
        _dial->setPivotY(DIAL_PIVOT.y);
        _dial->setTouchable(false);
        addChild(_dial);
    }
    AssetsManager& assets = Context::assetsManager();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        _slots[i] = std::make_shared<LinearProgress>(assets.getTexture("emptyStarStarsBar"),
                                                     assets.getTexture("fullStarStarsBar"));
        _slots[i]->setLimits(0, 1, 0);
        LayoutManager::position(_slots[i].get(), "StarsBar.star" + n);
        _slots[i]->setTouchable(false);
        addChild(_slots[i]);
        // Added after its slot, so that the bright star is drawn over the empty one.
        _brightStars[i] = picture("brightStar");
        if (!_brightStars[i])
            continue;
        _brightStars[i]->alignPivot();
        LayoutManager::position(_brightStars[i].get(), "StarsBar.brightStar" + n);
        _brightStars[i]->setTouchable(false);
        addChild(_brightStars[i]);
    }
    // Needs the text field, the slots and the bright stars, so it follows their creation.
    reset();
    listen(true);
}

StarsBar::~StarsBar() {
    listen(false);
}

void StarsBar::listen(bool add) {
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(GameEvent::START_GAME, this, &StarsBar::onStartGame);
        bus.addEventListener(ScoreEvent::SCORE_UPDATE, this, &StarsBar::onScoreUpdate);
    } else {
        bus.removeEventListener(GameEvent::START_GAME, this, &StarsBar::onStartGame);
        bus.removeEventListener(ScoreEvent::SCORE_UPDATE, this, &StarsBar::onScoreUpdate);
    }
}

double StarsBar::dialRotation() const {
    return _dial ? _dial->rotation() * DEGREES : ROTATION_START;
}

// Stars count from 1. A number outside 1 to 3 makes at() throw.
bool StarsBar::isStarBright(int32_t star) const {
    const auto& bright = _brightStars.at(std::size_t(star - 1));
    return bright && bright->visible();
}

void StarsBar::reset() {
    _currentStars = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _slots[i]->setValue(0);
        _slots[i]->setVisible(true);
        if (_brightStars[i]) {
            // A pulse still running would go on writing the scale after it is set back to 1.
            Context::tweener().killTweensOf(_brightStars[i].get());
            _brightStars[i]->setScale(1);
            _brightStars[i]->setVisible(false);
        }
    }
    if (_dial)
        _dial->setRotation(float(ROTATION_START / DEGREES));
    updateTooltip();
}

void StarsBar::onStartGame(platform::Event& event) {
    if (auto* start = dynamic_cast<GameEvent*>(&event))
        _level = start->level();
    reset();
}

void StarsBar::onScoreUpdate(platform::Event&) {
    const LevelsModel& levels = Context::levelsModel();
    // Until a game start has given a level above 0, the user's current level supplies the
    // thresholds.
    const int32_t level = _level > 0 ? _level : Context::userModel().currentLevel();
    updateStars(Context::gameModel().score(), levels.getLevelThreshold(1, level),
                levels.getLevelThreshold(2, level), levels.getLevelThreshold(3, level));
    updateTooltip();
}

// Tests the highest threshold first, so one large gain can light several stars. With thresholds
// 100, 200 and 300, a first score of 250 gives two stars: both light up, only the second pulses,
// and the sound plays once.
void StarsBar::updateStars(int32_t score, int32_t t1, int32_t t2, int32_t t3) {
    int32_t reached = 0;
    if (_currentStars < 3 && score >= t3)
        reached = 3;
    else if (_currentStars < 2 && score >= t2)
        reached = 2;
    else if (_currentStars < 1 && score >= t1)
        reached = 1;
    if (reached > 0) {
        _currentStars = reached;
        for (int32_t star = 1; star <= reached; ++star)
            lightStar(star, star == reached);
        Context::soundsManager().playSound(STAR_SOUND);
    }
    if (_dial) {
        // Uses the star count just updated. In the example above the progress is 72 units, so the
        // hand stands at 120 - 1.2 * 72 = 33.6 degrees.
        const double units = progressFor(_currentStars, score, t1, t2, t3);
        _dial->setRotation(float((ROTATION_START - ROTATION_STEP * units) / DEGREES));
    }
}

// Maps the score to 0 to 15 units before the first star, 15 to 45 before the second and 45 to 99
// before the third. The stretches meet at the thresholds: for 250 between 200 and 300 it gives 45
// + 54 * 50 / 100 = 72. Thresholds less than 1 apart return the end of their stretch, which avoids
// a division by zero, and a score above the third stays at 99.
double StarsBar::progressFor(int32_t stars, double score, double t1, double t2, double t3) {
    if (stars <= 0)
        return t1 < 1 ? 15 : 15 * score / t1;
    if (stars == 1)
        return t2 - t1 < 1 ? 45 : 15 + 30 * (score - t1) / (t2 - t1);
    if (t3 - t2 < 1 || score > t3)
        return 99;
    return 45 + 54 * (score - t2) / (t3 - t2);
}

void StarsBar::lightStar(int32_t star, bool pulse) {
    const std::size_t i = std::size_t(star - 1);
    _slots[i]->setVisible(false);
    platform::Image* bright = _brightStars[i].get();
    if (!bright)
        return;
    bright->setVisible(true);
    if (!pulse)
        return;
    // One repeat in yoyo mode brings the star back to its normal size: 0.2 seconds up to 1.3 and
    // 0.2 seconds down.
    platform::TweenVars vars;
    vars.yoyo = true;
    vars.repeat = 1;
    Context::tweener().to(*bright, PULSE_TIME,
                          {platform::DisplayProperty::scaleX(*bright, PULSE_SCALE),
                           platform::DisplayProperty::scaleY(*bright, PULSE_SCALE)},
                          vars);
}

// The text beside the dial and the tooltip share one formatted string, so they cannot differ.
void StarsBar::updateTooltip() {
    const std::string score =
        StringUtil::addDigitSeparators(Context::gameModel().score(), Context::langManager().digitSeparator());
    _txtScore->setText(score);
    if (_background)
        Context::popUpManager().assignToolTip(Context::langManager().getLang("score_label") + " " + score,
                                              _background, ToolTipPlacement{.offset = TOOLTIP_OFFSET});
}

void StarsBar::dispose() {
    if (disposed())
        return;
    listen(false);
    if (_background)
        Context::popUpManager().clearToolTip(_background.get());
    // The tweens work on the star pictures, so they are stopped before the base class disposes of
    // the bar.
    for (const auto& bright : _brightStars)
        if (bright)
            Context::tweener().killTweensOf(bright.get());
    platform::Sprite::dispose();
}

}  // namespace dromly

/*
 * Fits the ordinary result panel to the end-game loop through the base class's hooks. prepareData
 * puts the loop's level into the input, the base builds the children, and updateContent reports
 * the ending to the loop model and swaps in the loop's picture, title and thermometer. The buttons
 * stay disabled until a delayed call reaches showButtons. Whether a gift was won is remembered
 * from updateContent to close, which may still have to claim it.
 */
#include "single/view/panels/LevelEndPanelEgl.h"

#include <utility>

#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/LivesModel.h"
#include "single/view/components/egl/ThermometerEGL.h"
#include "single/view/panels/LoopPanelParts.h"

namespace dromly {

namespace {

const std::string SUCCESS = "endSuccess";

std::string endingOf(const platform::Value& summary) {
    if (!summary.is_object())
        return {};
    auto found = summary.find("ending");
    return found != summary.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// The loop's level replaces any number the opener sent. It is also written back into initObj
// because the base class later builds EndGoals from that same object; input of another kind is
// first replaced by an empty object so that it can take the key.
void LevelEndPanelEgl::prepareData() {
    _levelNo = Context::endGameLoopModel().currentLevelNo();
    if (!initObj.is_object())
        initObj = platform::Value::object();
    initObj["levelNo"] = _levelNo;
}

void LevelEndPanelEgl::updateContent() {
    EndGameLoopModel& loop = Context::endGameLoopModel();
    const std::string ending = endingOf(initObj);
    const bool success = ending == SUCCESS;
    // The played position and the gift must be read before endGame(). After it, currentLevel() is
    // asked again, and that answer is where the thermometer moves to.
    _playedPosition = loop.currentLevel();
    _loopPicture = LoopPanelParts::replacePicture(
        *this, _highScores.get(), _picture.get(),
        success ? LoopPanelParts::COMPLETE_PICTURE : LoopPanelParts::FAILED_PICTURE);
    LoopPanelParts::writeTitle(_txtLevel.get(), success ? COMPLETE_TITLE_KEY : FAILED_TITLE_KEY,
                               _playedPosition);
    _thermometer = LoopPanelParts::hangThermometer(*this);
    // A gift needs both a win and a position that closes its reward stretch: if the stretch ends
    // at 5, winning 5 gives the gift and winning 4 does not.
    _gift = success && loop.getLevelRewardParamsByLevelNo(_playedPosition).endLevelNo == _playedPosition;
    loop.endGame(_levelNo, ending);
    _thermometer->playLevelCompleteAnimation(loop.currentLevel(), _gift, success, false);
    for (Button* button : {_closeButton.get(), _continueButton.get(), _tryAgainButton.get()})
        if (button)
            button->setIsEnabled(false);
    const double delay =
        _gift ? loop.delayBeforeCloseButtonEnabledWithGiftBox() : loop.delayBeforeCloseButtonEnabled();
    // The callback uses this panel, so it is tied to the panel's lifetime, and dispose also kills
    // it.
    _buttonsDelay = Context::tweener().delayedCall(
        delay, [this] { showButtons(); }, nullptr, lifetime());
}

void LevelEndPanelEgl::showButtons() {
    if (!Context::endGameLoopModel().isAvailable()) {
        if (_tryAgainButton)
            _tryAgainButton->setVisible(false);
        if (_continueButton)
            _continueButton->setVisible(true);
    }
    using DO = platform::DisplayObject;
    for (Button* button : {_closeButton.get(), _continueButton.get(), _tryAgainButton.get()}) {
        if (!button)
            continue;
        // Enabled before the fade begins, so a button can be pressed while its alpha still climbs
        // from 0.5 to the value it had.
        button->setIsEnabled(true);
        platform::TweenVars vars;
        vars.owner = lifetime();
        Context::tweener().from(
            *button, BUTTON_FADE_TIME,
            {platform::TweenProperty::of(*button, "alpha", &DO::alpha, &DO::setAlpha, BUTTON_FADE_FROM)},
            std::move(vars));
    }
}

void LevelEndPanelEgl::onTryAgain() {
    const int32_t level = _levelNo;
    close();
    if (Context::livesModel().fullLives() >= 1) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_START_PANEL_EGL, {{"initObj", {{"levelNo", level}}}});
        Context::dispatcher()->dispatchEvent(open);
    } else {
        OpenAlertEvent noLives(OpenAlertEvent::NO_LIVES_ALERT,
                               {{"initObj", {{"levelNo", level}, {"isEgl", true}}}});
        Context::dispatcher()->dispatchEvent(noLives);
    }
}

// Does nothing without a gift, after an earlier claim, or once the thermometer has opened the
// reward panel. The flag is set before the dispatch, so a listener that closes this panel cannot
// cause a second claim.
void LevelEndPanelEgl::claimUnopenedGift() {
    if (!_gift || _giftClaimed || (_thermometer && _thermometer->rewardPanelOpened()))
        return;
    _giftClaimed = true;
    GameEvent claim(GameEvent::END_GAME_LOOP);
    Context::dispatcher()->dispatchEvent(claim);
}

void LevelEndPanelEgl::close(CloseCallback onClose) {
    // Comes before the base close, while the thermometer can still be asked whether it opened the
    // reward panel; dispose lets go of it.
    claimUnopenedGift();
    LevelEndPanel::close(std::move(onClose));
}

void LevelEndPanelEgl::onPlaced() {
    LoopPanelParts::keepOnTheStage(*this);
}

void LevelEndPanelEgl::dispose() {
    if (disposed())
        return;
    // The delayed call goes first, since it would otherwise enable buttons and start new fades on
    // a panel being taken apart. Fades already running are stopped before the base class removes
    // the children.
    if (_buttonsDelay)
        _buttonsDelay->kill();
    for (Button* button : {_closeButton.get(), _continueButton.get(), _tryAgainButton.get()})
        if (button)
            Context::tweener().killTweensOf(button);
    LevelEndPanel::dispose();
    _loopPicture.reset();
    _thermometer.reset();
}

}  // namespace dromly

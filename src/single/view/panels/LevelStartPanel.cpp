/*
 * Builds the panel for a chosen level and leads from Play into the game screen. createChildren
 * records the level in the user model, refuses one the catalogue lacks, adds the children in
 * drawing order and sets the round hash, while the tutorial trigger waits for the end of the
 * opening transition. A press on Play runs play, close, startLevel and gotoGameScreen in that
 * order, all within the same call.
 */
#include "single/view/panels/LevelStartPanel.h"

#include <string>
#include <utility>
#include <vector>

#include "core/events/PanelEvent.h"
#include "core/events/ScreenEvent.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/StatsController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/view/components/BoostersSelector.h"
#include "single/view/components/HighScores.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/panels/StartGoals.h"

namespace dromly {

namespace {

const std::string WHO = "LevelStartPanel";

std::string key(const std::string& part) {
    return LevelStartPanel::LAYOUT_KEY + "." + part;
}

// Takes a reference that is not const, so callers build a named event first and cannot pass a
// temporary.
void send(platform::Event& event) {
    Context::dispatcher()->dispatchEvent(event);
}

}  // namespace

void LevelStartPanel::prepareData() {
    // Input that is not an object yields end() as well, so one comparison covers both that case
    // and a missing key. Either one, or a value that is not a number, gives level 0.
    auto found = initObj.is_object() ? initObj.find("levelNo") : initObj.end();
    _levelNo = found != initObj.end() && found->is_number() ? static_cast<int32_t>(found->get<double>()) : 0;
    Context::userModel().setCurrentLevel(_levelNo);
}

void LevelStartPanel::createChildren() {
    prepareData();
    // Only levels of the catalogue can be shown; anything else stays shut.
    if (!Context::levelsModel().getLevel(_levelNo)) {
        LogUtil::log(WHO, "no level " + std::to_string(_levelNo) + ", the panel stays closed");
        // Named with its class, so that no override of close() runs for a panel that was never
        // built.
        Panel::close();
        return;
    }
    Context::helpersModel().restoreAllCosts();
    // First, so that it lies behind the whole panel.
    _highScores = std::make_shared<HighScores>(_levelNo);
    LayoutManager::apply(_highScores.get(), key("highScores"));
    addChild(_highScores);
    createCommonChildren(LAYOUT_KEY);
    if (_support)
        _support->setTouchable(false);
    _txtLevel = PanelParts::text(*this, key("txtLevel"),
                                 Context::langManager().getLang("panel_levelStart_level", _levelNo));
    _picture = PanelParts::image(*this, PICTURE_TEXTURE, key("picture"), WHO);
    createStars();
    _boosters = std::make_shared<BoostersSelector>(_levelNo);
    LayoutManager::position(_boosters.get(), key("boosters"));
    addChild(_boosters);
    _playButton = PanelParts::button(
        *this, PLAY_BUTTON_TEXTURE, Context::langManager().getLang("button_play"), key("playButton"),
        [this] { play(); }, WHO);
    _goalSupport = PanelParts::image(*this, GOAL_SUPPORT_TEXTURE, key("goalSupport"), WHO);
    _startGoals = std::make_shared<StartGoals>(initObj);
    LayoutManager::position(_startGoals.get(), key("startGoals"));
    addChild(_startGoals);
    // Again, on top: its booster tooltip covers the goals row.
    addChild(_boosters);
    addEventListener(PanelEvent::ON_OPEN_TRANSITION_COMPLETE, this, &LevelStartPanel::onOpened);
    // The weak pointer lets tutorials refer to the panel without keeping it alive. The name
    // registered here is the one onOpened later sends as the trigger, so this has to come first.
    Context::tutorialsModel().registerOrigin(TUTORIAL_ORIGIN,
                                             std::weak_ptr<platform::DisplayObject>(sharedFromThis()));
    updateContent();
    announceContentReady();
    // Reached only by an accepted level. LevelEndPanel clears the hash again when it closes.
    Context::statsController().setRoundHash();
    _highScores->dockToScreenBottom();
}

// Each slot gets one image, full or empty: with 2 stars earned, slots 0 and 1 are full and slot 2
// is empty. Nothing is animated, as these stars come from the user model and not from a fresh
// attempt.
void LevelStartPanel::createStars() {
    _stars = std::make_shared<platform::Sprite>();
    LayoutManager::apply(_stars.get(), key("stars"));
    const int32_t earned = Context::userModel().getLevelStars(_levelNo);
    for (int i = 0; i < 3; ++i)
        PanelParts::star(*_stars, i, i < earned, WHO);
    _stars->setTouchable(false);
    addChild(_stars);
}

void LevelStartPanel::onPlaced() {
    if (Context::isMobile() && _highScores)
        PanelParts::dockStripClear(*this, *_highScores);
}

void LevelStartPanel::onOpened(platform::Event&) {
    TutorialEvent trigger(TutorialEvent::TRIGGER_TUTORIAL,
                          {{"trigger", TUTORIAL_ORIGIN}, {"triggerValue", _levelNo}});
    send(trigger);
    // Now that the panel stands at its final place.
    if (Context::isMobile() && _highScores) {
        _highScores->widenAcrossScreen(scaleX());
        _highScores->dockToScreenBottom();
    }
}

void LevelStartPanel::play() {
    // Read before the tutorial is told to close, because afterwards the model may no longer report
    // it; startLevel needs the earlier answer.
    _wasPrelevelTutorial = Context::tutorialsModel().isTutorial();
    TutorialEvent closeTutorial(TutorialEvent::CLOSE_TUTORIAL);
    send(closeTutorial);
    // Only a debt stops the start: a balance of 0 goes on, while -1 opens the alert and leaves
    // this panel open.
    if (Context::userModel().coins() < 0) {
        OpenAlertEvent noCoins(OpenAlertEvent::NO_CURRENCY_ALERT, {{"initObj", "coins"}});
        send(noCoins);
        return;
    }
    close([this] { startLevel(); });
}

void LevelStartPanel::startLevel() {
    AutoPopController::clearPendingEvents();
    gotoGameScreen();
    // Must follow gotoGameScreen, which reads the selection. The level thus still receives the
    // boosters picked during the tutorial, and the selection is emptied only afterwards.
    if (_wasPrelevelTutorial)
        BoostersSelector::clearSelectedBoosters();
}

void LevelStartPanel::gotoGameScreen() {
    // Starts as an empty array, so the game screen is sent a list even when no booster was chosen
    // or no selector exists.
    platform::Value boosters = platform::Value::array();
    for (const auto& name : _boosters ? _boosters->selectedBoosters() : std::vector<std::string>{})
        boosters.push_back(name);
    ScreenEvent change(
        ScreenEvent::CHANGE_SCREEN,
        {{"screenName", "gameScreen"}, {"initObj", {{"level", _levelNo}, {"boosters", boosters}}}});
    send(change);
}

// The close starts before the callback: the screen change the callback asks
// for ends a close under way, so the panel never slides over the level.
void LevelStartPanel::close(CloseCallback onClose) {
    // Holds the panel until the callback has returned. The callback uses this panel's members, and
    // closing or the screen change could drop the last other reference to it.
    const auto keep = sharedFromThis();
    Panel::close();
    if (onClose)
        onClose();
}

// A second call returns at once. The goals and the strip are null after a refused level, hence the
// checks. Once the pointers are reset, onPlaced finds no strip to dock and does nothing.
void LevelStartPanel::dispose() {
    if (disposed())
        return;
    removeEventListener(PanelEvent::ON_OPEN_TRANSITION_COMPLETE, this, &LevelStartPanel::onOpened);
    if (_startGoals)
        _startGoals->dispose();
    if (_highScores)
        _highScores->dispose();
    removeChildren(0, -1, true);
    _startGoals.reset();
    _highScores.reset();
    _boosters.reset();
    _stars.reset();
    Panel::dispose();
}

}  // namespace dromly

/*
 * Turns the level-end summary in initObj into a result panel and sends the player on from it.
 * createChildren takes the level number through prepareData, refuses a level the catalogue lacks,
 * adds the children in drawing order and then calls updateContent, so a subclass can alter
 * finished children. The ending decides the picture, the level text and which single button is
 * made. Both button handlers close the panel first and only then turn to the map or dispatch an
 * event.
 */
#include "single/view/panels/LevelEndPanel.h"

#include <string>

#include "core/events/PanelEvent.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/StatsController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/components/HighScores.h"
#include "single/view/panels/EndGoals.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

const std::string WHO = "LevelEndPanel";
const std::string SUCCESS = "endSuccess";
constexpr double STAR_START_SCALE = 1.4;
constexpr double STAR_DELAY = 0.3;
constexpr double STAR_STEP = 0.3;

std::string key(const std::string& part) {
    return LevelEndPanel::LAYOUT_KEY + "." + part;
}

// The pointer returned leads into the record itself, so it holds only while the record lives and
// keeps that entry. A record that is not an object and a missing name both give null.
const platform::Value* field(const platform::Value& record, const char* name) {
    if (!record.is_object())
        return nullptr;
    auto found = record.find(name);
    return found == record.end() ? nullptr : &*found;
}

// A missing or non-numeric entry counts as 0, and a fraction is cut off: 2.9 becomes 2. A summary
// without "levelNo" therefore asks the catalogue for level 0.
int64_t numberOf(const platform::Value& record, const char* name) {
    const platform::Value* found = field(record, name);
    return found && found->is_number() ? static_cast<int64_t>(found->get<double>()) : 0;
}

}  // namespace

void LevelEndPanel::prepareData() {
    _levelNo = static_cast<int32_t>(numberOf(initObj, "levelNo"));
}

void LevelEndPanel::createChildren() {
    prepareData();
    // Only levels of the catalogue can be shown; anything else stays shut.
    if (!Context::levelsModel().getLevel(_levelNo)) {
        LogUtil::log(WHO, "no level " + std::to_string(_levelNo) + ", the panel stays closed");
        // Named with its class, this skips the overrides of close(): a panel that was never built
        // clears no round hash and sends no funnel step.
        Panel::close();
        return;
    }
    const platform::Value* ending = field(initObj, "ending");
    // Only the exact success string is a win; a missing ending or one that is not a string shows
    // the failed version.
    _won = ending && ending->is_string() && ending->get<std::string>() == SUCCESS;
    auto& lang = Context::langManager();
    _highScores = std::make_shared<HighScores>(_levelNo);
    LayoutManager::apply(_highScores.get(), key("highScores"));
    addChild(_highScores);
    createCommonChildren(LAYOUT_KEY);
    if (_support)
        _support->setTouchable(false);
    _txtLevel = PanelParts::text(
        *this, key("txtLevel"),
        lang.getLang(_won ? "panel_levelComplete_level" : "panel_levelFailed_level", _levelNo));
    _picture = PanelParts::image(*this, _won ? COMPLETE_PICTURE : FAILED_PICTURE, key("picture"), WHO);
    if (ENABLE_COINS_FOR_STARS)
        _ribbon = PanelParts::image(*this, "panels/ribbon", key("ribbon"), WHO);
    createStars(static_cast<int32_t>(numberOf(initObj, "stars")));
    _txtScore = PanelParts::text(
        *this, key("txtScore"),
        lang.getLang("panel_levelComplete_levelScore", PanelParts::digits(numberOf(initObj, "score"))));
    if (ENABLE_COINS_FOR_STARS)
        createPrize();
    _endGoals = std::make_shared<EndGoals>(initObj);
    LayoutManager::position(_endGoals.get(), key("endGoals"));
    addChild(_endGoals);
    createButton();
    // Must follow createButton: the loop's subclass replaces the picture, rewrites the title and
    // disables the buttons here, so all of them have to exist by now.
    updateContent();
    announceContentReady();
    placeStrip();
    // The panel was still sliding in: placed again where it comes to rest.
    addEventListener(PanelEvent::ON_OPEN_TRANSITION_COMPLETE, this, &LevelEndPanel::onOpened);
}

// Outside mobile the strip keeps the place its layout gave it. The panel's scale is handed over
// because the strip is a child of the panel and is scaled along with it.
void LevelEndPanel::placeStrip() {
    if (Context::isMobile() && _highScores) {
        _highScores->widenAcrossScreen(scaleX());
        _highScores->dockToScreenBottom();
    }
}

// The strip is null before createChildren makes it, after a refused level and after dispose, so a
// placement at such a time does nothing.
void LevelEndPanel::onPlaced() {
    if (Context::isMobile() && _highScores)
        PanelParts::dockStripClear(*this, *_highScores);
}

void LevelEndPanel::onOpened(platform::Event&) {
    placeStrip();
}

// An empty star goes into each of the three slots, and a full one is laid over the first earned
// slots. With 2 earned, slots 0 and 1 get both and slot 2 stays empty; 0 or less leaves all empty,
// and more than 3 looks like 3.
void LevelEndPanel::createStars(int32_t earned) {
    _stars = std::make_shared<platform::Sprite>();
    LayoutManager::position(_stars.get(), key("stars"));
    _stars->setTouchable(false);
    addChild(_stars);
    for (int i = 0; i < 3; ++i) {
        PanelParts::star(*_stars, i, false, WHO);
        if (i < earned)
            if (auto full = PanelParts::star(*_stars, i, true, WHO))
                doStarAnimation(*full, i);
    }
}

// The wait grows with the slot: 0.3 for the first star, 0.6 for the second and 0.9 for the third,
// so they drop in from left slot index to right in turn.
void LevelEndPanel::doStarAnimation(platform::DisplayObject& star, int index) {
    PanelParts::popIn(star, star.lifetime(), STAR_START_SCALE, STAR_DELAY + STAR_STEP * index,
                      {{0.8, 0.3}, {1.1, 0.3}, {1, 0.2}});
}

void LevelEndPanel::createPrize() {
    _txtCurrencyWon =
        PanelParts::text(*this, key("txtCurrencyWon"), std::to_string(numberOf(initObj, "prize")));
    if (UserModel::STARS_CURRECY == "coins")
        _coinSymbol = PanelParts::image(*this, "bars/coin", key("coinSymbol"), WHO);
    else
        _cashSymbol = PanelParts::image(*this, "bars/cash", key("cashSymbol"), WHO);
}

// Just one of the two button pointers is set, so other code must test each for null. Both buttons
// share one layout key and so take the same place. The retry handler calls the virtual onTryAgain,
// which lets a subclass open its own panel.
void LevelEndPanel::createButton() {
    auto& lang = Context::langManager();
    if (_won)
        _continueButton = PanelParts::button(
            *this, BUTTON_TEXTURE, lang.getLang("button_continue"), key("tryAgainButton"),
            [this] { onContinue(); }, WHO);
    else
        _tryAgainButton = PanelParts::button(
            *this, BUTTON_TEXTURE, lang.getLang("button_tryAgain"), key("tryAgainButton"),
            [this] { onTryAgain(); }, WHO);
}

// The road goes on: the marker leaves the house just won for the next one.
void LevelEndPanel::onContinue() {
    close();
    if (MapScreen* map = Context::root().mapScreen())
        map->showLaunchLevel();
}

void LevelEndPanel::onTryAgain() {
    // Copied before closing, so that nothing below depends on the panel's members once it has been
    // told to go.
    const int32_t level = _levelNo;
    close();
    if (Context::livesModel().fullLives() >= 1) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_START_PANEL, {{"initObj", {{"levelNo", level}}}});
        Context::dispatcher()->dispatchEvent(open);
    } else {
        OpenAlertEvent noLives(OpenAlertEvent::NO_LIVES_ALERT,
                               {{"initObj", {{"levelNo", level}, {"isEgl", false}}}});
        Context::dispatcher()->dispatchEvent(noLives);
    }
}

// Clears the round hash that LevelStartPanel sets when it is built. Both funnel limits are
// exclusive: level 1 and MAX_FUNNEL_LEVEL itself send nothing, while level 2 sends "closePanel2"
// if the maximum is above 2.
void LevelEndPanel::close(CloseCallback onClose) {
    Context::statsController().clearRoundHash();
    const int32_t level = _levelNo;
    Panel::close(std::move(onClose));
    if (level > 1 && level < SetupMap::MAX_FUNNEL_LEVEL)
        FunnelController::funnel("closePanel" + std::to_string(level));
}

// The guard keeps a repeated call from tearing down twice. The goals and the strip may be null, as
// they are after a refused level, hence the checks.
void LevelEndPanel::dispose() {
    if (disposed())
        return;
    removeEventListener(PanelEvent::ON_OPEN_TRANSITION_COMPLETE, this, &LevelEndPanel::onOpened);
    if (_endGoals)
        _endGoals->dispose();
    if (_highScores)
        _highScores->dispose();
    removeChildren(0, -1, true);
    _endGoals.reset();
    _highScores.reset();
    _stars.reset();
    Panel::dispose();
}

}  // namespace dromly

/*
 * Builds a toggle cell for each pre-level helper of the level's mode, plus three video buttons,
 * and keeps the player's choice in a static list that outlives the object. A press runs toggle,
 * which edits the list and, when nothing is owned, goes through takePackage to a free package or
 * the purchase panel; onPurchaseClosed then settles the cell. Bus events drive refreshCell for the
 * stock and checkAds and checkCooldowns for the videos. Cells and their parts are looked up by the
 * helper name held in the button's data.
 */
#include "single/view/components/BoostersSelector.h"

#include <algorithm>
#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/events/AdsEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/components/BoosterToolTip.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return BoostersSelector::LAYOUT_KEY + "." + part;
}

platform::TexturePtr texture(const std::string& name) {
    return PanelParts::texture(name, BoostersSelector::LAYOUT_KEY);
}

std::string nameOf(const Button& button) {
    return button.data().is_string() ? button.data().get<std::string>() : "";
}

int32_t maxCompletedLevel() {
    return Context::userModel().maxCompletedLevel();
}

// The plain and the bought look of a cell hold for all its unselected
// states.
void setNormalSkin(Button& button, const std::string& name) {
    platform::TexturePtr skin = texture(name);
    button.setUpSkin(skin);
    button.setOverSkin(skin);
    button.setDownSkin(std::move(skin));
}

}  // namespace

// The order counts: the video buttons look at the finished cells to decide whether they show, and
// applyMemory needs the cells and their amounts to restore the choice.
BoostersSelector::BoostersSelector(int32_t levelNo) : _levelNo(levelNo) {
    _mode = Context::levelsModel().getMode(levelNo);
    HelpersModel& helpers = Context::helpersModel();
    _boostersGroup =
        std::make_shared<Group>(Group::HORIZONTAL_LAYOUT, PanelParts::number(key("boostersGroup.gap"), 0));
    addChild(_boostersGroup);
    for (const HelpersModel::HelperPtr& helper : helpers.filterByMode(helpers.preLevelHelpers(), _mode))
        createBooster(helper->name());
    _boostersGroup->updateLayout();
    // Once filled: an empty group has no size to scale.
    LayoutManager::apply(_boostersGroup.get(), key("boostersGroup"));
    createRewardedAdButtons();
    listen(true);
    applyMemory();
}

// Data, icon, amount and plus are in place before lock and refreshCell run, because these find the
// parts by name. The button must be in _boosters by then too, or refreshCell would find no cell
// and return.
void BoostersSelector::createBooster(const std::string& name) {
    const HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name);
    ButtonPtr button = Button::createToggleButton(texture(SKIN), texture(SELECTED_SKIN));
    // The action captures a raw pointer: a shared one stored inside the button itself would keep
    // the button alive for ever.
    button->setAction([this, cell = button.get()](const Button::Arguments&) { toggle(*cell); });
    button->setRawTouch(
        [this](platform::TouchEvent& event, Button& touched) { onBoosterTouch(event, touched); });
    button->setData(name);
    if (platform::TexturePtr picture = texture("helpers/" + name + "Large"))
        _icons[name] = Button::addIcon(*button, std::move(picture), "alignCenter-alignMiddle",
                                       platform::Point{0, -ICON_RAISE});
    const auto& content = button->container();
    auto amount = PanelParts::text(*content, key("txtCost"), "0");
    amount->setTouchable(false);
    _amounts[name] = amount;
    if (platform::ImagePtr plus =
            PanelParts::image(*content, "bars/addButton", key("addButton"), LAYOUT_KEY)) {
        plus->setTouchable(false);
        _addButtons[name] = plus;
    }
    _boosters.push_back(button);
    _boostersGroup->addChild(button);
    const int32_t minLevel = helper ? helper->minLevel() : 0;
    // The level that unlocks the booster is itself open to it. With minLevel 9 and level 8 the
    // highest completed, the cell is locked on level 5 but usable on level 9. An unknown helper
    // counts as minLevel 0.
    if (maxCompletedLevel() < minLevel && _levelNo != minLevel)
        lock(*button, minLevel);
    refreshCell(name);
}

// Until its level is won the booster shows grey, undimmed, and tells when it
// unlocks.
void BoostersSelector::lock(Button& button, int32_t minLevel) {
    button.setDisabledSkin(texture(LOCKED_SKIN));
    button.setDisabledEffect(nullptr);
    button.setIsEnabled(false);
    ViewUtil::greyOut(icon(nameOf(button)));
    ToolTipPlacement placement;
    placement.offset = UNLOCK_TOOLTIP_OFFSET;
    Context::popUpManager().assignToolTip(Context::langManager().getLang("tooltip_unlockHelper", minLevel),
                                          button.sharedFromThis(), placement);
}

// A video button shows only where its booster stands in the row and can be
// used, and only while a video of its placement can be offered.
void BoostersSelector::createRewardedAdButtons() {
    AdMediationModel& ads = Context::adMediationModel();
    for (std::size_t index = 0; index < AD_PLACEMENTS.size(); ++index) {
        const std::string& placement = AD_PLACEMENTS[index];
        const std::string part = "rewardedAdButton" + std::to_string(index + 1);
        const bool offered = ads.getItem(placement) != nullptr;
        ButtonPtr button = PanelParts::button(
            *this, REWARDED_AD_TEXTURE, offered ? Context::langManager().getLang("button_free") : "",
            key(part), [this, index] { onRewardedAd(index); }, LAYOUT_KEY);
        // Video button and cell are paired by position: index 0 goes with the first cell of the
        // row. A row shorter than the placement list leaves the surplus buttons hidden, and so
        // does a locked cell.
        const bool governed = index < _boosters.size() && _boosters[index]->isEnabled();
        button->setVisible(governed && ads.isReady() && offered);
        _rewardedAdButtons[index] = std::move(button);
    }
}

// The shared list can still hold a name picked on a level of another mode, since applyMemory only
// weighs names that have a cell in this row. The filter keeps such a name out of the result
// without forgetting it.
std::vector<std::string> BoostersSelector::selectedBoosters() const {
    return Context::helpersModel().filterByMode(_selectedBoosters, _mode);
}

void BoostersSelector::clearSelectedBoosters() {
    _selectedBoosters.clear();
}

std::optional<std::string> BoostersSelector::tutorialOf(const std::string& helper) {
    static const std::map<std::string, std::string> tutorials = {
        {HelpersModel::MOVES_BONUS, "level9_0_extraMovesPrelevel"},
        {HelpersModel::STRIPES, "level24_0_rcBombsPrelevel"},
        {HelpersModel::COLOR_BOMB, "level46_0_colorBombPrelevel"}};
    auto found = tutorials.find(helper);
    return found == tutorials.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool BoostersSelector::isOwned(const std::string& name) const {
    return Context::helpersModel().getAmount(name) > 0;
}

// Brings amount, plus and skin in line with the stock: 3 owned shows "3" on the bought skin, 0
// shows the plain skin, with the plus once the booster's level is completed. A name without a cell
// in this row is ignored.
void BoostersSelector::refreshCell(const std::string& name) {
    Button* button = booster(name);
    const HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name);
    if (!button || !helper)
        return;
    const int32_t owned = helper->amount();
    platform::TextField* text = amount(name);
    text->setText(std::to_string(owned));
    text->setVisible(owned > 0);
    if (platform::Image* plus = addButton(name))
        plus->setVisible(owned == 0 && maxCompletedLevel() >= helper->minLevel());
    if (button->isSelected() && owned == 0) {
        // A booster that ran out leaves the choice.
        button->setSelected(false);
        // The state is switched first because toggle reads it: now unselected, it takes the branch
        // that erases the name and hides the amount, and does not ask for a package.
        toggle(*button);
    } else if (button->isSelected()) {
        text->setVisible(false);
    }
    setNormalSkin(*button, owned > 0 ? BOUGHT_SKIN : SKIN);
}

// Acts on the state the button already has, so callers set it first. A refused free package comes
// back through onPurchaseClosed and runs toggle again, unselected, before the outer call ends; the
// name must be in the list before takePackage so that the inner call can erase it.
void BoostersSelector::toggle(Button& button) {
    const std::string name = nameOf(button);
    if (button.isSelected()) {
        // Once, however often the purchase panel asks again.
        if (std::find(_selectedBoosters.begin(), _selectedBoosters.end(), name) == _selectedBoosters.end())
            _selectedBoosters.push_back(name);
        amount(name)->setVisible(false);
        const bool taught =
            Context::tutorialsModel().isTutorial() && TutorialsModel::isPrelevelBoosterTutorial(_levelNo);
        if (!isOwned(name) || taught)
            takePackage(name);
        Context::soundsManager().playSound(SELECT_SOUND);
    } else {
        std::erase(_selectedBoosters, name);
        amount(name)->setVisible(isOwned(name));
    }
    const std::optional<std::string> tutorial = tutorialOf(name);
    TutorialEvent close(TutorialEvent::CLOSE_TUTORIAL,
                        tutorial ? platform::Value{{"tutorialId", *tutorial}} : platform::Value(nullptr));
    Context::dispatcher()->dispatchEvent(close);
}

// A free package comes at once; a priced one is sold by the purchase panel,
// which reports back however it closes.
void BoostersSelector::takePackage(const std::string& name) {
    const HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name);
    // The panel may close after this selector is gone, so the lifetime reference is asked before
    // the callback touches the object.
    const platform::LifetimeRef alive = lifetime();
    auto closed = [this, alive](const platform::Value& result) {
        if (alive.alive())
            onPurchaseClosed(result);
    };
    if (helper && helper->cost() == 0) {
        // A refused package leaves the booster unowned, and the callback
        // then takes it out of the choice.
        Context::helpersModel().buyHelperPackage(name);
        // Carries no isAds, so a refused package ends in unselecting the cell and not in another
        // round through takePackage.
        closed({{"helper", name}});
        return;
    }
    OpenPanelEvent open(OpenPanelEvent::PURCHASE_PANEL,
                        {{"initObj", {{"helper", name}, {"isSuccess", false}}}});
    open.setCallback(std::move(closed));
    Context::dispatcher()->dispatchEvent(open);
}

// Closed unbought, the booster leaves the choice; after a video whose awards
// missed it, the panel is offered again.
void BoostersSelector::onPurchaseClosed(const platform::Value& result) {
    const platform::Value& name = ObjectUtil::member(result, "helper");
    Button* button = name.is_string() ? booster(name.get<std::string>()) : nullptr;
    if (!button || isOwned(nameOf(*button)) || !button->isSelected())
        return;
    const platform::Value& isAds = ObjectUtil::member(result, "isAds");
    // With isAds true the cell stays selected and toggle, finding nothing owned, goes to
    // takePackage again; the name is already listed and is not added twice. Otherwise the cell is
    // unselected and toggle erases the name.
    button->setSelected(isAds.is_boolean() && isAds.get<bool>());
    toggle(*button);
}

// Restores the cells from the shared list without calling toggle, whose sound, package and
// tutorial event belong to a fresh choice; only the hiding of the amount is repeated here.
void BoostersSelector::applyMemory() {
    if (!AUTO_SELECT_BOOSTERS || TutorialsModel::isPrelevelBoosterTutorial(_levelNo)) {
        clearSelectedBoosters();
        return;
    }
    HelpersModel& helpers = Context::helpersModel();
    // The walk goes over the cells and not the list, so erasing a name does not upset the
    // iteration. A remembered booster that has run out or is not enabled for this level is
    // forgotten.
    for (const ButtonPtr& button : _boosters) {
        const std::string name = nameOf(*button);
        if (std::find(_selectedBoosters.begin(), _selectedBoosters.end(), name) == _selectedBoosters.end())
            continue;
        if (isOwned(name) && helpers.isHelperEnabledForLevel(name, _levelNo)) {
            button->setSelected(true);
            amount(name)->setVisible(false);
        } else {
            std::erase(_selectedBoosters, name);
        }
    }
}

// Only a booster already won shows what it does; a locked one has its
// unlock tooltip instead.
void BoostersSelector::onBoosterTouch(platform::TouchEvent& event, Button& button) {
    if (!Context::helpersModel().isHelperEnabledForLevel(nameOf(button), _levelNo))
        return;
    const std::optional<platform::Touch> touch = event.getTouch(button);
    if (!touch)
        return hideToolTip();
    if (touch->phase() == platform::TouchPhase::Hover || touch->phase() == platform::TouchPhase::Began)
        showToolTip(button);
    else if (touch->phase() == platform::TouchPhase::Ended)
        hideToolTip();
}

// The pointer touches the top of the booster.
void BoostersSelector::showToolTip(Button& button) {
    if (!_toolTip)
        _toolTip = std::make_shared<BoosterToolTip>();
    // The anchor is the middle of the cell, 3 units below its top: a cell at x 200, y 0 and 120
    // wide gives (260, 3). That is in the row's coordinates, but the tooltip is a child of the
    // selector, hence the way through global space.
    const platform::Point inRow{button.x() + button.width() / 2, button.y() + 3};
    _toolTip->update(nameOf(button), globalToLocal(_boostersGroup->localToGlobal(inRow)));
    addChild(_toolTip);
}

void BoostersSelector::hideToolTip() {
    if (_toolTip)
        _toolTip->removeFromParent();
}

// The first two buttons are only disabled, so a later check can enable them again; the third is
// hidden, which the checks do not undo, as they change just the enabled state.
void BoostersSelector::onRewardedAd(std::size_t index) {
    Context::adMediationModel().showAdsAndGetAward(AD_PLACEMENTS[index]);
    for (std::size_t other = 0; other < 2; ++other)
        _rewardedAdButtons[other]->setIsEnabled(false);
    _rewardedAdButtons[2]->setVisible(false);
}

void BoostersSelector::checkAds() {
    AdMediationModel& ads = Context::adMediationModel();
    for (std::size_t index = 0; index < AD_PLACEMENTS.size(); ++index)
        if (ads.getItem(AD_PLACEMENTS[index]))
            _rewardedAdButtons[index]->setIsEnabled(ads.isReady());
}

// Runs after the advert check and overrides it: a cooling placement stays
// off whatever the advert switch says.
void BoostersSelector::checkCooldowns() {
    AdMediationModel& ads = Context::adMediationModel();
    for (std::size_t index = 0; index < AD_PLACEMENTS.size(); ++index) {
        const platform::Value* item = ads.getAvailableItem(AD_PLACEMENTS[index]);
        if (!item)
            continue;
        // With timeLeft 30 the button goes off; with 0 it comes on only if the adverts are ready,
        // and otherwise keeps what checkAds left.
        const int32_t timeLeft = ValueConvert::toInt32(ObjectUtil::member(*item, "timeLeft"));
        if (timeLeft != 0)
            _rewardedAdButtons[index]->setIsEnabled(false);
        else if (ads.isReady())
            _rewardedAdButtons[index]->setIsEnabled(true);
    }
}

// A repeated call with the same value does nothing, so the handlers are added once. The bus is
// handed a bare this, which makes removal before destruction a must.
void BoostersSelector::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add) {
        bus->addEventListener(HelperEvent::HELPER_DATA_CHANGE, this, &BoostersSelector::onHelperDataChange);
        bus->addEventListener(AdsEvent::UPDATE_ADS_READY, this, &BoostersSelector::onAdsReady);
        bus->addEventListener(ProfileEvent::TICK, this, &BoostersSelector::onCoolDownTick);
    } else {
        bus->removeEventListener(HelperEvent::HELPER_DATA_CHANGE, this,
                                 &BoostersSelector::onHelperDataChange);
        bus->removeEventListener(AdsEvent::UPDATE_ADS_READY, this, &BoostersSelector::onAdsReady);
        bus->removeEventListener(ProfileEvent::TICK, this, &BoostersSelector::onCoolDownTick);
    }
}

void BoostersSelector::onHelperDataChange(platform::Event& event) {
    auto* change = dynamic_cast<HelperEvent*>(&event);
    if (change && change->helper())
        refreshCell(*change->helper());
}

void BoostersSelector::onAdsReady(platform::Event&) {
    checkAds();
}

void BoostersSelector::onCoolDownTick(platform::Event&) {
    // The order matters. For a placement with 30 left while adverts are ready, checkAds switches
    // the button on and checkCooldowns switches it off again; the other way round it would end up
    // enabled.
    checkAds();
    checkCooldowns();
}

Button* BoostersSelector::booster(const std::string& name) const {
    for (const ButtonPtr& button : _boosters)
        if (nameOf(*button) == name)
            return button.get();
    return nullptr;
}

platform::TextField* BoostersSelector::amount(const std::string& name) const {
    auto found = _amounts.find(name);
    return found == _amounts.end() ? nullptr : found->second.get();
}

platform::Image* BoostersSelector::addButton(const std::string& name) const {
    auto found = _addButtons.find(name);
    return found == _addButtons.end() ? nullptr : found->second.get();
}

platform::Image* BoostersSelector::icon(const std::string& name) const {
    auto found = _icons.find(name);
    return found == _icons.end() ? nullptr : found->second.get();
}

Button* BoostersSelector::rewardedAdButton(int number) const {
    return number >= 1 && number <= 3 ? _rewardedAdButtons[number - 1].get() : nullptr;
}

// Listeners and tooltips go first, while the buttons still exist, and only if the context is still
// there to take the calls. The shared choice is left alone, so the next selector can restore it.
void BoostersSelector::dispose() {
    if (disposed())
        return;
    if (Context::hasInstance()) {
        listen(false);
        for (const ButtonPtr& button : _boosters)
            Context::popUpManager().clearToolTip(button.get());
    }
    // A hidden tooltip has no parent, so clearing the children would not reach it.
    if (_toolTip)
        _toolTip->dispose();
    removeChildren(0, -1, true);
    _boosters.clear();
    _amounts.clear();
    _addButtons.clear();
    _icons.clear();
    _toolTip.reset();
    _boostersGroup.reset();
    _rewardedAdButtons = {};
    platform::Sprite::dispose();
}

}  // namespace dromly

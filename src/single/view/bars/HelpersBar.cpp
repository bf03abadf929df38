/*
 * Runs the in-game row of boosters: building the buttons, taking or buying a booster, and
 * describing it under the touched button. The row stays empty until updateHelpers fills it with
 * the boosters that suit the current level's mode. A tap goes to takeHelper, which uses owned
 * stock or leads through a purchase; both ways end in useHelper, which starts the glitter and
 * consumes the booster. Model events refresh badges, locks and the wand. The glitter clip and the
 * tooltip are single objects reused across buttons, so they are detached before a row is torn
 * down.
 */
#include "single/view/bars/HelpersBar.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/bars/HelperToolTip.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "HelpersBar";

std::string key(const std::string& part) {
    return HelpersBar::LAYOUT_KEY + "." + part;
}

// Looks a booster up without adding an entry, as operator[] would. Null means either that the
// booster is not in the row or that its stored pointer is null, as for a badge without textures.
template <class Map>
typename Map::mapped_type::element_type* find(const Map& map, const std::string& helper) {
    auto found = map.find(helper);
    return found == map.end() ? nullptr : found->second.get();
}

}  // namespace

HelpersBar::HelpersBar() {
    _helpersGroup = std::make_shared<Group>(Group::TILE_LAYOUT);
    _helpersGroup->setRequestedColumns(COLUMNS);
    _helpersGroup->setHorizontalGap(PanelParts::number(key("helpersGroup.gap"), 0));
    LayoutManager::position(_helpersGroup.get(), key("helpersGroup"));
    addChild(_helpersGroup);
    // One clip serves the whole row: it waits hidden and stopped until useHelper hangs it on a
    // button.
    _glitter = Context::assetsManager().createGAFAnimation(GLITTER_CLIP, GLITTER_BUNDLE);
    if (_glitter) {
        _glitter->setScaleX(GLITTER_SCALE);
        _glitter->setScaleY(GLITTER_SCALE);
        _glitter->setTouchable(false);
        _glitter->setVisible(false);
        _glitter->stop();
    } else {
        LogUtil::log(WHO, "missing clip", GLITTER_BUNDLE, GLITTER_CLIP);
    }
    listen(true);
}

void HelpersBar::listen(bool add) {
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    // Repeated calls with the same value do nothing, so no handler is added twice. Without a
    // context there is no dispatcher, and the flag stays as it was.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add) {
        bus->addEventListener(HelperEvent::HELPERS_DATA_CHANGE, this, &HelpersBar::onHelpersDataChange);
        bus->addEventListener(HelperEvent::HELPER_USED, this, &HelpersBar::onHelperUsed);
        bus->addEventListener(GameEvent::WAND_AVAILABILITY_CHANGE, this,
                              &HelpersBar::onWandAvailabilityChange);
    } else {
        bus->removeEventListener(HelperEvent::HELPERS_DATA_CHANGE, this, &HelpersBar::onHelpersDataChange);
        bus->removeEventListener(HelperEvent::HELPER_USED, this, &HelpersBar::onHelperUsed);
        bus->removeEventListener(GameEvent::WAND_AVAILABILITY_CHANGE, this,
                                 &HelpersBar::onWandAvailabilityChange);
    }
}

// --- The row ---------------------------------------------------------------------------

void HelpersBar::updateHelpers() {
    // Rebuilding starts from an empty row, so calling this again for another level leaves no old
    // buttons behind.
    clearRow();
    HelpersModel& helpers = Context::helpersModel();
    const std::string mode = Context::levelsModel().getMode(Context::userModel().currentLevel());
    for (const HelpersModel::HelperPtr& helper : helpers.filterByMode(helpers.inGameHelpers(), mode))
        addButton(*helper);
    _helpersGroup->updateLayout();
    // Comes after the buttons are made, because addButton enables them by the unlock rule alone
    // and the wand also depends on the game.
    applyWandRule();
}

void HelpersBar::clearRow() {
    // The clip may hang on one of the buttons about to be removed; it is taken off first because
    // the next row uses it again.
    releaseGlitter();
    hideToolTip();
    for (auto& [name, button] : _buttons) {
        Context::popUpManager().clearToolTip(button.get());
        // The touch handler captures this bar, so it is dropped in case a button outlives the row.
        button->setRawTouch(nullptr);
    }
    _buttons.clear();
    _badges.clear();
    _amountLabels.clear();
    _helpersGroup->removeChildren(0, -1, true);
}

void HelpersBar::addButton(const HelperVO& helper) {
    const std::string name = helper.name();
    std::optional<std::string> label;
    Button::StyleSource labelStyle;
    // With labels switched off the optional stays empty and the button is made without text. A
    // missing style entry leaves labelStyle at its default.
    if (ENABLE_HELPER_LABELS) {
        label = Context::langManager().getLang("helper_" + name);
        if (const platform::Value* style = LayoutManager::ask(key("label")))
            labelStyle = *style;
    }
    ButtonPtr button = Button::createButton(
        PanelParts::texture(BUTTON_TEXTURE, WHO),
        [this](const Button::Arguments& arguments) {
            if (!arguments.empty() && arguments[0].is_string())
                takeHelper(arguments[0].get<std::string>());
        },
        label, labelStyle);
    // The name reaches the two handlers by different ways: the action receives it as its first
    // argument, while the touch handler gets only the button and reads it from the data.
    button->setActionParams({name});
    button->setData(name);
    button->setRawTouch(
        [this](platform::TouchEvent& event, Button& touched) { onButtonTouch(event, touched); });
    // A booster without its picture (logged) keeps a bare button.
    if (platform::TexturePtr picture = PanelParts::texture(ICON_PREFIX + name, WHO))
        Button::addIcon(*button, picture, AlignUtil::ALIGN_CENTER_MIDDLE)->setTouchable(false);
    std::shared_ptr<platform::MovieClip> badge = makeBadge();
    if (badge)
        button->container()->addChild(badge);
    std::shared_ptr<platform::TextField> amount =
        PanelParts::text(*button->container(), key("addQuantityButtonText"), std::to_string(helper.amount()));
    amount->setTouchable(false);
    _helpersGroup->addChild(button);
    // The steps that teach a booster measure their bubble from its button.
    Context::tutorialsModel().registerOrigin(name, button);
    // The maps are filled before updateHelperView runs, since it finds the button, label and badge
    // through them and returns early for an unknown name.
    _buttons[name] = button;
    _badges[name] = badge;
    _amountLabels[name] = amount;
    updateHelperView(helper);
}

// Frame 0 offers to buy, frame 1 carries the number owned.
std::shared_ptr<platform::MovieClip> HelpersBar::makeBadge() {
    std::vector<platform::TexturePtr> frames = Context::assetsManager().getTextures(BADGE_TEXTURES);
    if (frames.empty()) {
        LogUtil::log(WHO, "missingTexture", BADGE_TEXTURES);
        return nullptr;
    }
    auto badge = std::make_shared<platform::MovieClip>(frames, BADGE_FPS);
    // The clip is used as a two-state picture, not an animation; paused, it keeps the frame
    // updateHelperView chooses.
    badge->pause();
    badge->setTouchable(false);
    LayoutManager::apply(badge.get(), key("addQuantityButton"));
    return badge;
}

bool HelpersBar::hasReached(const HelperVO& helper) {
    return Context::userModel().nextLevel() >= helper.minLevel();
}

// A player who replays a level of the slice being played may use what that
// slice unlocks.
bool HelpersBar::isUnlocked(const HelperVO& helper) {
    const UserModel& user = Context::userModel();
    const LevelsModel& levels = Context::levelsModel();
    // The second test matters only when the next level is below the booster's minimum but the
    // current one is not. With a minimum of 10, next level 8 and current level 12, the booster is
    // unlocked just if levels 8 and 12 share a map slice.
    return hasReached(helper) ||
           (user.currentLevel() >= helper.minLevel() &&
            levels.getLevelMapSlice(user.currentLevel()) == levels.getLevelMapSlice(user.nextLevel()));
}

// Brings one button's lock, tooltip, number and badge up to date from its booster. Boosters that
// the mode left out of the row have no button and are skipped. The label needs no check of its
// own, because addButton stores a label for every button.
void HelpersBar::updateHelperView(const HelperVO& helper) {
    Button* shown = button(helper.name());
    if (!shown)
        return;
    const bool unlocked = isUnlocked(helper);
    shown->setIsEnabled(unlocked);
    const ButtonPtr& target = _buttons.at(helper.name());
    // The unlock hint has to go once the booster is available, or it would stay from an earlier
    // update.
    if (unlocked)
        Context::popUpManager().clearToolTip(target.get());
    else
        Context::popUpManager().assignToolTip(
            Context::langManager().getLang("tooltip_unlockHelper", helper.minLevel()), target,
            {.offset = UNLOCK_TOOLTIP_OFFSET});
    const int32_t owned = helper.amount();
    platform::TextField* label = amountLabel(helper.name());
    label->setText(std::to_string(owned));
    label->setVisible(owned > 0);
    // Owning 3 shows "3" on frame 1; owning 0 hides the number and shows frame 0. A badge with a
    // single frame stays on frame 0, as there is no frame 1 to go to.
    if (platform::MovieClip* shownBadge = badge(helper.name()))
        shownBadge->setCurrentFrame(owned > 0 && shownBadge->numFrames() > 1 ? 1 : 0);
}

// Overrides the enabled state that the unlock rule gave the wand. A row without a wand is left
// alone.
void HelpersBar::applyWandRule() {
    if (Button* wand = button(HelpersModel::WAND))
        wand->setIsEnabled(Context::gameModel().canUseWand());
}

void HelpersBar::onHelpersDataChange(platform::Event&) {
    HelpersModel& helpers = Context::helpersModel();
    // Some of these may be unknown to the model or absent from the row; the first are skipped
    // here, the others inside updateHelperView.
    for (const std::string& name : {HelpersModel::HAMMER_IN_GAME, HelpersModel::ROW_BOMB_IN_GAME,
                                    HelpersModel::COLUMN_BOMB_IN_GAME, HelpersModel::COLOR_BOMB_IN_GAME})
        if (HelpersModel::HelperPtr helper = helpers.getHelper(name))
            updateHelperView(*helper);
}

void HelpersBar::onWandAvailabilityChange(platform::Event&) {
    applyWandRule();
}

// --- Taking a booster ----------------------------------------------------------------

void HelpersBar::takeHelper(const std::string& name) {
    GameModel& game = Context::gameModel();
    // Only one booster can be active at a time, and none is taken once the goals are complete.
    if (game.goalsComplete() || game.activeHelper())
        return;
    HelpersModel& helpers = Context::helpersModel();
    HelpersModel::HelperPtr helper = helpers.getHelper(name);
    if (!helper)
        return;
    const bool tutorial = Context::tutorialsModel().isTutorial() &&
                          TutorialsModel::isInLevelBoosterTutorial(Context::userModel().currentLevel());
    // Owned stock is used at once: with 2 in hand the tap ends here. During a level's booster
    // tutorial the tap goes on to the purchase steps below even when the player owns some.
    if (helpers.getAmount(name) > 0 && !tutorial) {
        useHelper(name);
        return;
    }
    if (helper->cost() != 0) {
        OpenPanelEvent open(OpenPanelEvent::PURCHASE_PANEL,
                            {{"initObj", {{"helper", name}, {"isSuccess", false}}}});
        // The panel may answer after this bar is gone, so the callback holds a lifetime reference
        // and checks it before touching the bar.
        const platform::LifetimeRef alive = lifetime();
        open.setCallback([this, alive](const platform::Value& result) {
            if (alive.alive())
                onPurchaseComplete(result);
        });
        Context::dispatcher()->dispatchEvent(open);
    } else if (helpers.buyHelperPackage(name)) {
        // A booster with no cost needs no panel. The result is given the shape the panel's answer
        // has, so both ways share onPurchaseComplete.
        onPurchaseComplete({{"isSuccess", true}, {"helper", name}});
    }
}

void HelpersBar::onPurchaseComplete(const platform::Value& result) {
    // Anything but a success that names its booster is dropped, so a purchase that did not succeed
    // uses nothing.
    if (!result.is_object() || !result.value("isSuccess", false) || !result.contains("helper") ||
        !result["helper"].is_string())
        return;
    const std::string name = result["helper"].get<std::string>();
    if (HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name)) {
        // The view shows the bought amount first; the booster is then used straight away, without
        // a second tap.
        updateHelperView(*helper);
        useHelper(name);
    }
}

void HelpersBar::useHelper(const std::string& name) {
    HelpersModel& helpers = Context::helpersModel();
    HelpersModel::HelperPtr helper = helpers.getHelper(name);
    if (!helper)
        return;
    updateHelperView(*helper);
    Button* shown = button(name);
    // The clip leaves the button it may still hang on and loops on this one until HELPER_USED or a
    // rebuilt row releases it.
    if (_glitter && shown) {
        _glitter->removeFromParent();
        _glitter->setX(GLITTER_OFFSET);
        _glitter->setY(GLITTER_OFFSET);
        _glitter->setLoop(true);
        _glitter->setVisible(true);
        shown->container()->addChild(_glitter);
        _glitter->play();
    }
    // Consuming comes after the glitter is in place, and the tutorial is told to close only once
    // the booster has been taken.
    helpers.consumeHelper(name);
    TutorialEvent close(TutorialEvent::CLOSE_TUTORIAL);
    Context::dispatcher()->dispatchEvent(close);
    if (_toolTip)
        _toolTip->clear();
}

void HelpersBar::onHelperUsed(platform::Event&) {
    releaseGlitter();
}

// Detaches the clip but keeps it for the next use; calling it when nothing glitters is harmless.
void HelpersBar::releaseGlitter() {
    if (!_glitter)
        return;
    _glitter->stop();
    _glitter->setVisible(false);
    _glitter->removeFromParent();
}

// --- The description -----------------------------------------------------------------

void HelpersBar::onButtonTouch(platform::TouchEvent& event, Button& touched) {
    if (!touched.data().is_string())
        return;
    const std::string name = touched.data().get<std::string>();
    HelpersModel::HelperPtr helper = Context::helpersModel().getHelper(name);
    // A booster the player has not reached gets no description; while it is locked,
    // updateHelperView gives it the unlock hint instead.
    if (!helper || !hasReached(*helper))
        return;
    std::optional<platform::Touch> touch = event.getTouch(touched);
    // An event without a touch on this button means the pointer is no longer on it, so the box
    // goes.
    if (!touch) {
        hideToolTip();
        return;
    }
    switch (touch->phase()) {
        case platform::TouchPhase::Hover:
        case platform::TouchPhase::Began:
            showToolTip(name, touched);
            break;
        case platform::TouchPhase::Ended:
            hideToolTip();
            break;
        // Other phases, such as a finger moving on the button, leave the box as it is.
        default:
            break;
    }
}

void HelpersBar::showToolTip(const std::string& helper, const Button& touched) {
    // Made on first use and then kept. It is a child of the bar and not of the group, so the tile
    // layout does not count it and clearing the row does not remove it as a button.
    if (!_toolTip)
        _toolTip = std::make_shared<HelperToolTip>();
    if (_toolTip->parent() != this)
        addChild(_toolTip);
    // The button's position is relative to the group, so the group's offset is added to get the
    // bar's space, which update expects: a group at x 40 and a button at 90 give 130.
    _toolTip->update(helper, {_helpersGroup->x() + touched.x(),
                              _helpersGroup->y() + touched.y() + touched.width() + TOOLTIP_BELOW});
}

// Takes the box off the display but keeps the object, so the next touch can show it again.
void HelpersBar::hideToolTip() {
    if (_toolTip)
        _toolTip->removeFromParent();
}

// --- Queries and lifetime ----------------------------------------------------------

Button* HelpersBar::button(const std::string& helper) const {
    return find(_buttons, helper);
}

platform::MovieClip* HelpersBar::badge(const std::string& helper) const {
    return find(_badges, helper);
}

platform::TextField* HelpersBar::amountLabel(const std::string& helper) const {
    return find(_amountLabels, helper);
}

void HelpersBar::dispose() {
    if (disposed())
        return;
    // Events stop first, so no handler can reach a row that is being taken down.
    listen(false);
    clearRow();
    // clearRow has detached the clip and the tooltip, so disposing of the bar's children would not
    // reach them; both are disposed of here by hand.
    if (_glitter)
        _glitter->dispose();
    _glitter.reset();
    if (_toolTip)
        _toolTip->dispose();
    _toolTip.reset();
    // Released only after clearRow, which still removes the buttons through this pointer.
    _helpersGroup.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

/*
 * Two groups are built once, one for counted lives and one for unlimited lives, and just one of
 * them is on display at a time. LIVES_CHANGE reads the model, picks the group and then refreshes
 * the time; LIVES_TICK refreshes the time alone, so a tick never swaps the groups. A resize
 * rebuilds the one field whose style depends on the screen's shape. A button whose texture is
 * missing stays null, which is why buttons are checked before use.
 */
#include "single/view/bars/LivesBar.h"

#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/LifeEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/LivesModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    // "txtLives" becomes "LivesBar.txtLives".
    return LivesBar::LAYOUT_KEY + "." + part;
}

// The default press effects, brightened only: the bar stays where it is
// under the finger, and nothing of it is ever disabled.
platform::Value tapEffects() {
    platform::Value effects = Button::DEFAULT_EFFECT;
    effects["down"].erase("vars");
    effects.erase("disabled");
    return effects;
}

}  // namespace

LivesBar::LivesBar() {
    // Both groups must exist before the create methods run, as those add children straight to
    // them. Neither is on display until refreshLives() picks one at the end.
    _normal = std::make_shared<platform::Sprite>();
    _infinite = std::make_shared<platform::Sprite>();
    createNormalGroup();
    createInfiniteGroup();
    _addLivesButton = tapButton(*this, "bars/addButton", "addLivesButton");
    if (_addLivesButton) {
        PopUpManager& popUps = Context::popUpManager();
        ToolTipPlacement placement;
        placement.offset = ADD_TOOLTIP_OFFSET;
        popUps.assignToolTip(Context::langManager().getLang("tooltip_addLives"), _addLivesButton, placement);
    }
    listen(true);
    refreshLives();
}

void LivesBar::createNormalGroup() {
    _livesBar = tapButton(*_normal, "bars/livesBar", "livesBar");
    _lifeSymbol = tapButton(*_normal, "bars/life", "lifeSymbol");
    _txtLives = PanelParts::text(*_normal, key("txtLives"), "");
    createTimeLeft();
}

void LivesBar::createInfiniteGroup() {
    _infiniteLivesBar = PanelParts::image(*_infinite, "bars/livesBar", key("infiniteLivesBar"), LAYOUT_KEY);
    _infiniteLivesSymbol =
        PanelParts::image(*_infinite, "bars/infiniteLives", key("infiniteLivesSymbol"), LAYOUT_KEY);
    _txtInfiniteLivesTimeLeft = PanelParts::text(*_infinite, key("txtInfiniteLivesTimeLeft"), "");
}

// Returns null and adds nothing when the texture is missing, so callers must check the result. All
// buttons made here share one handler, onTap().
ButtonPtr LivesBar::tapButton(platform::Sprite& group, const std::string& texture, const std::string& part) {
    platform::TexturePtr skin = PanelParts::texture(texture, LAYOUT_KEY);
    if (!skin)
        return nullptr;
    ButtonPtr button = Button::createButton(
        std::move(skin), [this](const Button::Arguments&) { onTap(); }, std::nullopt, {}, tapEffects());
    LayoutManager::apply(button.get(), key(part));
    group.addChild(button);
    return button;
}

// Made from the style of the screen's shape, which a resize may change.
void LivesBar::createTimeLeft() {
    // The text is read before its field goes, so the new field starts with it; on the first call
    // it is empty. This matters while unlimited lives run, when refreshTime() leaves this field
    // alone.
    const std::string text = _txtTimeLeft ? _txtTimeLeft->text() : std::string();
    if (_txtTimeLeft)
        _txtTimeLeft->removeFromParent(true);
    _txtTimeLeft = PanelParts::text(*_normal, key("txtTimeLeft"), text);
}

void LivesBar::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    // The flag keeps adding and removing paired: a second listen(true) does not register the
    // handlers twice, and listen(false) without a prior listen(true) does nothing.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add) {
        bus->addEventListener(LifeEvent::LIVES_CHANGE, this, &LivesBar::onLivesChange);
        bus->addEventListener(LifeEvent::LIVES_TICK, this, &LivesBar::onLivesTick);
        bus->addEventListener(ScreenEvent::RESIZE, this, &LivesBar::onResize);
    } else {
        bus->removeEventListener(LifeEvent::LIVES_CHANGE, this, &LivesBar::onLivesChange);
        bus->removeEventListener(LifeEvent::LIVES_TICK, this, &LivesBar::onLivesTick);
        bus->removeEventListener(ScreenEvent::RESIZE, this, &LivesBar::onResize);
    }
}

void LivesBar::onLivesChange(platform::Event&) {
    refreshLives();
}

void LivesBar::onLivesTick(platform::Event&) {
    refreshTime();
}

void LivesBar::onResize(platform::Event&) {
    createTimeLeft();
    refreshTime();
}

void LivesBar::refreshLives() {
    const LivesModel& lives = Context::livesModel();
    if (lives.hasUnlimitedLives()) {
        setState(INFINITE_LIVES_STATE);
    } else {
        // The count is written only in this state. It may go stale while the other group shows,
        // but the refresh that brings this group back writes it again.
        setState(NORMAL_STATE);
        if (_txtLives)
            _txtLives->setText(std::to_string(lives.fullLives()));
    }
    refreshTime();
}

void LivesBar::refreshTime() {
    // Runs on every refresh, so a button that was disabled elsewhere works again by the next tick.
    for (Button* button : {_addLivesButton.get(), _livesBar.get(), _lifeSymbol.get()})
        if (button)
            button->setIsEnabled(true);
    const LivesModel& lives = Context::livesModel();
    if (lives.hasUnlimitedLives()) {
        if (_txtInfiniteLivesTimeLeft)
            _txtInfiniteLivesTimeLeft->setText(lives.timeLeftForUnlimitedLives());
    } else if (_txtTimeLeft) {
        _txtTimeLeft->setText(lives.hasMaximumLives() ? FULL
                                                      : StringUtil::formatTime(lives.timeToNextLife()));
    }
}

void LivesBar::setState(const std::string& state) {
    // The state starts empty and so matches neither name: the first call gets past this check and
    // puts a group on display. Later calls with the same state leave the children alone.
    if (state == _state)
        return;
    _state = state;
    _normal->removeFromParent();
    _infinite->removeFromParent();
    addChild(state == NORMAL_STATE ? _normal : _infinite);
    // Added after the group, because a later child is drawn over an earlier one.
    if (_addLivesButton)
        addChild(_addLivesButton);
}

// Buying lives needs a player the server knows; the panel itself deals
// with a missing network.
void LivesBar::onTap() {
    // An unidentified player gets the offline alert and no panel event is sent.
    if (Context::isUnidentified())
        return ServerErrorAlert::openOffline();
    OpenPanelEvent open(OpenPanelEvent::ADD_LIVES_PANEL);
    Context::dispatcher()->dispatchEvent(open);
}

void LivesBar::dispose() {
    if (disposed())
        return;
    // Listening stops first, so no event reaches the bar while its parts are being released.
    listen(false);
    removeChildren();
    // Only one group is a child at a time, so disposing of the children alone would miss the
    // hidden one. Each part is therefore disposed of by name.
    for (const platform::DisplayObjectPtr& part :
         {platform::DisplayObjectPtr(_normal), platform::DisplayObjectPtr(_infinite),
          platform::DisplayObjectPtr(_addLivesButton)})
        if (part)
            part->dispose();
    _livesBar.reset();
    _lifeSymbol.reset();
    _addLivesButton.reset();
    _txtLives.reset();
    _txtTimeLeft.reset();
    _infiniteLivesBar.reset();
    _infiniteLivesSymbol.reset();
    _txtInfiniteLivesTimeLeft.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

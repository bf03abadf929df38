/*
 * Draws the coin balance from three tappable buttons, a backing picture and a text. The buttons
 * share one effects value and one tap handler, which dispatches a request for the currency panel
 * or opens the offline alert. USER_DATA_CHANGE on the shared dispatcher rewrites the text from the
 * user model, from construction until dispose. Owners adapt the bar afterwards with the read-only,
 * shift and first-run calls.
 */
#include "single/view/bars/CoinsBar.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return CoinsBar::LAYOUT_KEY + "." + part;
}

}  // namespace

CoinsBar::CoinsBar() : _effects(Button::DEFAULT_EFFECT) {
    // Pressed, the bar brightens where it stands.
    _effects["down"].erase("vars");
    // The effects go into createButton, so they have to be edited before the first tapButton call.
    // Parts are added from back to front.
    _coinsBar = tapButton("bars/coinsBar", "coinsBar");
    _coinsBarBgLayout =
        PanelParts::image(*this, "bars/coinsBarBgLayout", key("coinsBarBgLayout"), LAYOUT_KEY);
    // The picture is added after the bar button and lies over it; left touchable, it could take
    // taps meant for the button.
    if (_coinsBarBgLayout)
        _coinsBarBgLayout->setTouchable(false);
    _coinsSymbol = tapButton("bars/coin", "coinsSymbol");
    _txtCoins = PanelParts::text(*this, key("txtCoins"), "");
    _addCoinsButton = tapButton("bars/addButton", "addCoinsButton");
    if (_addCoinsButton) {
        // A disabled add button shows its grey skin only.
        _addCoinsButton->setDisabledSkin(PanelParts::texture("bars/addButtonDisabled", LAYOUT_KEY));
        _addCoinsButton->setDisabledEffect(nullptr);
        ToolTipPlacement placement;
        placement.offset = ADD_TOOLTIP_OFFSET;
        Context::popUpManager().assignToolTip(Context::langManager().getLang("tooltip_addCoins"),
                                              _addCoinsButton, placement);
    }
    listen(true);
    showBalance();
}

ButtonPtr CoinsBar::tapButton(const std::string& texture, const std::string& part) {
    platform::TexturePtr skin = PanelParts::texture(texture, LAYOUT_KEY);
    // With no texture there is no button and the member stays null, which is why the other methods
    // test each button before using it.
    if (!skin)
        return nullptr;
    ButtonPtr button = Button::createButton(
        std::move(skin), [this](const Button::Arguments&) { onTap(); }, std::nullopt, {}, _effects);
    LayoutManager::apply(button.get(), key(part));
    addChild(button);
    return button;
}

void CoinsBar::readonlyAddCoinsButton() {
    if (_addCoinsButton) {
        _addCoinsButton->setVisible(false);
        _addCoinsButton->setIsEnabled(false);
    }
    // Alpha 1 keeps a disabled button fully opaque. It is handed to each button before that button
    // is disabled, so the dimmed look is not the one applied.
    _effects["disabled"]["vars"]["alpha"] = 1;
    for (Button* button : {_coinsSymbol.get(), _coinsBar.get()}) {
        if (!button)
            continue;
        button->setDisabledEffect(_effects["disabled"]);
        button->setIsEnabled(false);
    }
}

// The shift is relative to the current x, so it adds up: a part at x 10 goes to 40 on the first
// call and to 70 on a second.
void CoinsBar::shiftLayoutAndText() {
    const platform::DisplayObjectPtr parts[] = {_coinsBarBgLayout, _txtCoins};
    for (const platform::DisplayObjectPtr& part : parts)
        if (part)
            part->setX(part->x() + PANEL_SHIFT);
}

// With FIRST_RUN_SESSION set, a highest completed level of 3 keeps the buttons disabled and 4
// enables them; without it they are enabled at any level. The state is set outright, so a call
// made after readonlyAddCoinsButton can enable the balance buttons again.
void CoinsBar::updateForFirstRun() {
    const bool open =
        !SetupMap::FIRST_RUN_SESSION || Context::userModel().maxCompletedLevel() > FIRST_RUN_LAST_LEVEL;
    for (Button* button : {_addCoinsButton.get(), _coinsBar.get(), _coinsSymbol.get()})
        if (button)
            button->setIsEnabled(open);
}

void CoinsBar::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    // Asking for the state already held does nothing, so the handler is never registered twice by
    // this bar. Without a dispatcher the flag stays as it was.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(UserEvent::USER_DATA_CHANGE, this, &CoinsBar::onUserData);
    else
        bus->removeEventListener(UserEvent::USER_DATA_CHANGE, this, &CoinsBar::onUserData);
}

void CoinsBar::onUserData(platform::Event&) {
    showBalance();
}

void CoinsBar::showBalance() {
    if (_txtCoins)
        _txtCoins->setText(PanelParts::digits(Context::userModel().coins()));
}

void CoinsBar::onTap() {
    if (Context::isUnidentified() || !Context::isOnline())
        return ServerErrorAlert::openOffline();
    OpenPanelEvent shop(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"initObj", {{"currency", "coins"}}}});
    Context::dispatcher()->dispatchEvent(shop);
}

void CoinsBar::dispose() {
    if (disposed())
        return;
    // Unsubscribing comes first, so no balance update reaches the bar while its parts are being
    // released.
    listen(false);
    _coinsBar.reset();
    _coinsBarBgLayout.reset();
    _coinsSymbol.reset();
    _txtCoins.reset();
    _addCoinsButton.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

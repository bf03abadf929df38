/*
 * Builds a send-life row on top of FriendPickItem and adds a disabled state to it. One flag drives
 * that state: setDisabled updates the button, background, life picture and tooltip together, while
 * the selection overrides and takesTouches read the flag on each call. The tick underneath is left
 * untouched, so enabling the row brings back whatever was ticked before.
 */
#include "single/view/components/friends/SendLifeItem.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

SendLifeItem::SendLifeItem(std::shared_ptr<FriendVO> friendVO)
    : FriendPickItem(std::move(friendVO), LAYOUT_KEY) {
    createSupport(SUPPORT_TEXTURE);
    createPhoto(LAYOUT_KEY + ".photo");
    _txtReceiver = PanelParts::text(*this, LAYOUT_KEY + ".txtReceiver",
                                    Context::langManager().getLang("panel_sendLives_receiver", shortName()));
    _txtExtraLife = PanelParts::text(*this, LAYOUT_KEY + ".txtExtraLife",
                                     Context::langManager().getLang("panel_sendLives_extraLife"));
    for (const auto& line : {_txtReceiver, _txtExtraLife})
        line->setTouchable(false);
    _life = PanelParts::image(*this, LIFE_TEXTURE, LAYOUT_KEY + ".life", LAYOUT_KEY);
    if (_life)
        _life->setTouchable(false);
    createCheckBox(LAYOUT_KEY + ".selectedButton");
}

// With the flag set this answers true even when the box is unticked, so code that needs the
// friends actually chosen has to ask isPicked.
bool SendLifeItem::isSelected() const {
    return _disabled || FriendPickItem::isSelected();
}

void SendLifeItem::setIsSelected(bool selected) {
    if (!_disabled)
        FriendPickItem::setIsSelected(selected);
}

// Disabling needs the row to be owned by a shared_ptr already, because the tooltip is assigned
// through shared_from_this; it cannot be done from the constructor.
void SendLifeItem::setDisabled(bool disabled) {
    _disabled = disabled;
    if (selectedButton())
        selectedButton()->setIsEnabled(!disabled);
    if (support())
        support()->setAlpha(disabled ? static_cast<float>(DISABLED_SUPPORT_ALPHA) : 1.0f);
    if (_life)
        _life->setVisible(!disabled);
    PopUpManager& popUps = Context::popUpManager();
    // Clearing comes before the early return, so an enabled row loses its tooltip and a row
    // disabled twice drops the earlier one before getting another.
    popUps.clearToolTip(this);
    if (!disabled)
        return;
    ToolTipLook look;
    look.fixedWidth = TOOLTIP_WIDTH;
    popUps.assignToolTip(Context::langManager().getLang("tooltip_maxLives"),
                         std::static_pointer_cast<platform::DisplayObject>(shared_from_this()),
                         {"alignLeft-alignBottom", platform::Point{0, TOOLTIP_OFFSET_Y}}, look);
}

void SendLifeItem::dispose() {
    if (disposed())
        return;
    // The tooltip was registered outside the row, so it is removed here before the base class
    // tears the row down.
    Context::popUpManager().clearToolTip(this);
    FriendPickItem::dispose();
}

}  // namespace dromly

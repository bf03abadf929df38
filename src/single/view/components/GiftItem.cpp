/*
 * Shows one giftable helper as light, icon, name and send button, and turns a press on the button
 * into an event that opens the matching picker. The helper given at construction decides the
 * picture, the text and which panel onSend asks for.
 */
#include "single/view/components/GiftItem.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return GiftItem::LAYOUT_KEY + "." + part;
}

}  // namespace

GiftItem::GiftItem(std::shared_ptr<HelperVO> helper) : _helper(std::move(helper)) {
    LangManager& lang = Context::langManager();
    // The light is the item's face to the pointer: hovering it shows the tooltip.
    _light = PanelParts::image(*this, LIGHT_TEXTURE, key("light"), LAYOUT_KEY);
    // Without a picture the item is built all the same and _icon stays null.
    if (platform::TexturePtr icon = PanelParts::texture("helpers/" + name(), LAYOUT_KEY)) {
        _icon = std::make_shared<platform::Image>(icon);
        // Left touchable, the icon would catch the pointer in front of the light.
        _icon->setTouchable(false);
        PanelParts::fitInto(*_icon, LayoutManager::askRectangle(key("helperIcon")), true);
        addChild(_icon);
    }
    _txtHelper = PanelParts::text(*this, key("txtHelper"), lang.getLang("helper_" + name()));
    _sendButton = PanelParts::button(
        *this, SEND_TEXTURE, lang.getLang("button_sendGift"), key("sendButton"), [this] { onSend(); },
        LAYOUT_KEY);
}

// A reference is returned, so the empty name for a null helper has to be a static that outlives
// the call.
const std::string& GiftItem::name() const {
    static const std::string NONE;
    return _helper ? _helper->name() : NONE;
}

void GiftItem::onSend() {
    if (name() == HelpersModel::LIFE_GIFT) {
        OpenPanelEvent open(OpenPanelEvent::SEND_LIVES_PANEL);
        Context::dispatcher()->dispatchEvent(open);
        return;
    }
    OpenPanelEvent open(OpenPanelEvent::INVITE_FRIENDS_PANEL, {{"initObj", {{"gift", name()}}}});
    Context::dispatcher()->dispatchEvent(open);
}

void GiftItem::dispose() {
    if (disposed())
        return;
    removeChildren(0, -1, true);
    _sendButton.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

/*
 * Shows one received gift as a row whose single button follows the state of the gift. The state is
 * not tracked step by step: updateButton() works it out afresh from the message and the helpers
 * model at construction, after accepting and on each subscribed event, and showState() then
 * dresses the button. Accepting leaves the row in place, while sending a gift back removes it. The
 * message must not be null, as it is read throughout.
 */
#include "single/view/components/MessageItem.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/HelperEvent.h"
#include "single/events/LifeEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/MessageVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return MessageItem::LAYOUT_KEY + "." + part;
}

std::string lang(const std::string& text) {
    return Context::langManager().getLang(text);
}

const platform::Point TOOLTIP_OFFSET{0, -200};

}  // namespace

MessageItem::MessageItem(std::shared_ptr<MessageVO> message) : _message(std::move(message)) {
    _support = PanelParts::image(*this, SUPPORT_TEXTURE, key("support"), LAYOUT_KEY);
    createPhoto();
    createGiftIcon();
    const std::string& gift = _message->gift();
    // Two lookups are nested: "helper_" plus the gift's id gives the gift's name in the current
    // language, which then goes into the message text beside the sender's name.
    _txtMessage =
        PanelParts::text(*this, key("txtMessage"),
                         Context::langManager().getLang("panel_gifts_message", _message->senderName(),
                                                        lang("helper_" + gift)));
    _txtQuestion = PanelParts::text(*this, key("txtQuestion"), lang("panel_gifts_question"));
    // The empty action is only a starting value; updateButton() on the next line sets the real one
    // along with the label.
    _actionButton = PanelParts::button(
        *this, ACCEPT_TEXTURE, "", key("actionButton"), [] {}, LAYOUT_KEY);
    updateButton();
    listen(true);
}

MessageItem::~MessageItem() {
    // This covers a row released without dispose(). After a dispose() the listening flag is
    // already false and the call does nothing.
    listen(false);
}

void MessageItem::createPhoto() {
    platform::TexturePtr anonymous = PanelParts::texture(PHOTO_PLACEHOLDER, LAYOUT_KEY);
    // Without the placeholder there is no image to receive the sender's photo, so loading is
    // skipped as well.
    if (!anonymous)
        return;
    _photo = std::make_shared<platform::Image>(anonymous);
    _photo->setTouchable(false);
    PanelParts::fitInto(*_photo, LayoutManager::askRectangle(key("photo")), false);
    addChild(_photo);
    // A sender who is not a known game friend has no path: the picture stays.
    const std::string path = Context::friendsModel().getFriendPhoto(_message->senderId());
    if (!path.empty())
        Context::assetsManager().loadPhoto(path, _photo);
}

void MessageItem::createGiftIcon() {
    platform::TexturePtr icon = PanelParts::texture("helpers/" + _message->gift(), LAYOUT_KEY);
    // A gift without a picture still gets its text and button.
    if (!icon)
        return;
    _giftIcon = std::make_shared<platform::Image>(icon);
    _giftIcon->setTouchable(false);
    PanelParts::fitInto(*_giftIcon, LayoutManager::askRectangle(key("helperIcon")), true);
    addChild(_giftIcon);
}

MessageItem::State MessageItem::currentState() const {
    const HelpersModel& helpers = Context::helpersModel();
    const std::string& gift = _message->gift();
    // The order of the tests is the order of priority. An accepted gift offers the return even
    // when the helper is at its maximum or cooling down, and a helper at its maximum shows that
    // rather than a countdown.
    if (_message->accepted())
        return State::SendBack;
    if (helpers.maxReached(gift))
        return State::MaxReached;
    if (helpers.getCooldown(gift) > 0)
        return State::Cooldown;
    return State::Accept;
}

// A life goes back only to a sender who may be sent one now; a sender who is
// neither a game friend nor the player cannot.
bool MessageItem::canSendBack() const {
    // Only lives are restricted; any other gift can be returned.
    if (_message->gift() != HelpersModel::LIFE_GIFT)
        return true;
    FriendsModel& friends = Context::friendsModel();
    return friends.canSendLife(friends.getFriendById(_message->senderId()));
}

void MessageItem::updateButton(platform::Event*) {
    // Guards against a call after dispose(), which releases the button.
    if (!_actionButton || disposed())
        return;
    // The previous state may have left a tooltip on the button. It is cleared first, and
    // showState() assigns a new one only where the new state has one.
    Context::popUpManager().clearToolTip(_actionButton.get());
    _state = currentState();
    showState(_state);
}

void MessageItem::showState(State state) {
    Button& button = *_actionButton;
    const bool cooling = state == State::Cooldown;
    button.setUpSkin(PanelParts::texture(cooling ? COOLDOWN_TEXTURE : ACCEPT_TEXTURE, LAYOUT_KEY));
    // The same button serves all states, so each case sets the label, the action and the enabled
    // flag. Leaving one out would carry over the value of the previous state.
    switch (state) {
        case State::SendBack: {
            const bool enabled = canSendBack();
            button.setLabel(lang("button_sendBack"));
            button.setAction([this](const Button::Arguments&) { onSendBack(); });
            button.setIsEnabled(enabled);
            // The disabled button keeps its send-back label, and the tooltip gives the reason it
            // cannot be pressed.
            if (!enabled) {
                ToolTipLook look;
                look.fixedWidth = TOOLTIP_WIDTH;
                Context::popUpManager().assignToolTip(lang("tooltip_maxLives"), _actionButton,
                                                      {std::nullopt, TOOLTIP_OFFSET}, look);
            }
            break;
        }
        case State::MaxReached:
            button.setLabel(lang("button_maxReached"));
            button.setAction({});
            button.setIsEnabled(false);
            if (!Context::isMobile())
                Context::popUpManager().assignToolTip(lang("tooltip_maxReached"), _actionButton);
            break;
        case State::Cooldown:
            // The label is a snapshot of the remaining time. It counts down because every
            // COOLDOWN_TICK runs updateButton() again.
            button.setLabel(StringUtil::formatTime(Context::helpersModel().getCooldown(_message->gift())));
            button.setAction({});
            button.setIsEnabled(false);
            break;
        case State::Accept:
            button.setLabel(lang("button_accept"));
            button.setAction([this](const Button::Arguments&) { onAccept(); });
            button.setIsEnabled(true);
            break;
    }
}

void MessageItem::onAccept() {
    // Without a connection the press has no effect and the button stays as it was.
    if (!Context::isFBConnected())
        return;
    Context::helpersModel().acceptGift(_message->gift(), _message->requestId());
    // The row does not mark the gift as accepted itself. It reads the message again, and the
    // button turns to sending back only if accepted() now returns true.
    updateButton();
}

void MessageItem::onSendBack() {
    // The inbox is rebuilt inside the call and may let go of this row.
    platform::DisplayObjectPtr self = sharedFromThis();
    Context::helpersModel().sendGiftBack(_message);
    // This still uses the row after the model call, so the local pointer has to live until the
    // method returns.
    removeFromParent(true);
}

void MessageItem::listen(bool add) {
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    // Calls that change nothing return here, so dispose() and the destructor can both ask for
    // removal.
    if (!bus || add == _listening)
        return;
    _listening = add;
    // One handler serves all three types: ticks move the countdown, helper data can change the
    // state, and a change of lives can matter to whether a life may be sent back.
    for (const std::string* type :
         {&HelperEvent::COOLDOWN_TICK, &HelperEvent::HELPERS_DATA_CHANGE, &LifeEvent::LIVES_CHANGE}) {
        if (add)
            bus->addEventListener(*type, this, &MessageItem::onBusEvent);
        else
            bus->removeEventListener(*type, this, &MessageItem::onBusEvent);
    }
}

void MessageItem::onBusEvent(platform::Event& event) {
    updateButton(&event);
}

void MessageItem::dispose() {
    if (disposed())
        return;
    // Unsubscribing comes first, so no event reaches the row while it is being taken apart.
    listen(false);
    // The tooltip is cleared by the button's pointer, so this has to happen before the button is
    // released below.
    if (Context::hasInstance() && _actionButton)
        Context::popUpManager().clearToolTip(_actionButton.get());
    removeChildren(0, -1, true);
    _actionButton.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly

/*
 * Shows the gifts to send on one tab and the received messages on the other. createChildren builds
 * both views, and onTabChange afterwards only switches their visibility and the depth of the tabs
 * and holder. The inbox alone is rebuilt: a MESSAGES_CHANGE event on the shared dispatcher leads
 * to updateMessages, which reads the helpers model again. That listener is held from construction
 * until disposal, so an event can come before the parts exist, and updateMessages tests for that.
 */
#include "single/view/panels/GiftsPanel.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/ScrollContainer.h"
#include "core/utils/TouchActions.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Rectangle.h"
#include "single/Context.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/components/GiftItem.h"
#include "single/view/components/GiftsNotification.h"
#include "single/view/components/GiftsToolTip.h"
#include "single/view/components/MessageItem.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// Layout keys are the panel's name, a dot and the part: "holder" becomes "GiftsPanel.holder".
std::string key(const std::string& part) {
    return GiftsPanel::LAYOUT_KEY + "." + part;
}

std::string lang(const std::string& text) {
    return Context::langManager().getLang(text);
}

// The tooltip's pointer touches the gift a little below its top edge.
constexpr float TOOLTIP_DROP = 7;

}  // namespace

GiftsPanel::GiftsPanel() {
    listen(true);
}

GiftsPanel::~GiftsPanel() {
    // Covers a panel destroyed without dispose; after dispose the _listening flag makes this do
    // nothing.
    listen(false);
}

// The order matters: updateMessages fills the group and labels that createMessagesList makes, the
// tooltip is added after the gifts so that it lies over them, and onTabChange comes once all the
// parts it shows or hides are there.
void GiftsPanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, lang("panel_gifts_title"));
    createTabs();
    createHolder();
    createGifts();
    createLifeDecorations();
    createMessagesList();
    updateMessages();
    _toolTip = std::make_shared<GiftsToolTip>();
    _toolTip->setVisible(false);
    if (_support)
        _toolTip->setX(_support->width() / 2);
    addChild(_toolTip);
    // Sets the opening state for SEND_TAB, with the gifts visible and the inbox hidden.
    onTabChange();
    announceContentReady();
}

void GiftsPanel::createTabs() {
    auto makeTab = [this](const std::string& name, const std::string& label) {
        auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key(name + ".label")));
        // The tab's own action is left empty because the radio group below reports the choice
        // through onTabChange.
        ButtonPtr tab = Button::createToggleButton(PanelParts::texture(TAB_TEXTURE, LAYOUT_KEY),
                                                   PanelParts::texture(TAB_ACTIVE_TEXTURE, LAYOUT_KEY), {},
                                                   lang(label), style);
        LayoutManager::apply(tab.get(), key(name));
        addChild(tab);
        return tab;
    };
    _sendTab = makeTab("sendTab", "panel_gifts_sendTab");
    _receivedTab = makeTab("receivedTab", "panel_gifts_receivedTab");
    // The bubble rides on the tab.
    _tabNotification = std::make_shared<GiftsNotification>();
    LayoutManager::position(_tabNotification.get(), "GiftsNotification.tabOffset");
    _receivedTab->addChild(_tabNotification);
    _radioGroup = std::make_unique<RadioGroup>(
        std::vector<ButtonPtr>{_sendTab, _receivedTab}, [this] { onTabChange(); }, SEND_TAB);
}

void GiftsPanel::createHolder() {
    _holder = PanelParts::slicedImage(*this, HOLDER_TEXTURE, key("holder"), LAYOUT_KEY);
}

void GiftsPanel::createGifts() {
    _giftsGroup =
        std::make_shared<Group>(Group::HORIZONTAL_LAYOUT, PanelParts::number(key("giftsGroup.gap"), 0));
    LayoutManager::apply(_giftsGroup.get(), key("giftsGroup"));
    for (const HelpersModel::HelperPtr& helper : Context::helpersModel().giftHelpers()) {
        if (helper->name() == HelpersModel::LIFE_GIFT && !HelpersModel::ENABLE_LIFE_GIFT)
            continue;
        auto item = std::make_shared<GiftItem>(helper);
        const std::string name = helper->name();
        // The hover action is attached to this same item, so it captures a plain pointer; a shared
        // one could keep the item alive through itself.
        GiftItem* raw = item.get();
        TouchActions hover;
        hover.onRollOver = [this, raw, name](const TouchActions::Arguments&) {
            // The point is in the group's coordinates. An item at x 100, y 0 and 80 wide gives
            // (140, 7), and showToolTip then adds the group's own position.
            showToolTip(name, {raw->x() + raw->width() / 2, raw->y() + TOOLTIP_DROP});
        };
        hover.onRelease = [this](const TouchActions::Arguments&) { hideToolTip(); };
        hover.onRollOut = hover.onRelease;
        ViewUtil::addTouchAction(item.get(), hover, false);
        _giftsGroup->addChild(item);
        _giftItems.push_back(std::move(item));
    }
    // The layout runs before centring because the group's width depends on its items and gap. On a
    // support 600 wide, a group 400 wide gets x 100, which replaces the x from the layout key.
    _giftsGroup->updateLayout();
    if (_support)
        _giftsGroup->setX((_support->width() - _giftsGroup->width()) / 2);
    addChild(_giftsGroup);
}

// The lone life gift stands among shadows of lives and two snow puffs.
void GiftsPanel::createLifeDecorations() {
    const auto gifts = Context::helpersModel().giftHelpers();
    // The decorations need the life gift to be enabled and to be the only helper. Otherwise
    // _lifeDecorations stays null, which onTabChange allows for.
    if (!HelpersModel::ENABLE_LIFE_GIFT || gifts.size() != 1 ||
        gifts.front()->name() != HelpersModel::LIFE_GIFT)
        return;
    _lifeDecorations = std::make_shared<platform::Sprite>();
    _lifeDecorations->setTouchable(false);
    // The shadows share one texture and differ by layout key, life1 to life6, while each puff has
    // a numbered texture as well as a numbered key.
    for (int i = 1; i <= LIFE_SHADOWS; ++i)
        PanelParts::image(*_lifeDecorations, LIFE_SHADOW_TEXTURE, key("life" + std::to_string(i)),
                          LAYOUT_KEY);
    for (int i = 1; i <= PUFFS; ++i)
        PanelParts::image(*_lifeDecorations, PUFF_TEXTURE + std::to_string(i),
                          key("puff" + std::to_string(i)), LAYOUT_KEY);
    // Beneath the gift, so the shadows never cover its button.
    addChildAt(_lifeDecorations, getChildIndex(_giftsGroup.get()));
}

// The inbox scrolls under the finger; what it holds is placed by the panel's
// coordinates.
void GiftsPanel::createMessagesList() {
    _messagesList = PanelParts::scrollList(LayoutManager::askRectangle(key("messagesScroller")), LAYOUT_KEY);
    addChild(_messagesList);
    platform::Sprite& content = *_messagesList->content();
    _messagesGroup =
        std::make_shared<Group>(Group::VERTICAL_LAYOUT, PanelParts::number(key("messagesGroup.gap"), 0));
    content.addChild(_messagesGroup);
    inList(*_messagesGroup, key("messagesGroup"));
    _txtNoMessages = PanelParts::text(content, key("txtNoMessages"), lang("panel_gifts_noMessages"));
    inList(*_txtNoMessages, key("txtNoMessages"));
    // The empty-inbox text and the ask button start hidden, and stay so if updateMessages returns
    // early because the player is not connected.
    _txtNoMessages->setVisible(false);
    _askButton = PanelParts::button(
        content, ASK_TEXTURE, lang("button_askGift"), key("askButton"), [this] { onAskGifts(); }, LAYOUT_KEY);
    inList(*_askButton, key("askButton"));
    _askButton->setVisible(false);
    _messagesList->updateLayout();
}

// Needs _messagesList to be placed already, since its position is subtracted. A layout point of
// (50, 320) with the list at (30, 120) becomes (20, 200) inside the content. It is called after
// the part is made, so this position is the last one set.
void GiftsPanel::inList(platform::DisplayObject& part, const std::string& positionKey) {
    const platform::Point at = LayoutManager::askPoint(positionKey);
    part.setX(at.x - _messagesList->x());
    part.setY(at.y - _messagesList->y());
}

void GiftsPanel::updateMessages(platform::Event*) {
    if (!Context::isFBConnected() || !_messagesGroup)
        return;
    // The old rows are cleared before the new ones are added, so a repeated event does not double
    // the inbox.
    while (_messagesGroup->numChildren() > 0)
        _messagesGroup->removeChildAt(0, true);
    const auto& messages = Context::helpersModel().messages();
    for (const HelpersModel::MessagePtr& message : messages)
        _messagesGroup->addChild(std::make_shared<MessageItem>(message));
    // The text and the ask button go together: no messages shows both, a single message hides
    // both.
    _txtNoMessages->setVisible(messages.empty());
    _askButton->setVisible(messages.empty());
    _messagesList->updateLayout();
}

std::vector<MessageItem*> GiftsPanel::messageItems() const {
    std::vector<MessageItem*> rows;
    if (!_messagesGroup)
        return rows;
    for (const auto& child : _messagesGroup->children())
        if (auto* row = dynamic_cast<MessageItem*>(child.get()))
            rows.push_back(row);
    return rows;
}

// Before the radio group exists this is false, which agrees with the SEND_TAB the group starts on.
bool GiftsPanel::receivedTabSelected() const {
    return _radioGroup && _radioGroup->selectedIndex() == RECEIVED_TAB;
}

void GiftsPanel::onTabChange() {
    const bool received = receivedTabSelected();
    // The holder lies beneath both tabs, the selected tab over the other.
    Button* selected = received ? _receivedTab.get() : _sendTab.get();
    Button* other = received ? _sendTab.get() : _receivedTab.get();
    // Say send is at 3, received at 4 and the holder at 5, with send selected. The swap puts
    // received at 3 and send at 4; then the holder moves to 3, leaving holder, received and send
    // from bottom to top. Choosing the received tab later needs only the swap.
    if (getChildIndex(selected) < getChildIndex(other))
        swapChildren(selected, other);
    if (_holder && getChildIndex(_holder.get()) > getChildIndex(other))
        setChildIndex(_holder.get(), getChildIndex(other));
    if (_giftsGroup)
        _giftsGroup->setVisible(!received);
    if (_lifeDecorations)
        _lifeDecorations->setVisible(!received);
    if (_messagesList)
        _messagesList->setVisible(received);
    // The tooltip belongs to a gift, so it must not stay up over the inbox when the gifts are
    // hidden.
    if (received)
        hideToolTip();
}

void GiftsPanel::showToolTip(const std::string& helper, const platform::Point& position) {
    if (!_toolTip)
        return;
    // Carries the point from the gifts group into the panel: (140, 7) with the group at (100, 200)
    // becomes (240, 207).
    const platform::Point shift =
        _giftsGroup ? platform::Point{_giftsGroup->x(), _giftsGroup->y()} : platform::Point{0, 0};
    _toolTip->update(helper, {position.x + shift.x, position.y + shift.y});
    _toolTip->setVisible(true);
}

void GiftsPanel::hideToolTip() {
    if (_toolTip)
        _toolTip->setVisible(false);
}

void GiftsPanel::onAskGifts() {
    // The askGift flag is what InviteFriendsPanel::askGift looks for in its initObj, and it
    // switches that panel to the ask texts.
    OpenPanelEvent open(OpenPanelEvent::INVITE_FRIENDS_PANEL, {{"initObj", {{"askGift", true}}}});
    Context::dispatcher()->dispatchEvent(open);
}

void GiftsPanel::listen(bool add) {
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    // Asking for the state already held does nothing, so the listener is not added twice. Without
    // a context the flag is left unchanged too.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(HelperEvent::MESSAGES_CHANGE, this, &GiftsPanel::onMessagesChange);
    else
        bus->removeEventListener(HelperEvent::MESSAGES_CHANGE, this, &GiftsPanel::onMessagesChange);
}

void GiftsPanel::onMessagesChange(platform::Event& event) {
    updateMessages(&event);
}

void GiftsPanel::dispose() {
    // Stops the events first, so that no rebuild can start while the parts are being dropped.
    listen(false);
    // The radio group holds both tabs and a callback into this panel, so it goes before them.
    _radioGroup.reset();
    _giftItems.clear();
    _tabNotification.reset();
    _toolTip.reset();
    _sendTab.reset();
    _receivedTab.reset();
    _holder.reset();
    _giftsGroup.reset();
    _lifeDecorations.reset();
    _messagesGroup.reset();
    _txtNoMessages.reset();
    _askButton.reset();
    _messagesList.reset();
    Panel::dispose();
}

}  // namespace dromly

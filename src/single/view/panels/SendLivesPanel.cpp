/*
 * Turns the player's game friends into a shuffled, capped list of rows and sends a life to the
 * ones picked. updateItems() has the base class make the rows, then update() orders and shows
 * them. It runs once while the panel is built and again on each friends-change event, so such an
 * event also gives a new random order. The event listener lives from createChildren() to
 * dispose().
 */
#include "single/view/panels/SendLivesPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/view/components/friends/SendLifeItem.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

SendLivesPanel::SendLivesPanel() : FriendsPickerPanel(LAYOUT_KEY) {}

SendLivesPanel::~SendLivesPanel() = default;

std::optional<int> SendLivesPanel::configuredMaxFriends() {
    const platform::Value& value = Context::configValue(MAX_FRIENDS_CONFIG);
    // No setting means no cap from here; one that is not a finite number is logged and treated the
    // same. A fraction is cut, so 12.9 gives 12.
    if (value.is_null())
        return std::nullopt;
    const double most = ValueConvert::toNumber(value);
    if (!std::isfinite(most)) {
        LogUtil::log(LAYOUT_KEY, "not a number of rows:", MAX_FRIENDS_CONFIG);
        return std::nullopt;
    }
    return static_cast<int>(most);
}

void SendLivesPanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, lang("panel_sendLives_title"));
    createHolder();
    auto column =
        std::make_shared<Group>(Group::VERTICAL_LAYOUT, PanelParts::number(key("livesGroup.gap"), 0));
    createList("scrollContainer", column, "livesGroup");
    createSelectAll();
    createSendButton();
    _txtNoFriends = PanelParts::text(*this, key("txtNoFriends"), lang("panel_sendLives_noFriends"));
    _inviteButton = PanelParts::button(
        *this, INVITE_TEXTURE, lang("button_inviteFriend"), key("inviteButton"), [] {}, LAYOUT_KEY);
    // Not part of this picker: it stays hidden in every state.
    _inviteButton->setVisible(false);
    listen(true);
    // Comes after the text and the invite button are made, because updateItems() uses both without
    // a test.
    updateItems();
    announceContentReady();
}

void SendLivesPanel::createSendButton() {
    ButtonPtr send = PanelParts::button(
        *this, CONFIRM_TEXTURE, lang("button_sendGift"), key("sendButton"), [this] { onSend(); }, LAYOUT_KEY);
    // Disabled, it shows grey rather than faint.
    send->setDisabledEffect({{"saturation", -1}});
    setConfirmButton(std::move(send));
}

std::vector<std::shared_ptr<FriendVO>> SendLivesPanel::sourceFriends() const {
    return Context::friendsModel().gameFriends();
}

std::shared_ptr<FriendPickItem> SendLivesPanel::makeItem(const std::shared_ptr<FriendVO>& friendVO) {
    auto row = std::make_shared<SendLifeItem>(friendVO);
    // Decided now: a wait that ends while the picker is open changes nothing.
    row->setDisabled(!Context::friendsModel().canSendLife(friendVO));
    return row;
}

void SendLivesPanel::updateItems() {
    FriendsPickerPanel::updateItems();
    _txtNoFriends->setVisible(allItems().empty());
    _inviteButton->setVisible(false);
    update();
    applySelectAllMode();
}

// A random order with the faded rows last; the cap is tested after each row
// is taken, so a cap of 0 still shows one row.
void SendLivesPanel::update() {
    std::vector<std::shared_ptr<FriendPickItem>> order = allItems();
    ArrayUtil::shuffleSource(order, RandomSource::Stream::Pictures);
    // Stable, so each half keeps its shuffled order: faded A, B, faded C, D become B, D, A, C. The
    // cast holds because makeItem() makes nothing but SendLifeItem rows.
    std::stable_partition(order.begin(), order.end(), [](const std::shared_ptr<FriendPickItem>& row) {
        return !static_cast<const SendLifeItem&>(*row).disabled();
    });
    const std::optional<int> configured = configuredMaxFriends();
    std::vector<std::shared_ptr<FriendPickItem>> taken;
    for (const auto& row : order) {
        taken.push_back(row);
        const auto count = static_cast<int>(taken.size());
        // The smaller of the two caps ends the list; without a configured one only the fixed cap
        // applies. Friends who can receive a life come first, so the cap drops faded rows before
        // them.
        if (count >= CallsMap::MAX_FRIENDS || (configured && count >= *configured))
            break;
    }
    showRows(taken);
}

void SendLivesPanel::onFriendsChange(platform::Event&) {
    updateItems();
}

void SendLivesPanel::onSend() {
    std::vector<std::string> ids = selectedFriends();
    Context::friendsModel().sendLife(ids);
    close();
}

void SendLivesPanel::listen(bool add) {
    // The context may already be gone when the panel is disposed; then there is no bus to leave.
    // The flag keeps a repeated call from adding or removing the listener twice.
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(UserEvent::FRIENDS_CHANGE, this, &SendLivesPanel::onFriendsChange);
    else
        bus->removeEventListener(UserEvent::FRIENDS_CHANGE, this, &SendLivesPanel::onFriendsChange);
}

void SendLivesPanel::dispose() {
    if (disposed())
        return;
    // Leaves the bus first: a friends-change event after the teardown would reach updateItems()
    // with its text and button already released.
    listen(false);
    FriendsPickerPanel::dispose();
    _txtNoFriends.reset();
    _inviteButton.reset();
}

}  // namespace dromly

/*
 * One picker serves three jobs chosen by initObj: inviting friends, sending a named gift and
 * asking for gifts. gift() decides which friends get rows, and applyMode sets the texts and the
 * confirm action. Typing redraws the grid through update after SEARCH_DELAY, while a change of the
 * friends list goes through refresh, which makes new rows as well. Both confirm actions read
 * selectedFriends and then close the panel.
 */
#include "single/view/panels/InviteFriendsPanel.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/TextInput.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/view/components/friends/InviteFriendItem.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives the fallback when the key is missing or its value is not a string.
std::string textAt(const std::string& layoutKey, std::string fallback) {
    const platform::Value* value = LayoutManager::ask(layoutKey);
    return value && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

}  // namespace

InviteFriendsPanel::InviteFriendsPanel() : FriendsPickerPanel(LAYOUT_KEY) {}

InviteFriendsPanel::~InviteFriendsPanel() = default;

// An empty result means that no gift is being sent: initObj is not an object, or "gift" is
// missing, empty or not a string. The rest of the panel tests for the mode by this emptiness.
std::string InviteFriendsPanel::gift() const {
    if (!initObj.is_object())
        return {};
    auto found = initObj.find("gift");
    return found != initObj.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool InviteFriendsPanel::askGift() const {
    return initObj.is_object() && initObj.value("askGift", false) == true;
}

const std::string& InviteFriendsPanel::searchText() const {
    // The method returns a reference, so the empty text has to outlive the call when there is no
    // input field.
    static const std::string NONE;
    return _txtSearch ? _txtSearch->text() : NONE;
}

void InviteFriendsPanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, lang("panel_inviteFriends_title"));
    _txtSubtitle = PanelParts::text(*this, key("txtSubtitle"), lang("panel_inviteFriends_subtitle"));
    PanelParts::image(*this, SEARCH_BOX_TEXTURE, key("searchBox"), LAYOUT_KEY);
    createSearch();
    createHolder();
    auto grid = std::make_shared<Group>(Group::TILE_LAYOUT);
    grid->setRequestedColumns(COLUMNS);
    grid->setHorizontalGap(PanelParts::number(key("friendsGroup.horizontalGap"), 0));
    grid->setVerticalGap(PanelParts::number(key("friendsGroup.verticalGap"), 0));
    createList("scrollContainer", grid, "friendsGroup");
    createConfirmButton();
    createSelectAll();
    // Must come after createSearch: listen wires the input only if it exists, and once _listening
    // is set a second call would not make up for it.
    listen(true);
    updateItems();
    update();
    // Ticks only the rows on show, so it has to follow update, which puts them in the grid.
    applySelectAllMode();
    applyMode();
    announceContentReady();
}

// A frame without a title in its layout has none to change.
void InviteFriendsPanel::setTitle(const std::string& title) {
    if (platform::TextField* field = txtTitle())
        field->setText(title);
}

void InviteFriendsPanel::createSearch() {
    const platform::Rectangle box = LayoutManager::askRectangle(key("txtSearch"));
    _txtSearch = std::make_shared<TextInput>(box.width, box.height);
    _txtSearch->setX(box.x);
    _txtSearch->setY(box.y);
    platform::TextFormat format;
    // The format's own font and size stand in when the layout gives none. The prompt uses the same
    // settings with italic added.
    format.font = textAt(key("txtSearch.font"), format.font);
    format.size = static_cast<float>(PanelParts::number(key("txtSearch.size"), format.size));
    format.color = static_cast<unsigned>(PanelParts::number(key("txtSearch.color"), 0));
    _txtSearch->setTextFormat(format);
    format.italic = true;
    _txtSearch->setPromptFormat(format);
    _txtSearch->setPrompt(lang("panel_inviteFriends_search"));
    addChild(_txtSearch);
}

void InviteFriendsPanel::createConfirmButton() {
    ButtonPtr confirm = PanelParts::button(
        *this, CONFIRM_TEXTURE, lang("button_inviteAll"), key("inviteButton"), [this] { onInviteAll(); },
        LAYOUT_KEY);
    // Switched off: made, labelled and wired for its mode, never shown.
    confirm->setVisible(false);
    setConfirmButton(std::move(confirm));
}

// Both keys together give the gift mode's list and action under the
// ask-gift texts.
void InviteFriendsPanel::applyMode() {
    Button& confirm = *confirmButton();
    const std::string giftName = gift();
    if (!giftName.empty()) {
        setTitle(lang("panel_sendGift_title"));
        // For the gift "life" the subtitle is filled with the text found under "helper_life".
        _txtSubtitle->setText(
            Context::langManager().getLang("panel_sendGift_subtitle", lang("helper_" + giftName)));
        confirm.setLabel(lang("button_sendGiftAll"));
        // Replaces the onInviteAll action given when the button was made. Ask mode on its own
        // changes only texts and keeps that action.
        confirm.setAction([this](const Button::Arguments&) { onSendToAll(); });
        if (platform::ImagePtr symbol =
                PanelParts::image(*this, GIFT_SYMBOL_TEXTURE, key("giftSymbol"), LAYOUT_KEY))
            PanelParts::carryInto(confirm, symbol);
    }
    if (askGift()) {
        setTitle(lang("panel_askGift_title"));
        _txtSubtitle->setText(lang("panel_askGift_subtitle"));
        confirm.setLabel(lang("button_askGift"));
    }
}

std::vector<std::shared_ptr<FriendVO>> InviteFriendsPanel::sourceFriends() const {
    FriendsModel& friends = Context::friendsModel();
    // Only a named gift switches to the game friends; asking for gifts without one still lists the
    // invitable friends.
    return gift().empty() ? friends.invitableFriends() : friends.gameFriends();
}

std::shared_ptr<FriendPickItem> InviteFriendsPanel::makeItem(const std::shared_ptr<FriendVO>& friendVO) {
    return std::make_shared<InviteFriendItem>(friendVO);
}

// A new random draw of at most MAX_FRIENDS among the friends whose name
// begins with the search text in any case, shown in the order of the
// names' character codes.
void InviteFriendsPanel::update() {
    // Shuffles a copy, so that allItems keeps the order of the source list.
    std::vector<std::shared_ptr<FriendPickItem>> order = allItems();
    ArrayUtil::shuffleSource(order, RandomSource::Stream::Pictures);
    const std::string search = lowerCased(searchText());
    // A negative limit becomes 0 before the cast; as an unsigned size, -1 would turn into a huge
    // number and lift the limit.
    const auto most = static_cast<std::size_t>(std::max(0, CallsMap::MAX_FRIENDS));
    std::vector<std::shared_ptr<FriendPickItem>> taken;
    for (const auto& row : order) {
        if (taken.size() >= most)
            break;
        // The search "an" takes "Anna" but not "Joanna". An empty search takes every name until
        // the limit is reached.
        if (lowerCased(row->username()).starts_with(search))
            taken.push_back(row);
    }
    // The comparison minds case, unlike the search: "Zoe" comes before "anna" because Z has the
    // lower code. Equal names keep the order of the draw.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto& a, const auto& b) { return a->username() < b->username(); });
    showRows(taken);
}

void InviteFriendsPanel::refresh() {
    updateItems();
    update();
    // The rows are new, so the select-all mode is applied again, and ticks the player had set by
    // hand give way to it.
    applySelectAllMode();
}

void InviteFriendsPanel::updateLater() {
    // The search text is read when the call runs, not when it is scheduled, so the draw uses
    // whatever the field holds by then. The callback holds a plain this, which is why lifetime()
    // goes with it.
    Context::tweener().delayedCall(
        SEARCH_DELAY, [this] { update(); }, nullptr, lifetime());
}

void InviteFriendsPanel::onSearchChange(platform::Event&) {
    updateLater();
}

// Focusing empties the search, except on iOS, where the text stays.
void InviteFriendsPanel::onFocusIn(platform::Event&) {
    _txtSearch->setText("");
    update();
}

// The input reports Backspace as a change too; the grid follows either way.
void InviteFriendsPanel::onKeyDown(platform::KeyboardEvent& event) {
    if (event.keyCode() == platform::KeyboardEvent::BACKSPACE ||
        event.keyCode() == platform::KeyboardEvent::DELETE)
        updateLater();
}

void InviteFriendsPanel::onFriendsChange(platform::Event&) {
    refresh();
}

void InviteFriendsPanel::onInviteAll() {
    // Only rows in the grid count, so friends left out by the search or the limit are not invited.
    std::vector<std::string> ids = selectedFriends();
    Context::callsMap().inviteFriends(ids);
    close();
}

void InviteFriendsPanel::onSendToAll() {
    const std::string giftName = gift();
    std::vector<std::string> ids = selectedFriends();
    // A life goes through the friends model, other gifts through the calls map. With no gift name
    // nothing is sent, but the panel still closes.
    if (giftName == "life")
        Context::friendsModel().sendLife(ids);
    else if (!giftName.empty())
        Context::callsMap().sendGifts(giftName, ids);
    close();
}

void InviteFriendsPanel::listen(bool add) {
    if (add == _listening)
        return;
    _listening = add;
    // Decides only whether the focus listener is added; removal is asked for on each platform.
    const bool focusEmpties = ViewUtil::getPlatform(Context::isMobile()) != "iOS";
    if (_txtSearch) {
        if (add) {
            _txtSearch->addEventListener(platform::Event::CHANGE, this, &InviteFriendsPanel::onSearchChange);
            if (focusEmpties)
                _txtSearch->addEventListener(TextInput::FOCUS_IN, this, &InviteFriendsPanel::onFocusIn);
        } else {
            _txtSearch->removeEventListener(platform::Event::CHANGE, this,
                                            &InviteFriendsPanel::onSearchChange);
            _txtSearch->removeEventListener(TextInput::FOCUS_IN, this, &InviteFriendsPanel::onFocusIn);
        }
    }
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    if (!bus)
        return;
    if (add) {
        // Key presses come from the shared dispatcher and not from the input, so onKeyDown picks
        // out its keys by code alone.
        bus->addEventListener(platform::KeyboardEvent::KEY_DOWN, this, &InviteFriendsPanel::onKeyDown);
        bus->addEventListener(UserEvent::FRIENDS_CHANGE, this, &InviteFriendsPanel::onFriendsChange);
    } else {
        bus->removeEventListener(platform::KeyboardEvent::KEY_DOWN, this, &InviteFriendsPanel::onKeyDown);
        bus->removeEventListener(UserEvent::FRIENDS_CHANGE, this, &InviteFriendsPanel::onFriendsChange);
    }
}

void InviteFriendsPanel::dispose() {
    if (disposed())
        return;
    // Has to run while _txtSearch is still held, since its listeners are taken off there.
    listen(false);
    FriendsPickerPanel::dispose();
    _txtSearch.reset();
    _txtSubtitle.reset();
}

}  // namespace dromly

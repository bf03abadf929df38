/*
 * Builds a strip that lists friends for one level or, on mobile when offline or without a Facebook
 * connection, offers the login instead. The mode is fixed in the constructor and can be told from
 * _list, which stays null in connect mode. fillItems, which does nothing without a Facebook
 * connection, rebuilds the entries at construction and on FRIENDS_CHANGE. dockToScreenBottom needs
 * the strip to have a parent already.
 */
#include "single/view/components/HighScores.h"

#include <algorithm>
#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Panel.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/ArrayUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/components/HighScoresItem.h"
#include "single/view/panels/PanelParts.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

const std::string WHO = "HighScores";
const std::string KEY = "HighScores.";
constexpr double LOGO_INSET = 20;
constexpr double LOGO_FIT = 0.6;

}  // namespace

HighScores::HighScores(int32_t levelNo) : _levelNo(levelNo) {
    _support = PanelParts::image(*this, SUPPORT_TEXTURE, KEY + "support", WHO);
    // Chosen once: a later change of the connection keeps the strip as it is.
    if (Context::isMobile() && (!Context::isFBConnected() || !Context::isOnline()))
        createConnectMode();
    else
        createListMode();
    fillItems();
    listen(true);
}

void HighScores::createConnectMode() {
    const bool online = Context::isOnline();
    auto& lang = Context::langManager();
    _facebookButton = PanelParts::button(
        *this, FACEBOOK_BUTTON_TEXTURE, lang.getLang("button_facebook"), KEY + "facebookButton",
        [this] { connect(); }, WHO);
    _facebookButton->setVisible(online);
    if (auto logo = Context::assetsManager().getTexture(FACEBOOK_LOGO_TEXTURE))
        _facebookLogo = Button::addIcon(*_facebookButton, logo, "alignLeft-alignMiddle",
                                        platform::Point{LOGO_INSET, 0}, LOGO_FIT);
    _txtFacebook = PanelParts::text(*this, KEY + "txtFacebook",
                                    lang.getLang(online ? "highScores_facebook" : "highScores_offline"));
}

void HighScores::createListMode() {
    _list = std::make_shared<Group>(Group::HORIZONTAL_LAYOUT, PanelParts::number(KEY + "list.gap", 0));
    _list->setX(static_cast<float>(PanelParts::number(KEY + "list.x", 0)));
    _list->setY(static_cast<float>(PanelParts::number(KEY + "list.y", 0)));
    addChild(_list);
}

void HighScores::fillItems() {
    if (!Context::isFBConnected())
        return;
    auto& friends = Context::friendsModel();
    std::vector<FriendsModel::FriendPtr> entries = friends.getTopScoresProvider(_levelNo);
    std::vector<FriendsModel::FriendPtr> invitees = friends.getFriendsToInvite();
    ArrayUtil::shuffleSource(invitees);
    entries.insert(entries.end(), invitees.begin(), invitees.end());
    const auto most = static_cast<std::size_t>(Context::isMobile() ? MAX_ITEMS_NO_MOBILE : MAX_ITEMS_NO_WEB);
    // Scores come first and shuffled invitees fill what is left: with a limit of 10, 4 scores and
    // 20 invitees give scores at places 1 to 4 and invitees at 5 to 10. The min keeps resize from
    // growing the vector, which would add null friends.
    entries.resize(std::min(entries.size(), most));
    clearItems();
    // In connect mode there is no list to fill.
    if (!_list)
        return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto item = std::make_shared<HighScoresItem>(static_cast<int32_t>(i + 1), entries[i], _levelNo);
        _items.push_back(item);
        _list->addChild(item);
    }
}

void HighScores::clearItems() {
    for (const auto& item : _items) {
        if (_list)
            _list->removeChild(item.get());
        item->dispose();
    }
    _items.clear();
}

void HighScores::connect() {
    // The button is hidden when built offline, but the connection can also drop afterwards.
    if (!Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    // The login rebuilds the map with the friends it brings.
    for (auto* up = parent(); up; up = up->parent())
        if (auto* panel = dynamic_cast<Panel*>(up)) {
            // The search ends at the nearest panel: closing may detach it, so the chain of parents
            // is not followed further, and nothing below uses this object's members.
            panel->close();
            break;
        }
    MapScreen::forceCreateChildren = true;
    Context::callsMap().loginUser();
}

void HighScores::dockToScreenBottom() {
    auto* holder = parent();
    if (!holder)
        return;
    // The top edge is worked out in stage units and then turned into the parent's: a stage height
    // of 1000, a strip height of 200 and a device_div of 2 give 802.
    const float top =
        static_cast<float>(AlignUtil::STAGE_HEIGHT) - height() + static_cast<float>(SetupMap::device_div());
    setY(holder->globalToLocal({0, top}).y);
}

void HighScores::widenAcrossScreen(float panelScaleX) {
    if (!_support)
        return;
    const auto stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    // The smaller the panel's scale, the wider the strip: on a stage 1000 wide, scale 1 gives 1000
    // and 0.8 gives 1200, each plus SUPPORT_OVERHANG. The width is set first because the centring
    // below reads it back.
    _support->setWidth(stageWidth * (2 - panelScaleX) + SUPPORT_OVERHANG);
    _support->setX(globalToLocal({stageWidth / 2, 0}).x - _support->width() / 2);
}

void HighScores::onFriendsChange(platform::Event&) {
    fillItems();
}

void HighScores::listen(bool add) {
    // The context is checked here so that dispose can call this even after the context is gone.
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(UserEvent::FRIENDS_CHANGE, this, &HighScores::onFriendsChange);
    else
        bus->removeEventListener(UserEvent::FRIENDS_CHANGE, this, &HighScores::onFriendsChange);
}

void HighScores::dispose() {
    if (disposed())
        return;
    listen(false);
    clearItems();
    removeChildren(0, -1, true);
    platform::Sprite::dispose();
}

}  // namespace dromly

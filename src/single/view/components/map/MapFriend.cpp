/*
 * Builds a framed picture, puts a photo on the frame and, for a friend, adds a button and a mark
 * for gifts of lives. Whether the button or the mark shows comes from canSendLife, asked at
 * construction and again whenever the shared dispatcher announces FRIENDS_LIVES_SENT. Later
 * changes of look end in flatten, which sends an UPDATE_FLATTEN event over that same dispatcher.
 * Callbacks handed to the managers carry a lifetime reference, since they may run after the
 * picture is gone.
 */
#include "single/view/components/map/MapFriend.h"

#include <utility>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/events/MapEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "MapFriend";
const std::string KEY = "MapFriend.";

}  // namespace

MapFriend::MapFriend(std::shared_ptr<FriendVO> friendVO) : _friendVO(std::move(friendVO)) {
    // The player's own record, as the friends model keeps it, or one under
    // the player's id, is no friend.
    _isFriend = _friendVO && _friendVO != Context::friendsModel().myself() &&
                _friendVO->userId() != Context::userModel().userId();
    _frame = PanelParts::image(*this, FRAME_TEXTURE, "", WHO);
    // The photo comes before the life parts, because createLifeParts hooks the touch listener and
    // a tooltip onto it.
    createPhoto();
    if (_isFriend)
        createLifeParts();
    // The player's own picture listens too; its handler skips the life parts and only asks for a
    // flatten.
    listen(true);
}

void MapFriend::createPhoto() {
    platform::TexturePtr placeholder = PanelParts::texture(PLACEHOLDER_TEXTURE, WHO);
    // Without the placeholder there is no photo at all, so _photo may stay null and its users
    // check it.
    if (!placeholder)
        return;
    _photo = std::make_shared<platform::Image>(placeholder);
    AlignUtil::fit(LayoutManager::askRectangle(KEY + "picture"), _photo.get());
    addChild(_photo);
    // There is no test of _isFriend here: the player's own picture loads its photo as well.
    if (!Context::isFBConnected() || !_friendVO || _friendVO->photoPath().empty())
        return;
    // The photo arrives into the placeholder's image, which keeps its size.
    platform::LifetimeRef alive = lifetime();
    Context::assetsManager().loadPhoto(_friendVO->photoPath(), _photo,
                                       [this, alive](const platform::TexturePtr&) {
                                           // The lifetime is tested first, because disposed()
                                           // reads this object and must not be called once it is
                                           // destroyed. A picture disposed of but still held
                                           // passes the first test and stops at the second.
                                           if (alive.alive() && !disposed())
                                               flatten(false);
                                       });
}

void MapFriend::createLifeParts() {
    _sendLifeButton = PanelParts::button(
        *this, SEND_LIFE_TEXTURE, "", KEY + "sendLifeButton", [this] { sendLife(); }, WHO);
    _maxLivesButton = PanelParts::image(*this, MAX_LIVES_TEXTURE, KEY + "maxLivesButton", WHO);
    if (_photo)
        _photo->addEventListener(platform::TouchEvent::TOUCH, this, &MapFriend::onPhotoTouch);
    if (HelpersModel::ENABLE_LIFE_GIFT)
        assignToolTips();
    // Sets the first look; until this call neither part has been shown or hidden by the friend's
    // state.
    showLifeParts(canSendLife());
}

// One text for the three parts, asked each time it shows, so that it follows
// the button.
void MapFriend::assignToolTips() {
    ToolTipLook look;
    look.fixedWidth = TOOLTIP_WIDTH;
    const ToolTipPlacement placement{TOOLTIP_ALIGN, TOOLTIP_OFFSET};
    const platform::LifetimeRef alive = lifetime();
    for (const platform::DisplayObjectPtr& part :
         std::vector<platform::DisplayObjectPtr>{_photo, _sendLifeButton, _maxLivesButton}) {
        // A part whose texture was missing may be null and simply gets no tooltip.
        if (part)
            Context::popUpManager().assignToolTip(ToolTip::TextFunction([this, alive] {
                                                      // The manager keeps this function, so it answers
                                                      // with an empty text once the picture is gone.
                                                      return alive.alive() ? toolTipText() : std::string();
                                                  }),
                                                  part, placement, look);
    }
}

std::string MapFriend::toolTipText() const {
    // Reads what is on screen instead of asking canSendLife again. After sendLife has forced the
    // mark to show, the text then speaks of full lives even if the model would still allow a gift.
    const bool buttonShows = _sendLifeButton && _sendLifeButton->visible();
    return Context::langManager().getLang(buttonShows ? "tooltip_sendLife" : "tooltip_maxLives",
                                          _friendVO->username());
}

// _isFriend is true only when there is a record, so the model is not asked about a null one.
bool MapFriend::canSendLife() const {
    return _isFriend && Context::friendsModel().canSendLife(_friendVO);
}

// The mark stands where the button is hidden, only while gifts of lives are
// part of the game; the photo offers itself exactly while the button shows.
void MapFriend::showLifeParts(bool canSend) {
    if (_sendLifeButton)
        _sendLifeButton->setVisible(canSend);
    if (_maxLivesButton)
        _maxLivesButton->setVisible(!canSend && HelpersModel::ENABLE_LIFE_GIFT);
    if (_photo)
        _photo->setUseHandCursor(canSend);
}

void MapFriend::sendLife() {
    // Asked again at the moment of sending, since the photo's listener stays attached while the
    // button is hidden and its touches end here too.
    if (!canSendLife())
        return;
    std::vector<std::string> ids{_friendVO->userId()};
    Context::friendsModel().sendLife(ids);
    // After the model's own announcement, which refreshed every frame: this
    // one shows the mark even before the friend's wait has started.
    showLifeParts(false);
    flatten(true);
}

void MapFriend::onPhotoTouch(platform::TouchEvent& event) {
    // Only the start of a touch sends, so moving or lifting the finger does not send a second
    // life.
    if (_photo && event.getTouch(*_photo, platform::TouchPhase::Began))
        sendLife();
}

// The event is not matched to a friend: each picture that hears it asks the model about its own.
void MapFriend::onLivesSent(platform::Event&) {
    if (_isFriend)
        showLifeParts(canSendLife());
    flatten(true);
}

void MapFriend::flatten(bool instant) {
    platform::Value data = platform::Value::object();
    // The key is present only for an instant flatten; otherwise the data stays an empty object.
    if (instant)
        data["instantFlatten"] = true;
    MapEvent event(MapEvent::UPDATE_FLATTEN, data);
    if (Context::hasInstance())
        Context::dispatcher()->dispatchEvent(event);
}

void MapFriend::listen(bool add) {
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    // A repeated call with the same value does nothing, so the handler is neither added nor
    // removed twice. Without a context _listening keeps its old value.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(UserEvent::FRIENDS_LIVES_SENT, this, &MapFriend::onLivesSent);
    else
        bus->removeEventListener(UserEvent::FRIENDS_LIVES_SENT, this, &MapFriend::onLivesSent);
}

void MapFriend::dispose() {
    if (disposed())
        return;
    // Comes first, so that no announcement reaches a picture already half taken apart.
    listen(false);
    if (Context::hasInstance()) {
        // The casts give the three pointers one common type, which a braced list in a range loop
        // needs.
        for (const platform::DisplayObject* part :
             {static_cast<const platform::DisplayObject*>(_photo.get()),
              static_cast<const platform::DisplayObject*>(_sendLifeButton.get()),
              static_cast<const platform::DisplayObject*>(_maxLivesButton.get())})
            if (part)
                Context::popUpManager().clearToolTip(part);
    }
    if (_photo)
        _photo->removeEventListener(platform::TouchEvent::TOUCH, this, &MapFriend::onPhotoTouch);
    removeChildren(0, -1, true);
    platform::Sprite::dispose();
    // The pointers are dropped only now, because clearing the tooltips and the touch listener
    // above still needs them.
    _frame.reset();
    _photo.reset();
    _sendLifeButton.reset();
    _maxLivesButton.reset();
    _friendVO.reset();
}

}  // namespace dromly

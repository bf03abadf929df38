/*
 * Builds one friend's card for a level and keeps its life controls current. The constructor looks
 * up the score first, because the score picks the background, the score text and whether the life
 * controls are made at all. After that only those controls change: the shared dispatcher announces
 * that lives were sent, and each listening card that has them asks the friends model again. The
 * subscription starts at the end of construction and ends in dispose().
 */
#include "single/view/components/HighScoresItem.h"

#include <string>
#include <utility>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "HighScoresItem";
const std::string KEY = "HighScoresItem.";

}  // namespace

HighScoresItem::HighScoresItem(int32_t rank, std::shared_ptr<FriendVO> friendVO, int32_t levelNo)
    : _rank(rank), _friendVO(std::move(friendVO)), _levelNo(levelNo) {
    // Without a friend the score stays 0, and the card becomes a plain one with the invitation
    // text and no life controls.
    if (_friendVO)
        _bestScore = Context::friendsModel().getBestScore(_friendVO->userId(), _levelNo);
    // The highlight needs both a score above 0 and the player's own id, so the player's card at
    // score 0 keeps the plain background.
    const bool mine = _bestScore > 0 && isMine();
    _support =
        PanelParts::image(*this, mine ? ACTIVE_SUPPORT_TEXTURE : SUPPORT_TEXTURE, KEY + "support", WHO);
    createPhoto();
    _txtRank = PanelParts::text(*this, KEY + "txtRank", std::to_string(_rank));
    _txtScore = PanelParts::text(*this, KEY + "txtScore",
                                 _bestScore > 0 ? PanelParts::digits(_bestScore)
                                                : Context::langManager().getLang("highScores_invite"));
    _txtName = PanelParts::text(*this, KEY + "txtName", shortName());
    // A score above 0 also proves that _friendVO is set, since the lookup above ran only with a
    // friend. createLifeButtons() and sendLife() rely on this when they read the friend's fields.
    if (_bestScore > 0 && !mine)
        createLifeButtons();
    listen(true);
}

// The friend's first name and initial, cased by the rules of the language the
// game shows.
std::string HighScoresItem::shortName() const {
    return StringUtil::getFirstNameAndLastShort(
        _friendVO ? std::optional(_friendVO->username()) : std::nullopt,
        Context::langManager().locale().value_or(""));
}

bool HighScoresItem::isMine() const {
    // The null test comes first, so a card without a friend is simply not the player's.
    return _friendVO && _friendVO->userId() == Context::userModel().userId();
}

void HighScoresItem::createPhoto() {
    platform::TexturePtr placeholder = PanelParts::texture(PLACEHOLDER_TEXTURE, WHO);
    // With no placeholder there is no image to load into, so the friend's own picture is not
    // requested either.
    if (!placeholder)
        return;
    _photo = std::make_shared<platform::Image>(placeholder);
    _photo->setTouchable(false);
    // One key serves twice: as the name of the rectangle to fill and, with ".fit" added, as the
    // name of the number passed on to the fitting.
    const std::string holder = KEY + "pictureHolder";
    const double fit = PanelParts::number(holder + ".fit", 1);
    PanelParts::fitInto(*_photo, LayoutManager::askRectangle(holder), false, fit);
    addChild(_photo);
    // The picture arrives into the same image, which keeps its size.
    if (_friendVO && !_friendVO->photoPath().empty())
        Context::assetsManager().loadPhoto(_friendVO->photoPath(), _photo);
}

void HighScoresItem::createLifeButtons() {
    // The callback holds a bare pointer to the card, so it must not run after the card is gone.
    _sendLifeButton = PanelParts::button(
        *this, SEND_LIFE_TEXTURE, "", KEY + "sendLifeButton", [this] { sendLife(); }, WHO);
    _maxLivesButton = PanelParts::image(*this, MAX_LIVES_TEXTURE, KEY + "maxLivesButton", WHO);
    auto& popUps = Context::popUpManager();
    ToolTipLook look;
    look.fixedWidth = TOOLTIP_WIDTH;
    // Either control may be missing, so each is tested before use. The tooltips are registered
    // with the pop-up manager, outside this card, which is why dispose() has to clear them.
    if (_sendLifeButton)
        popUps.assignToolTip(Context::langManager().getLang("tooltip_sendLife", _friendVO->username()),
                             _sendLifeButton, {"alignRight-alignBottom", platform::Point{0, 100}}, look);
    if (_maxLivesButton)
        popUps.assignToolTip(Context::langManager().getLang("tooltip_maxLives"), _maxLivesButton,
                             {"alignRight-alignBottom", platform::Point{0, -200}}, look);
    refreshLifeButtons();
}

// The sign stands where the button is hidden, and only while gifts of lives
// are part of the game.
void HighScoresItem::refreshLifeButtons() {
    // At most one of the two is visible. If a life can be sent, the button shows; if not, the sign
    // shows, unless ENABLE_LIFE_GIFT is false, in which case neither does.
    const bool canSend = Context::friendsModel().canSendLife(_friendVO);
    if (_sendLifeButton)
        _sendLifeButton->setVisible(canSend);
    if (_maxLivesButton)
        _maxLivesButton->setVisible(!canSend && HelpersModel::ENABLE_LIFE_GIFT);
}

void HighScoresItem::sendLife() {
    std::vector<std::string> ids{_friendVO->userId()};
    Context::friendsModel().sendLife(ids);
    // After the model's own announcement, which refreshed every card: this
    // one shows the sign even before the friend's wait has started.
    if (_sendLifeButton)
        _sendLifeButton->setVisible(false);
    if (_maxLivesButton)
        _maxLivesButton->setVisible(HelpersModel::ENABLE_LIFE_GIFT);
}

void HighScoresItem::onLivesSent(platform::Event&) {
    // All cards listen, including invitations and the player's own, but those two kinds have no
    // life controls to update.
    if (_sendLifeButton || _maxLivesButton)
        refreshLifeButtons();
}

void HighScoresItem::listen(bool add) {
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    // The flag makes repeated calls harmless: a second listen(true) adds nothing and a second
    // listen(false) removes nothing. Without a context the method returns before the flag changes.
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add)
        bus->addEventListener(UserEvent::FRIENDS_LIVES_SENT, this, &HighScoresItem::onLivesSent);
    else
        bus->removeEventListener(UserEvent::FRIENDS_LIVES_SENT, this, &HighScoresItem::onLivesSent);
}

void HighScoresItem::dispose() {
    if (disposed())
        return;
    // The subscription and the tooltips go before the children, because the tooltips are cleared
    // by the pointers of buttons that are children of this card.
    listen(false);
    if (Context::hasInstance()) {
        if (_sendLifeButton)
            Context::popUpManager().clearToolTip(_sendLifeButton.get());
        if (_maxLivesButton)
            Context::popUpManager().clearToolTip(_maxLivesButton.get());
    }
    removeChildren(0, -1, true);
    platform::Sprite::dispose();
}

}  // namespace dromly

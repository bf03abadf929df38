/*
 * Gives picker rows their shared parts and their tap handling. A derived constructor calls the
 * create methods in back-to-front order, and any part whose texture is not found may stay null, so
 * later code checks before using it. Touches pass through takesTouches and the tap filter; an
 * accepted tap flips the check box, which holds the only copy of the selection, and then announces
 * the change.
 */
#include "single/view/components/friends/FriendPickItem.h"

#include <optional>
#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "core/utils/StringUtil.h"
#include "platform/display/Event.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

FriendPickItem::FriendPickItem(std::shared_ptr<FriendVO> friendVO, std::string who)
    : _friendVO(std::move(friendVO)), _who(std::move(who)) {
    addEventListener(platform::TouchEvent::TOUCH, this, &FriendPickItem::onTouch);
}

const std::string& FriendPickItem::username() const {
    return _friendVO->username();
}

const std::string& FriendPickItem::userId() const {
    return _friendVO->userId();
}

// The button itself is the state, so a row without a check box reads as unselected and ignores
// writes.
bool FriendPickItem::isSelected() const {
    return _selectedButton && _selectedButton->isSelected();
}

void FriendPickItem::setIsSelected(bool selected) {
    if (_selectedButton)
        _selectedButton->setSelected(selected);
}

void FriendPickItem::createSupport(const std::string& texture) {
    if (platform::TexturePtr picture = PanelParts::texture(texture, _who)) {
        _support = std::make_shared<platform::Image>(picture);
        addChild(_support);
    }
}

void FriendPickItem::createPhoto(const std::string& holderKey) {
    platform::TexturePtr placeholder = PanelParts::texture(PHOTO_PLACEHOLDER, _who);
    if (!placeholder)
        return;
    // The image is fitted while it still shows the placeholder, so the layout rectangle fixes its
    // size before any photo is requested.
    _photo = std::make_shared<platform::Image>(placeholder);
    _photo->setTouchable(false);
    PanelParts::fitInto(*_photo, LayoutManager::askRectangle(holderKey), false);
    addChild(_photo);
    // The picture arrives into the same image, which keeps its size; a
    // friend without one, or whose picture fails, keeps the placeholder.
    if (!_friendVO->photoPath().empty())
        Context::assetsManager().loadPhoto(_friendVO->photoPath(), _photo);
}

void FriendPickItem::createCheckBox(const std::string& layoutKey) {
    _selectedButton = Button::createToggleButton(PanelParts::texture(UNCHECKED_TEXTURE, _who),
                                                 PanelParts::texture(CHECKED_TEXTURE, _who));
    LayoutManager::apply(_selectedButton.get(), layoutKey);
    _selectedButton->setTouchable(false);
    addChild(_selectedButton);
}

// When no locale is set, an empty string is passed as the language.
std::string FriendPickItem::shortName() const {
    return StringUtil::getFirstNameAndLastShort(std::optional(_friendVO->username()),
                                                Context::langManager().locale().value_or(""));
}

void FriendPickItem::onTouch(platform::TouchEvent& event) {
    if (!takesTouches()) {
        // Dropping the half-finished gesture keeps a touch that began before the row stopped
        // taking touches from counting as a tap once it takes them again.
        _tap.reset();
        return;
    }
    // The filter comes first in the condition so that it sees every event of the gesture, even
    // when there is no check box to flip.
    if (!_tap.isTap(event, *this) || !_selectedButton)
        return;
    _selectedButton->setSelected(!_selectedButton->isSelected());
    Context::soundsManager().playSound(SELECTION_SOUND);
    // Sent after the flip, so a listener that asks isSelected gets the new state.
    dispatchEventWith(platform::Event::CHANGE);
}

void FriendPickItem::dispose() {
    if (disposed())
        return;
    removeEventListener(platform::TouchEvent::TOUCH, this, &FriendPickItem::onTouch);
    platform::Sprite::dispose();
}

}  // namespace dromly

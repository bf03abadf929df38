/*
 * Assembles a friend tile from back to front in its constructor, leaving selection, taps and
 * disposal to FriendPickItem; the name takes no touches of its own.
 */
#include "single/view/components/friends/InviteFriendItem.h"

#include <utility>

#include "single/view/panels/PanelParts.h"

namespace dromly {

InviteFriendItem::InviteFriendItem(std::shared_ptr<FriendVO> friendVO)
    : FriendPickItem(std::move(friendVO), LAYOUT_KEY) {
    createSupport(SUPPORT_TEXTURE);
    createPhoto(LAYOUT_KEY + ".photo");
    _txtName = PanelParts::text(*this, LAYOUT_KEY + ".txtName", shortName());
    _txtName->setTouchable(false);
    createCheckBox(LAYOUT_KEY + ".selectedButton");
}

}  // namespace dromly

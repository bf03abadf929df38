#pragma once

#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "single/view/components/friends/FriendPickItem.h"

namespace dromly {

// A friend's tile of the friends picker: picture, short name and tick box.
class InviteFriendItem : public FriendPickItem {
public:
    static inline const std::string LAYOUT_KEY = "InviteFriendItem";
    static inline const std::string SUPPORT_TEXTURE = "panels/friendItem";

    explicit InviteFriendItem(std::shared_ptr<FriendVO> friendVO);

    const platform::TextFieldPtr& txtName() const { return _txtName; }

private:
    platform::TextFieldPtr _txtName;
};

using InviteFriendItemPtr = std::shared_ptr<InviteFriendItem>;

}  // namespace dromly

#include "single/view/components/map/MapFriend.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/model/vos/FriendVO.h"

namespace dromly {

MapFriend::MapFriend(std::shared_ptr<const FriendVO> friendVO) : _friendVO(std::move(friendVO)) {
    AssetsManager& assets = Context::assetsManager();
    for (const std::string& name : {FRAME_TEXTURE, PLACEHOLDER_TEXTURE}) {
        if (!assets.getTexture(name))
            LogUtil::log("MapFriend", "missingTexture", name);
    }
    if (auto frame = assets.getTexture(FRAME_TEXTURE)) {
        _frame = std::make_shared<platform::Image>(frame);
        addChild(_frame);
    }
    if (auto placeholder = assets.getTexture(PLACEHOLDER_TEXTURE)) {
        _photo = std::make_shared<platform::Image>(placeholder);
        platform::Rectangle area = LayoutManager::askRectangle("MapFriend.picture");
        AlignUtil::fit(area, _photo.get());
        addChild(_photo);
    }
}

void MapFriend::dispose() {
    if (disposed())
        return;
    platform::Sprite::dispose();
    _frame.reset();
    _photo.reset();
    _friendVO.reset();
}

}  // namespace dromly

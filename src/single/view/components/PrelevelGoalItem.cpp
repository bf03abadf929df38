/*
 * Builds the whole cell in the constructor: the icon is looked up, scaled and centred in its
 * layout rectangle, then the amount is added above it in child order. When no texture has that
 * name, icon() stays null and the cell shows the amount alone.
 */
#include "single/view/components/PrelevelGoalItem.h"

#include <algorithm>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ViewUtil.h"
#include "single/Context.h"

namespace dromly {

PrelevelGoalItem::PrelevelGoalItem(std::size_t index, std::string iconName, std::string amount)
    : _index(index), _iconName(std::move(iconName)), _txtAmountStr(std::move(amount)) {
    setTouchable(false);
    if (platform::TexturePtr texture = Context::assetsManager().getTexture(_iconName)) {
        _icon = std::make_shared<platform::Image>(texture);
        const platform::Rectangle holder = LayoutManager::askRectangle("PrelevelGoalItem.iconHolder");
        // Shrunk to fit its place with its proportions, never enlarged.
        float scale = 1;
        // An empty holder or picture keeps scale 1, which avoids a division by zero. A 120 by 80
        // icon in a 60 by 60 holder gets min(1, 0.5, 0.75) = 0.5.
        if (holder.width > 0 && holder.height > 0 && _icon->width() > 0 && _icon->height() > 0)
            scale = std::min({1.0f, holder.width / _icon->width(), holder.height / _icon->height()});
        _icon->setScale(scale);
        _icon->setX(holder.x + (holder.width - _icon->width()) / 2);
        _icon->setY(holder.y + (holder.height - _icon->height()) / 2);
        addChild(_icon);
    }
    _txtAmount = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("PrelevelGoalItem.txtAmount"));
    _txtAmount->setText(_txtAmountStr);
    addChild(_txtAmount);
}

}  // namespace dromly

#include "single/view/panels/StartGoalItem.h"

#include <utility>

#include "core/managers/LayoutManager.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

StartGoalItem::StartGoalItem(int32_t index, std::string iconName, std::string amountText)
    : _index(index), _iconName(std::move(iconName)) {
    if (platform::TexturePtr picture = PanelParts::texture(_iconName, "StartGoalItem")) {
        _icon = std::make_shared<platform::Image>(picture);
        PanelParts::fitInto(*_icon, LayoutManager::askRectangle("StartGoalItem.iconHolder"), false);
        addChild(_icon);
    }
    _txtAmount = PanelParts::text(*this, "StartGoalItem.txtAmount", amountText);
    // The tooltip reads the pointer over the item; the item itself takes no
    // taps.
}

}  // namespace dromly

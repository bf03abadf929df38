#include "single/view/components/map/LevelToolTip.h"

#include <cmath>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "single/Context.h"

namespace dromly {

namespace {

// The card stands this far from the house; near the stage's top it hangs
// below it, further down.
constexpr float ANCHOR_GAP = 20;
constexpr float OFFSET_ABOVE = 10;
constexpr float OFFSET_BELOW = 100;
constexpr float TOP_MARGIN = 50;
// Near a side edge the card's body moves this far away from it.
constexpr float EDGE_SHIFT = 40;
constexpr float EDGE_MARGIN = 20;

}  // namespace

LevelToolTip::LevelToolTip() {
    setTouchable(false);
    _levelLayout = addImage(LAYOUT_TEXTURE, "LevelToolTip.levelLayout");
    _support = addImage(SUPPORT_TEXTURE, "LevelToolTip.support");
    _anchor = std::make_shared<platform::Quad>(ANCHOR_WIDTH, ANCHOR_HEIGHT);
    _anchor->setVisible(false);
    addChild(_anchor);
    _txtLevelNo = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("LevelToolTip.txtLevelNo"));
    addChild(_txtLevelNo);
}

platform::ImagePtr LevelToolTip::addImage(const std::string& texture, const std::string& layout) {
    auto found = Context::assetsManager().getTexture(texture);
    if (!found) {
        LogUtil::log("LevelToolTip", "missingTexture", texture);
        return nullptr;
    }
    auto image = std::make_shared<platform::Image>(found);
    LayoutManager::apply(image.get(), layout);
    addChild(image);
    return image;
}

void LevelToolTip::update(int32_t levelNo, const platform::Point& position) {
    _txtLevelNo->setText(Context::langManager().getLang("levelTooltip_level", levelNo));
    place(position);
}

void LevelToolTip::place(const platform::Point& position) {
    const platform::Rectangle whole = getBounds(this);
    const platform::Rectangle body = _support ? _support->getBounds(this) : whole;
    float offset = OFFSET_ABOVE;
    if (position.y < whole.height + TOP_MARGIN) {
        _anchor->setScaleY(-1);
        _anchor->setY(body.top() - ANCHOR_GAP);
        offset = OFFSET_BELOW;
    } else {
        _anchor->setScaleY(1);
        _anchor->setY(body.bottom() + ANCHOR_GAP);
    }
    float anchorX = body.x + body.width / 2;
    if (position.x < whole.width / 2 + EDGE_MARGIN)
        anchorX -= EDGE_SHIFT;
    else if (static_cast<float>(AlignUtil::STAGE_WIDTH) - position.x < whole.width / 2 + EDGE_MARGIN)
        anchorX += EDGE_SHIFT;
    _anchor->setX(anchorX);
    setPivotX(std::round(_anchor->x()));
    setPivotY(std::round(_anchor->y()));
    setX(std::round(position.x));
    setY(std::round(position.y + offset));
}

void LevelToolTip::close() {
    removeFromParent();
}

}  // namespace dromly

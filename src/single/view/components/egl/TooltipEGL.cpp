/*
 * Builds a background picture and a row of reward holders once, in the constructor, sizing the
 * background from the row's measured bounds and then centring the row on it.
 */
#include "single/view/components/egl/TooltipEGL.h"

#include "single/view/components/egl/RewardHolder.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

TooltipEGL::TooltipEGL(const platform::Value& reward) {
    _support = PanelParts::slicedImage(*this, SUPPORT_TEXTURE, LAYOUT_KEY + ".support", LAYOUT_KEY);
    _row = RewardHolder::row(RewardHolder::entriesOf(reward), HOLDER_SPACING);
    addChild(_row);
    if (_support && _row->numChildren() > 0) {
        const platform::Rectangle bounds = _row->getBounds(this);
        _support->setWidth(bounds.width);
        _support->setHeight(bounds.height * SUPPORT_HEIGHT_FACTOR);
        // The bounds can start away from the row's origin, so that gap is subtracted: with support
        // x 0, width 200, bounds.x 30 and row x 0, the row moves to 100 - 30 - 100 = -30.
        _row->setX(_support->x() + _support->width() / 2 - (bounds.x - _row->x()) - bounds.width / 2);
        _row->setY(_support->y() + _support->height() / 2 - (bounds.y - _row->y()) - bounds.height / 2);
    }
    setTouchable(false);
}

}  // namespace dromly

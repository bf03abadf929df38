#include "single/view/components/GiftsToolTip.h"

#include "single/view/panels/PanelParts.h"

namespace dromly {

GiftsToolTip::GiftsToolTip() {
    dressSupport();
}

// The booster tooltip's children stand; only the bubble changes, and the
// pointer stays at the bottom centre of the new one.
void GiftsToolTip::dressSupport() {
    platform::TexturePtr bubble = PanelParts::texture(GIFTS_SUPPORT_TEXTURE, "GiftsToolTip");
    if (!_support || !bubble)
        return;
    _support->setTexture(bubble);
    _support->readjustSize();
    setPivotX(_support->width() / 2);
    setPivotY(_support->height());
}

}  // namespace dromly

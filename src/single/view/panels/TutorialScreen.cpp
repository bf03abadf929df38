#include "single/view/panels/TutorialScreen.h"

#include "single/model/TutorialGeometry.h"

namespace dromly {

TutorialScreen::TutorialScreen(platform::RenderTexturePtr texture) : platform::Image(std::move(texture)) {}

bool TutorialScreen::isInBubble(const platform::Point& point) const {
    return TutorialGeometry::isInBubbles(_bubbles, point);
}

// Clear pixels take touches too: a dark layer drawn fully transparent still
// absorbs the touches outside the bubbles.
platform::DisplayObject* TutorialScreen::hitTest(const platform::Point& local, bool forTouch) {
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    if (isInBubble(local))
        return nullptr;
    return getBounds(this).containsPoint(local) ? this : nullptr;
}

void TutorialScreen::dispose() {
    _bubbles = nullptr;
    platform::Image::dispose();
}

}  // namespace dromly

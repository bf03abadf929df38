#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/value/Value.h"

namespace dromly {

// The dark layer of the tutorial overlay and its touch filter: a touch
// inside a touch bubble falls through to what lies beneath, any other is
// taken here. Without touch bubbles the whole stage is taken.
class TutorialScreen : public platform::Image {
public:
    explicit TutorialScreen(platform::RenderTexturePtr texture);

    const platform::Value& bubbles() const { return _bubbles; }
    // A list of bubble records, or none.
    void setBubbles(platform::Value bubbles) { _bubbles = std::move(bubbles); }
    bool isInBubble(const platform::Point& point) const;

    platform::DisplayObject* hitTest(const platform::Point& local, bool forTouch = false) override;
    void dispose() override;

private:
    platform::Value _bubbles;
};

}  // namespace dromly

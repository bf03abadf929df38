#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
}

namespace dromly {

class LevelVO;

// The repair played over a house whose level was just won for the first
// time: the finished picture with the repair clip over it. When the clip has
// played once it hides the picture and sends "buildHouseCompleteEvent" on the
// bus, after which the map draws the house finished.
class BuildingHouse : public platform::Sprite {
public:
    static inline const std::string REPAIR_CLIP = "level-broken-fix";
    // The repair clip stands this far right of the picture.
    static constexpr float CLIP_SHIFT_X = 20;

    // The picture's top-left corner is at the view's origin. Nothing plays yet.
    BuildingHouse(std::shared_ptr<const LevelVO> levelVO, int32_t placeHolderIndex);

    // Plays the repair once from its first frame. Without the clip (a bundle
    // that lacks it) the repair is over at once, so the house never stays
    // half built.
    void playAnimation();

    const std::shared_ptr<const LevelVO>& levelVO() const { return _levelVO; }
    int32_t placeHolderIndex() const { return _placeHolderIndex; }
    // None for a picture or a clip the assets lack.
    const platform::ImagePtr& picture() const { return _picture; }
    const platform::GAFClipPtr& clip() const { return _clip; }

    void dispose() override;

private:
    void onRepaired(platform::Event& event);
    void complete();

    std::shared_ptr<const LevelVO> _levelVO;
    int32_t _placeHolderIndex;
    platform::ImagePtr _picture;
    platform::GAFClipPtr _clip;
};

using BuildingHousePtr = std::shared_ptr<BuildingHouse>;

}  // namespace dromly

#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// A booster's name and what it does, in a bubble whose pointer (its bottom
// centre) stands at the point it is given. It takes no touches, so the
// booster under it keeps its taps. A tooltip of another kind derives from
// it and may dress the support differently.
class BoosterToolTip : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "BoosterToolTip";
    static inline const std::string SUPPORT_TEXTURE = "panels/boosterToolTip";
    static inline const std::string SUPPORT_KEY = "HelperToolTip.support";

    BoosterToolTip();

    // Fills the texts for the booster and moves the pointer to the point.
    // On a phone a booster above the player's next level shows when it
    // unlocks instead of what it does.
    virtual void update(const std::string& helper, const platform::Point& point);

    platform::Image* support() const { return _support.get(); }
    platform::TextField* txtTitle() const { return _txtTitle.get(); }
    platform::TextField* txtBody() const { return _txtBody.get(); }
    platform::TextField* txtUnlock() const { return _txtUnlock.get(); }

    void dispose() override;

protected:
    void createChildren();

    platform::ImagePtr _support;
    std::shared_ptr<platform::TextField> _txtTitle;
    std::shared_ptr<platform::TextField> _txtBody;
    std::shared_ptr<platform::TextField> _txtUnlock;
};

}  // namespace dromly

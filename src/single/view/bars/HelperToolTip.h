#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// What a booster of the in-game bar does, in a box under the button being
// touched: its title and its description. The box hangs from an anchor near
// its top-left corner, which slides right when the stage leaves too little
// room on the right of the button, so the box ends at the stage's edge.
class HelperToolTip : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "HelperToolTip";
    static inline const std::string SUPPORT_TEXTURE = "bars/helperToolTip";
    static inline const std::string POINTER_TEXTURE = "bars/helperToolTipPointer";
    // The anchor's place from the box's left edge, and how close it may come
    // to the box's right edge.
    static constexpr float POINTER_X = 30;
    static constexpr float POINTER_RIGHT_MARGIN = 27;

    HelperToolTip();

    // The texts of the booster, the box hung `HelperToolTip.distance` below
    // the point (in the parent's space) and kept on the stage.
    void update(const std::string& helper, const platform::Point& point);
    // Forgets the booster and leaves the display.
    void clear();

    // A booster's title and what it does, as every booster tooltip writes
    // them.
    static void writeTexts(platform::TextField& title, platform::TextField& body, const std::string& helper);

    // The anchor's x on a box `width` wide whose support is `supportWidth`
    // wide, when `room` stage units lie right of the anchor point.
    static float pointerX(float width, float supportWidth, float room);

    const std::string& helper() const { return _helper; }
    platform::Image* support() const { return _support.get(); }
    platform::Image* pointer() const { return _pointer.get(); }
    platform::TextField* txtTitle() const { return _txtTitle.get(); }
    platform::TextField* txtBody() const { return _txtBody.get(); }

    void dispose() override;

private:
    void setTexts(const std::string& helper);
    void place(const platform::Point& point);

    std::string _helper;
    platform::ImagePtr _support;
    platform::ImagePtr _pointer;
    std::shared_ptr<platform::TextField> _txtTitle;
    std::shared_ptr<platform::TextField> _txtBody;
};

}  // namespace dromly

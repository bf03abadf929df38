#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class Button;
class HelperVO;

// One permanent booster's button: its picture, dimmed while it is locked or
// none is owned, with a lock while it is locked and a price tag while none is
// owned. A tap on a dimmed booster the player owns none of offers it.
class PermanentHelper : public platform::Sprite {
public:
    static constexpr float DIMMED_ALPHA = 0.5f;

    explicit PermanentHelper(std::shared_ptr<HelperVO> helper);

    Button* button() const { return _button.get(); }
    const platform::Image* picture() const { return _picture.get(); }
    const platform::Image* lock() const { return _lock.get(); }
    const platform::Image* priceTag() const { return _priceTag.get(); }
    const std::string& toolTipText() const { return _toolTipText; }

    void dispose() override;

private:
    platform::ImagePtr icon(const std::string& texture, const std::string& align,
                            std::optional<platform::Point> offset);
    void refresh();
    void onChange(platform::Event& event);
    void onTap();

    std::shared_ptr<HelperVO> _helper;
    std::shared_ptr<Button> _button;
    platform::ImagePtr _picture;
    platform::ImagePtr _lock;
    platform::ImagePtr _priceTag;
    std::string _toolTipText;
};

}  // namespace dromly

#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/value/Value.h"

namespace dromly {

// What a gift box of the thermometer holds, shown while the box is touched:
// a row of its rewards on the tooltip's frosted support.
class TooltipEGL : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "TooltipEGL";
    static inline const std::string SUPPORT_TEXTURE = "toolTip";
    static constexpr float HOLDER_SPACING = 120;
    static constexpr float SUPPORT_HEIGHT_FACTOR = 1.1f;

    // An empty tooltip for a missing reward object.
    explicit TooltipEGL(const platform::Value& reward);

    // Stays empty: the tooltip machinery refreshes only tooltips whose text
    // is a function, and this one holds pictures.
    std::shared_ptr<platform::TextField> text;

    platform::DisplayObject* support() const { return _support.get(); }
    platform::Sprite* rewardsRow() const { return _row.get(); }

private:
    platform::DisplayObjectPtr _support;
    std::shared_ptr<platform::Sprite> _row;
};

}  // namespace dromly

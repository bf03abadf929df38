#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// One goal on the level start panel: its icon and how many to collect.
class StartGoalItem : public platform::Sprite {
public:
    StartGoalItem(int32_t index, std::string iconName, std::string amountText);

    int32_t index() const { return _index; }
    const std::string& iconName() const { return _iconName; }
    platform::Image* icon() const { return _icon.get(); }
    platform::TextField* txtAmount() const { return _txtAmount.get(); }

private:
    int32_t _index = 0;
    std::string _iconName;
    platform::ImagePtr _icon;
    std::shared_ptr<platform::TextField> _txtAmount;
};

}  // namespace dromly

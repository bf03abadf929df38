#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// One goal in the level goal alert: its icon, fitted to its place, and the
// amount to collect under it.
class PrelevelGoalItem : public platform::Sprite {
public:
    PrelevelGoalItem(std::size_t index, std::string iconName, std::string amount);

    std::size_t index() const { return _index; }
    const std::string& iconName() const { return _iconName; }
    platform::Image* icon() const { return _icon.get(); }
    platform::TextField* txtAmount() const { return _txtAmount.get(); }

private:
    std::size_t _index;
    std::string _iconName;
    std::string _txtAmountStr;
    std::shared_ptr<platform::Image> _icon;
    std::shared_ptr<platform::TextField> _txtAmount;
};

}  // namespace dromly

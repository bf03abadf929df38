#pragma once

#include <string>

#include "single/view/bars/RewardedAdBar.h"

namespace dromly {

// The map's free coins for a video: the coins chest beside the button,
// which reads the coins the video pays.
class AdCoinsBar : public RewardedAdBar {
public:
    AdCoinsBar();

protected:
    std::string readyLabel(const platform::Value& item) const override;
};

}  // namespace dromly

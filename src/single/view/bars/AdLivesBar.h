#pragma once

#include <string>

#include "single/view/bars/RewardedAdBar.h"

namespace dromly {

// The map's free life for a video: a heart beside the button. It stays
// out of sight while every life slot is full, and a watched video gives one
// more life on top of what the placement pays.
class AdLivesBar : public RewardedAdBar {
public:
    AdLivesBar();

protected:
    std::string readyLabel(const platform::Value& item) const override;
    void afterTick() override;
    void onAwarded() override;
};

}  // namespace dromly

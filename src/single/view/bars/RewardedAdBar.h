#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// A map button that plays the rewarded video of one advert placement: its
// icon beside a button that reads the reward, or the cooldown still to run.
// It is enabled only while a video can be shown now, and all its state lives
// in the ad-mediation model: the bar only follows it, once a second and
// whenever a video becomes ready.
class RewardedAdBar : public platform::Sprite {
public:
    static inline const std::string BUTTON_TEXTURE = "rewardedAdButton2";
    static inline const std::string FREE = "FREE";

    Button* rewardedAdButton() const { return _button.get(); }
    platform::Image* icon() const { return _icon.get(); }

    void dispose() override;

protected:
    // Built at once from the placement's record; `layoutName` names the
    // layout keys of the button and the icon.
    RewardedAdBar(std::string placement, std::string layoutName, const std::string& iconTexture);

    // The label once the placement is ready again.
    virtual std::string readyLabel(const platform::Value& item) const = 0;
    // After the cooldown display of every tick.
    virtual void afterTick() {}
    // After the placement's awards were credited, before the button check.
    virtual void onAwarded() {}

    // The amount of the placement's first award, as the label shows it.
    static std::string amountOf(const platform::Value& item);

private:
    void listen(bool add);
    void onAdsReady(platform::Event& event);
    void onTick(platform::Event& event);
    void checkButton();
    void showCooldown();
    void onRewardedAd();
    void onCompleted();

    std::string _placement;
    std::string _layoutName;
    ButtonPtr _button;
    platform::ImagePtr _icon;
    bool _listening = false;
};

}  // namespace dromly

#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenVars.h"

namespace dromly {

// A gift box of the end-game loop opening: it flies in from the thermometer,
// opens under rays, shows what it holds and hands it out on a claim (or by
// itself a few seconds later). Opened by "rewardPanelEgl" with {levelNo,
// giftBoxNo, gp}.
class RewardPanelEgl : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "RewardPanelEGL";
    static inline const std::string BUNDLE = "egl";
    static inline const std::string CLAIM_TEXTURE = "panels/playButton";
    static constexpr float DIM_ALPHA = 0.8f;
    static constexpr float RAYS_SCALE = 2;
    static constexpr float HOLDER_SPACING = 150;
    static constexpr float ROW_MAX_WIDTH = 0.95f;
    static constexpr float GIFT_START_SCALE = 0.1f;
    static constexpr double STEP_TIME = 0.5;
    static constexpr double SOUNDS_AT = 0.7;
    static constexpr double REWARDS_AT = 1.5;
    static constexpr double CLAIM_AT = 2.5;

    RewardPanelEgl() = default;

    // Hands the gift box out and closes; a panel claims once.
    void claim();
    void dispose() override;

    int giftBoxNo() const { return _giftBoxNo; }
    bool claimed() const { return _claimed; }
    platform::GAFClip* rays() const { return _rays.get(); }
    platform::GAFClip* title() const { return _title.get(); }
    platform::GAFClip* gift() const { return _gift.get(); }
    platform::Sprite* rewardsRow() const { return _rewardsRow.get(); }
    Button* claimButton() const { return _claimButton.get(); }

protected:
    void createChildren() override;
    // Over the whole stage, wherever the routing placed it.
    void onPlaced() override;

private:
    std::shared_ptr<platform::GAFClip> clip(const std::string& name);
    void createRewardsRow(float stageWidth, float stageHeight);
    void startOpening();
    void later(double seconds, std::function<void()> call);
    // Tween settings that lapse with the panel.
    platform::TweenVars owned() const;

    int _giftBoxNo = 1;
    bool _claimed = false;
    platform::Point _giftCentre;
    std::shared_ptr<platform::Quad> _dim;
    std::shared_ptr<platform::GAFClip> _rays;
    std::shared_ptr<platform::GAFClip> _title;
    std::shared_ptr<platform::GAFClip> _gift;
    std::shared_ptr<platform::Sprite> _rewardsRow;
    ButtonPtr _claimButton;
    std::shared_ptr<platform::Tween> _autoClaim;
};

}  // namespace dromly

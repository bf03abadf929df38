#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace platform {
class GAFClip;
class Image;
class TextField;
}  // namespace platform

namespace dromly {

class Button;
class Group;
class SlotsReel;
class TextStyle;

// The daily bonus machine: three reels, the spin button that tells whether
// the next spin is free or what it costs, the lever, and a button that wins
// a spin for a rewarded video. A tap asks the server for a spin; its answer
// names the prize, and the reels stop on that prize's symbols. The machine
// sends "spinStarted" and "spinEnded" on itself for its panel.
class Slots : public platform::Sprite {
public:
    static constexpr int REELS_NO = 3;
    static constexpr double REELS_GAP = 65;
    static constexpr double SHRINK_TIME = 0.3;
    static inline const std::string LAYOUT_KEY = "Slots";
    static inline const std::string SUPPORT_TEXTURE = "slots/slotsSupport";
    static inline const std::string TOP_TEXTURE = "slots/slotsTop";
    static inline const std::string BAR_TEXTURE = "slots/slotsBar";
    static inline const std::string SPIN_BUTTON_TEXTURE = "slots/spinButton";
    static inline const std::string REWARDED_AD_TEXTURE = "rewardedAdButton";
    static inline const std::string LEVER = "lever";
    static inline const std::string LEVER_BUNDLE = "game_common1";
    static inline const std::string AD_PLACEMENT = "adFreeSpin";
    static inline const std::string ERROR_TEXT = "alert_serverError_dailyBonus";

    Slots();
    ~Slots() override;

    // Offers the next spin: free, paid at its price, or none when a paid
    // spin costs nothing (then only a video can win one).
    void enableSpinAgain();

    const std::array<std::shared_ptr<SlotsReel>, REELS_NO>& reels() const { return _reels; }
    Button* spinButton() const { return _spinButton.get(); }
    Button* rewardedAdButton() const { return _rewardedAdButton.get(); }
    platform::TextField* txtSpinCost() const { return _txtSpinCost.get(); }
    platform::Image* currencySymbol() const { return _currencySymbol.get(); }
    platform::GAFClip* slotsLever() const { return _slotsLever.get(); }

    void dispose() override;

private:
    void createReels();
    void createLever();
    void createSpinButton();
    void createRewardedAdButton();
    std::shared_ptr<platform::Image> image(const std::string& texture, const std::string& part);
    void onAddedToStage(platform::Event& event);
    // Moves the clip to another parent, keeping where it shows on screen.
    void reparentLever(platform::DisplayObjectContainer& parent);

    void showAdsButton(bool value);
    void onSpinTap();
    void startSpin();
    void onResult(const platform::Value& reply);
    void onSpinError();
    void onReelsStopped();
    void onVideoTap();

    std::shared_ptr<platform::Image> _support;
    std::array<std::shared_ptr<SlotsReel>, REELS_NO> _reels;
    std::shared_ptr<Group> _reelsGroup;
    std::shared_ptr<Button> _spinButton;
    std::shared_ptr<platform::Image> _currencySymbol;
    std::shared_ptr<platform::Image> _slotsTop;
    std::shared_ptr<platform::Image> _slotsBar;
    std::shared_ptr<platform::GAFClip> _slotsLever;
    std::shared_ptr<platform::TextField> _txtSpinCost;
    std::shared_ptr<Button> _rewardedAdButton;
    // The label leaves room for the price on a paid spin and spans the whole
    // button on a free one.
    std::shared_ptr<TextStyle> _paidLabelStyle;
    std::shared_ptr<TextStyle> _freeLabelStyle;
    bool _listeningForStage = false;
};

}  // namespace dromly

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
class TouchEvent;
}  // namespace platform

namespace dromly {

class BoosterToolTip;

// The row of pre-level boosters on the level start panel: the player picks
// the boosters to take into the level, buys one on the spot when none is
// owned, and may watch a video for some. The choice is remembered for the
// whole run, so that the next start panel offers the same boosters again
// while they are still owned.
class BoostersSelector : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "BoostersSelector";
    static inline const std::string SKIN = "panels/booster";
    static inline const std::string BOUGHT_SKIN = "panels/boosterBought";
    static inline const std::string SELECTED_SKIN = "panels/boosterActive";
    static inline const std::string LOCKED_SKIN = "panels/boosterDisabled";
    static inline const std::string SELECT_SOUND = "boosterSelect";
    static inline const std::string REWARDED_AD_TEXTURE = "rewardedAdButton";
    // The icon stands above the cell's middle, clear of its amount.
    static constexpr float ICON_RAISE = 32;
    static inline const platform::Point UNLOCK_TOOLTIP_OFFSET{0, -150};
    // The video buttons in order, each with the placement it plays.
    static inline const std::array<std::string, 3> AD_PLACEMENTS = {"movesBonus", "stripes", "colorBomb"};

    // Selects again the boosters chosen last time, except on the levels of a
    // pre-level booster tutorial.
    static inline bool AUTO_SELECT_BOOSTERS = false;

    explicit BoostersSelector(int32_t levelNo = 0);

    int32_t levelNo() const { return _levelNo; }
    // The chosen boosters that the level's mode allows, in the order chosen.
    std::vector<std::string> selectedBoosters() const;
    // Forgets the remembered choice.
    static void clearSelectedBoosters();
    // The tutorial that teaches the booster on its start panel, if any.
    static std::optional<std::string> tutorialOf(const std::string& helper);

    const std::vector<ButtonPtr>& boosters() const { return _boosters; }
    Button* booster(const std::string& name) const;
    platform::TextField* amount(const std::string& name) const;
    platform::Image* addButton(const std::string& name) const;
    platform::Image* icon(const std::string& name) const;
    BoosterToolTip* toolTip() const { return _toolTip.get(); }
    // 1 to 3.
    Button* rewardedAdButton(int number) const;

    void dispose() override;

private:
    void createBooster(const std::string& name);
    void lock(Button& button, int32_t minLevel);
    void createRewardedAdButtons();
    void refreshCell(const std::string& name);
    void toggle(Button& button);
    void takePackage(const std::string& name);
    void onPurchaseClosed(const platform::Value& result);
    void applyMemory();
    void onBoosterTouch(platform::TouchEvent& event, Button& button);
    void showToolTip(Button& button);
    void hideToolTip();
    void onRewardedAd(std::size_t index);
    void checkAds();
    void checkCooldowns();
    void listen(bool add);
    void onHelperDataChange(platform::Event& event);
    void onAdsReady(platform::Event& event);
    void onCoolDownTick(platform::Event& event);
    bool isOwned(const std::string& name) const;

    static inline std::vector<std::string> _selectedBoosters;
    int32_t _levelNo = 0;
    std::string _mode;
    GroupPtr _boostersGroup;
    std::vector<ButtonPtr> _boosters;
    std::map<std::string, std::shared_ptr<platform::TextField>> _amounts;
    std::map<std::string, platform::ImagePtr> _addButtons;
    std::map<std::string, platform::ImagePtr> _icons;
    std::shared_ptr<BoosterToolTip> _toolTip;
    std::array<ButtonPtr, 3> _rewardedAdButtons;
    bool _listening = false;
};

}  // namespace dromly

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"

namespace dromly {

// The loop's progress under its level panels: mercury rising over the set's
// positions, the three gift boxes of the set, and a mammoth frozen in ice
// that melts free one stage per gift box won. After a won gift position it
// opens the reward panel for that box.
class ThermometerEGL : public platform::Sprite {
public:
    static inline const std::string BUNDLE = "egl";
    static inline const std::string CLIP = "thermometer";
    static constexpr int GIFT_BOXES = 3;

    // The mercury's frames of each gift-box segment.
    struct FrameRow {
        int startFrame;
        int endFrame;
        int frames;
    };
    static constexpr std::array<FrameRow, 5> THERMOMETER_FRAMES = {
        {{0, 10, 10}, {11, 46, 35}, {47, 90, 43}, {91, 100, 9}, {91, 100, 9}}};
    // The mammoth's closed-eyes frame by state (index 0 is state 1).
    static constexpr std::array<int, 5> MAMMOTH_FRAMES = {1, 58, 183, 257, 257};
    static constexpr double SHOW_DELAY = 0.5;
    static constexpr double GIFT_DELAY = 1;
    static constexpr double RISE_TIME = 1;
    static constexpr double TOOLTIP_DELAY = 0.1;
    static inline const std::string TOOLTIP_ALIGN = "alignCenter-alignTop";

    ThermometerEGL();

    // The mercury's frame of a position of the current set.
    static int getFrameByLevelNo(int32_t levelNo);

    // Shows the position: before its level (pre-level), or after a level's
    // result (one position on after a win; gift: a gift position was won).
    void playLevelCompleteAnimation(int32_t levelNo, bool isLevelReward, bool isLevelSuccess,
                                    bool isPreLevel);

    platform::GAFClip* clip() const { return _clip.get(); }
    platform::GAFClip* mammoth() const { return _mammoth.get(); }
    platform::GAFClip* giftBox(int number) const;
    bool giftBoxShown(int number) const;
    int32_t levelNo() const { return _levelNo; }
    int state() const { return _state; }
    int giftBoxNo() const { return _giftBoxNo; }
    bool fail() const { return _fail; }
    // The won gift box has been handed to the reward panel.
    bool rewardPanelOpened() const { return _rewardPanelOpened; }

    void dispose() override;

private:
    void findElements();
    void attachTooltips();
    void showGiftBoxes();
    void showMammoth();
    void melt();
    void afterMelt();
    void playIdle();
    void playHappySounds();
    void onIdleEnd();
    void openRewardPanel();
    void onMammothComplete(platform::Event& event);
    void later(double seconds, std::function<void()> call);

    std::shared_ptr<platform::GAFClip> _clip;
    std::shared_ptr<platform::GAFClip> _mammoth;
    std::array<std::shared_ptr<platform::GAFClip>, GIFT_BOXES> _gifts;
    std::array<bool, GIFT_BOXES> _giftHidden = {false, false, false};
    int32_t _levelNo = 0;
    int _state = 1;
    int _giftBoxNo = 1;
    bool _gift = false;
    bool _success = false;
    bool _preLevel = false;
    bool _fail = false;
    bool _rewardPanelOpened = false;
    // What the mammoth's sequence end leads to.
    std::function<void()> _onMammothEnd;
};

}  // namespace dromly

#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
class GAFClip;
class TouchEvent;
}  // namespace platform

namespace dromly {

class HelperToolTip;
class HelperVO;

// The in-game boosters on the strip's second page, one button each, in the
// catalogue's order and up to four a row: the number owned on a badge, or a
// buy badge when none is. A tap takes one and arms it for the next board
// tap (a glitter marks it until the board has used it), or opens the
// purchase panel when none is owned. A booster stays grey, with a tooltip
// naming its level, until the player has come that far; touching an
// unlocked one tells what it does.
class HelpersBar : public platform::Sprite {
public:
    // Every button also carries the booster's name.
    static inline bool ENABLE_HELPER_LABELS = false;
    static inline const std::string LAYOUT_KEY = "HelpersBar";
    static inline const std::string BUTTON_TEXTURE = "bars/helper";
    static inline const std::string BADGE_TEXTURES = "bars/buyQuantityButton";
    static inline const std::string ICON_PREFIX = "helpers/";
    static inline const std::string GLITTER_CLIP = "glitter_spin";
    static inline const std::string GLITTER_BUNDLE = "game_objects1";
    static constexpr int COLUMNS = 4;
    static constexpr float BADGE_FPS = 24;
    static constexpr float GLITTER_SCALE = 1.3f;
    static constexpr float GLITTER_OFFSET = -20;
    // The description hangs this far below a button's top plus its width.
    static constexpr float TOOLTIP_BELOW = 130;
    static inline const platform::Point UNLOCK_TOOLTIP_OFFSET = {0, 100};

    HelpersBar();

    // The boosters the player may use in this level, shown anew.
    void updateHelpers();

    Group* helpersGroup() const { return _helpersGroup.get(); }
    Button* button(const std::string& helper) const;
    platform::MovieClip* badge(const std::string& helper) const;
    platform::TextField* amountLabel(const std::string& helper) const;
    platform::GAFClip* glitter() const { return _glitter.get(); }
    HelperToolTip* toolTip() const { return _toolTip.get(); }

    void dispose() override;

private:
    void listen(bool add);
    void onHelpersDataChange(platform::Event& event);
    void onHelperUsed(platform::Event& event);
    void onWandAvailabilityChange(platform::Event& event);

    void clearRow();
    void addButton(const HelperVO& helper);
    static std::shared_ptr<platform::MovieClip> makeBadge();
    void updateHelperView(const HelperVO& helper);
    void applyWandRule();
    static bool hasReached(const HelperVO& helper);
    static bool isUnlocked(const HelperVO& helper);

    void takeHelper(const std::string& helper);
    void onPurchaseComplete(const platform::Value& result);
    void useHelper(const std::string& helper);
    void releaseGlitter();

    void onButtonTouch(platform::TouchEvent& event, Button& button);
    void showToolTip(const std::string& helper, const Button& button);
    void hideToolTip();

    std::shared_ptr<Group> _helpersGroup;
    std::map<std::string, ButtonPtr> _buttons;
    std::map<std::string, std::shared_ptr<platform::MovieClip>> _badges;
    std::map<std::string, std::shared_ptr<platform::TextField>> _amountLabels;
    std::shared_ptr<platform::GAFClip> _glitter;
    std::shared_ptr<HelperToolTip> _toolTip;
    bool _listening = false;
};

}  // namespace dromly

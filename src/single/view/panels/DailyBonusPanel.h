#pragma once

#include <memory>
#include <string>

#include "core/ui/Panel.h"

namespace platform {
class Event;
class Image;
class TextField;
}  // namespace platform

namespace dromly {

class Button;
class Slots;

// The daily bonus: the slot machine, the tray that tells the prize, and the
// button that leaves once a spin has completed (Collect for players of the
// social network, Continue for the others). While the reels run nothing
// closes the panel; a completed spin credits its prize here. Every close
// asks for the daily bonus advert.
class DailyBonusPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "DailyBonusPanel";
    static inline const std::string HOLDER_TEXTURE = "slots/totalBonusHolder";
    static inline const std::string BUTTON_TEXTURE = "panels/playButton";
    static inline const std::string WIN_SOUND = "winDailyBonus";
    static inline const std::string AD_TRIGGER = "DailyBonusCollect";

    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    Slots* slots() const { return _slots.get(); }
    Button* shareButton() const { return _shareButton.get(); }
    Button* continueButton() const { return _continueButton.get(); }
    platform::TextField* lblTotalBonus() const { return _lblTotalBonus.get(); }
    platform::TextField* txtTotalBonus() const { return _txtTotalBonus.get(); }
    platform::TextField* txtPreBonus() const { return _txtPreBonus.get(); }

    // The prize just credited, for the share post.
    int32_t prizeAmount = 0;
    std::string prizeCategory;
    std::string prizeName;

protected:
    void createChildren() override;

private:
    void listenToSlots(bool add);
    void onSpinStarted(platform::Event& event);
    void onSpinEnded(platform::Event& event);
    void enableLeaving(bool enabled);
    void completeBonus();
    std::shared_ptr<Button> leaveButton(const std::string& label, const std::string& part);

    std::shared_ptr<Slots> _slots;
    std::shared_ptr<platform::Image> _totalBonusHolder;
    std::shared_ptr<platform::TextField> _lblTotalBonus;
    std::shared_ptr<platform::TextField> _txtTotalBonus;
    std::shared_ptr<platform::TextField> _txtPreBonus;
    std::shared_ptr<Button> _shareButton;
    std::shared_ptr<Button> _continueButton;
    bool _listening = false;
    bool _closing = false;
};

}  // namespace dromly

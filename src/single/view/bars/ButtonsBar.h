#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class Event;
class Image;
}  // namespace platform

namespace dromly {

class Button;
class GiftsNotification;

// The column of buttons at the left edge of the level map, on an icy board:
// gifts, story, daily bonus, more games and sale, each built only while its
// switch is on and shown while its rule holds; the shown ones stand from the
// top without gaps. A lever slides the whole bar out to the left and back,
// and the daily bonus button counts down to the next free spin.
class ButtonsBar : public platform::Sprite {
public:
    static inline bool ENABLE_GIFTS = true;
    static inline bool ENABLE_STORY = true;
    // Also lets the daily bonus pop up by itself.
    static inline bool ENABLE_DAILY_BONUS = true;
    static inline bool ENABLE_MORE_GAMES = true;
    static inline bool ENABLE_SPECIAL_SALE = true;

    // The pitch of the stacked buttons, and the board's margins.
    static constexpr float BUTTON_HEIGHT = 140;
    static constexpr float BAR_OFFSET_LEFT = 4;
    static constexpr float BAR_OFFSET_TOP = 30;
    static constexpr float BAR_OFFSET_BOTTOM = 20;
    // The ice strip overlaps the board's bottom by this much.
    static constexpr float ICE_OVERLAP = 30;
    static constexpr double SLIDE_SECONDS = 0.5;
    static inline const std::string MORE_GAMES_SLOT = "more_games";

    // Builds the buttons whose switches are on, and lays them out.
    ButtonsBar();
    ~ButtonsBar() override;

    // Places the shown buttons and fits the board under them.
    void updateButtons();
    // Slide the bar in (back to x = -BAR_OFFSET_LEFT) or out, leaving only the
    // lever on the screen.
    void show();
    void hide();
    bool hidden() const { return _hidden; }

    Button* giftsButton() const { return _giftsButton.get(); }
    Button* storyButton() const { return _storyButton.get(); }
    Button* dailyBonusButton() const { return _dailyBonusButton.get(); }
    Button* moreGamesButton() const { return _moreGamesButton.get(); }
    Button* saleButton() const { return _saleButton.get(); }
    Button* toggleButton() const { return _toggleButton.get(); }
    GiftsNotification* giftsNotification() const { return _giftsNotification.get(); }
    GiftsNotification* dailyBonusNotification() const { return _dailyBonusNotification.get(); }
    platform::DisplayObject* background() const { return _background.get(); }
    platform::Image* lever() const { return _lever.get(); }
    platform::Image* ice() const { return _ice.get(); }
    bool countdownRunning() const { return _countdownRunning; }

    void dispose() override;

private:
    void createBackground();
    void createLever();
    void createToggleButton();
    void createButtons();
    std::shared_ptr<Button> createButton(const std::string& name, std::function<void()> action);
    std::shared_ptr<GiftsNotification> addBadge(Button& button, bool listening);

    // Shows the button at the running offset, x from its layout entry, and
    // moves the offset on; hides it when its rule does not hold.
    void place(Button* button, const std::string& layoutName, bool shown, float& offset);
    void fitBackground(float offset);
    const Button* lastShownButton() const;
    void showDailyBonusState();
    void startCountdown();
    void stopCountdown();
    void onTimeUpdate(platform::Event& event);
    void slideTo(float x);

    void onToggle();
    void onGifts();
    void onStory();
    void onDailyBonus();
    void onMoreGames();
    void onSale();
    // Whether the network is there; else the offline alert opens.
    static bool online();
    // The button's centre in the coordinates of the bar's parent: where a
    // panel opened from it zooms out of.
    platform::Value zoomPoint(const Button& button) const;

    std::shared_ptr<platform::DisplayObject> _background;
    std::shared_ptr<platform::Image> _lever;
    std::shared_ptr<platform::Image> _ice;
    std::shared_ptr<Button> _toggleButton;
    std::shared_ptr<Button> _giftsButton;
    std::shared_ptr<Button> _storyButton;
    std::shared_ptr<Button> _dailyBonusButton;
    std::shared_ptr<Button> _moreGamesButton;
    std::shared_ptr<Button> _saleButton;
    std::shared_ptr<GiftsNotification> _giftsNotification;
    std::shared_ptr<GiftsNotification> _dailyBonusNotification;
    bool _hidden = false;
    bool _countdownRunning = false;
};

}  // namespace dromly

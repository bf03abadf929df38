#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// The player's coin balance, kept in step with the user record; a tap on
// any part of it leads to the coins shop. A panel that only shows the
// balance makes it read-only.
class CoinsBar : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "CoinsBar";
    // How far a panel moves the balance in, clear of its frame.
    static constexpr float PANEL_SHIFT = 30;
    static inline const platform::Point ADD_TOOLTIP_OFFSET{0, 100};

    CoinsBar();

    // Hides the add button and leaves the balance alone, undimmed, taking
    // no taps.
    void readonlyAddCoinsButton();
    void shiftLayoutAndText();
    // During the player's first launch the bar leads nowhere until a level
    // above the third is won; otherwise it opens the shop.
    void updateForFirstRun();
    static constexpr int32_t FIRST_RUN_LAST_LEVEL = 3;

    Button* coinsBar() const { return _coinsBar.get(); }
    Button* coinsSymbol() const { return _coinsSymbol.get(); }
    Button* addCoinsButton() const { return _addCoinsButton.get(); }
    platform::Image* coinsBarBgLayout() const { return _coinsBarBgLayout.get(); }
    platform::TextField* txtCoins() const { return _txtCoins.get(); }

    void dispose() override;

private:
    ButtonPtr tapButton(const std::string& texture, const std::string& part);
    void listen(bool add);
    void onUserData(platform::Event& event);
    void showBalance();
    void onTap();

    // One set for the three buttons, so that read-only mode undims them all.
    platform::Value _effects;
    ButtonPtr _coinsBar;
    platform::ImagePtr _coinsBarBgLayout;
    ButtonPtr _coinsSymbol;
    std::shared_ptr<platform::TextField> _txtCoins;
    ButtonPtr _addCoinsButton;
    bool _listening = false;
};

}  // namespace dromly

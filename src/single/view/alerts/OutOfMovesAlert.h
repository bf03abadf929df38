#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/ui/Button.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"
#include "platform/value/Value.h"
#include "single/view/alerts/GameAlert.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class CoinsBar;

// The last chance when a level's moves run out: the extra moves for their
// price, or for a rewarded video, against a countdown of
// `GET_MORE_MOVES_TIME` seconds. Giving up (the close button or the end of
// the countdown) ends the level with "endMovesOut".
//
// The countdown waits while a purchase waits for the player (the no-coins
// alert, the coins shop) and while a video plays, so that it never gives up
// under a purchase in progress.
class OutOfMovesAlert : public GameAlert {
public:
    static constexpr int32_t DEFAULT_TIME = 10;
    static inline const std::string BOOSTER = "extraMoves";

    OutOfMovesAlert() : GameAlert("OutOfMovesAlert") {}
    ~OutOfMovesAlert() override;

    // The countdown's length from the game data's setting: a whole number of
    // seconds above 0, else the default.
    static int32_t countdownLength(const platform::Value& config);

    int32_t totalTime() const { return _totalTime; }
    int32_t elapsed() const { return _elapsed; }
    bool counting() const { return _nextTick != nullptr; }
    platform::TextField* txtTimer() const { return _txtTimer.get(); }
    platform::TextField* txtCost() const { return _txtCost.get(); }
    Button* giveUpButton() const { return _giveUpButton.get(); }
    // None when the catalogue has no extra moves to sell.
    Button* buyMovesButton() const { return _buyMovesButton.get(); }
    Button* rewardedAdButton() const { return _rewardedAdButton.get(); }
    CoinsBar* coinsBar() const { return _coinsBar.get(); }
    void dispose() override;

protected:
    void createChildren() override;

private:
    static void selectPrice();
    void createBuyButton();
    void createVideoButton();
    void createCoinsBar();
    void showAdsButton(bool show);

    void pauseCountdown();
    void resumeCountdown();
    void scheduleTick();
    void tick();
    void giveUp();

    void onBuyMoves();
    void continueGame();
    void resumeWithMoves();
    void onRewardedAd();
    void listen(bool on);
    void onPaymentSuccess(platform::Event& event);
    void onPanelOpened(platform::Event& event);
    void onPanelClosed(platform::Event& event);

    int32_t _totalTime = DEFAULT_TIME;
    int32_t _elapsed = 0;
    bool _givenUp = false;
    bool _listening = false;
    // The coins shop opened from the no-coins alert: from then on only its
    // own closing gives the countdown back.
    bool _shopOpened = false;
    std::shared_ptr<platform::TextField> _txtTimer;
    std::shared_ptr<platform::TextField> _txtCost;
    ButtonPtr _giveUpButton;
    ButtonPtr _buyMovesButton;
    ButtonPtr _rewardedAdButton;
    std::shared_ptr<CoinsBar> _coinsBar;
    std::shared_ptr<platform::Tween> _nextTick;
};

}  // namespace dromly

#pragma once

#include <cstdint>
#include <memory>

#include "core/ui/Button.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"
#include "platform/value/Value.h"
#include "single/view/alerts/GameAlert.h"

namespace dromly {

// The last chance when a level's moves run out: a countdown of
// `GET_MORE_MOVES_TIME` seconds, and giving up (the close button or the end
// of the countdown) ends the level with "endMovesOut".
//
// So far the alert offers nothing to buy: the extra moves and the video come
// with the store.
class CoinsBar;

class OutOfMovesAlert : public GameAlert {
public:
    static constexpr int32_t DEFAULT_TIME = 10;

    OutOfMovesAlert() : GameAlert("OutOfMovesAlert") {}

    // The countdown's length from the game data's setting: a whole number of
    // seconds above 0, else the default.
    static int32_t countdownLength(const platform::Value& config);

    int32_t totalTime() const { return _totalTime; }
    int32_t elapsed() const { return _elapsed; }
    platform::TextField* txtTimer() const { return _txtTimer.get(); }
    Button* giveUpButton() const { return _giveUpButton.get(); }
    // The balance, shown only.
    CoinsBar* coinsBar() const { return _coinsBar.get(); }
    void dispose() override;

protected:
    void createChildren() override;

private:
    void scheduleTick();
    void tick();
    void giveUp();
    void createCoinsBar();

    int32_t _totalTime = DEFAULT_TIME;
    int32_t _elapsed = 0;
    bool _givenUp = false;
    std::shared_ptr<platform::TextField> _txtTimer;
    ButtonPtr _giveUpButton;
    std::shared_ptr<CoinsBar> _coinsBar;
    std::shared_ptr<platform::Tween> _nextTick;
};

}  // namespace dromly

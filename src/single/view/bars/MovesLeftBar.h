#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

// The moves counter of a level: a new count shows at once when it is one
// move off, bigger changes (moves bought or given) count there in half a
// second; an exploding time bomb shows its cost under the count and shakes it.
class MovesLeftBar : public platform::Sprite {
public:
    static inline double TIME_FOR_TWEEN = 0.5;
    static inline double MINUS_TIME = 0.7;
    static inline double SHAKE_TIME = 0.5;

    MovesLeftBar();
    ~MovesLeftBar() override;

    platform::TextField* txtMovesLeft() const { return _txtMovesLeft.get(); }
    platform::TextField* txtMinus() const { return _txtMinus.get(); }

    void dispose() override;

private:
    void listen(bool add);
    void onLevelStart(platform::Event& event);
    void onMovesLeftChange(platform::Event& event);
    void onMinusMove(platform::Event& event);
    void onActivateHelper(platform::Event& event);
    void onResize(platform::Event& event);

    void showMoves();
    void countTo(int32_t target);
    int32_t shownNumber() const;
    void playMinus();
    void shake();
    void placeMovesText();

    std::shared_ptr<platform::Image> _background;
    std::shared_ptr<platform::TextField> _txtCaption;
    std::shared_ptr<platform::TextField> _txtMovesLeft;
    std::shared_ptr<platform::TextField> _txtMinus;
    // The running count, a tween target of its own.
    double _counter = 0;
};

}  // namespace dromly

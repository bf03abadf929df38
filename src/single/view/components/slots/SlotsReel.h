#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
}  // namespace platform

namespace dromly {

// One reel of the daily bonus machine: three rows of symbols, the middle one
// the result row. A spin dips the symbols, runs a blurred strip through a
// window of the three rows and stops with the asked symbol in the middle and
// two other, different ones around it. Every step runs on the game clock.
class SlotsReel : public platform::Sprite {
public:
    static constexpr float SYMBOL_HEIGHT = 128;
    static constexpr float SYMBOL_WIDTH = 120;
    static constexpr int SYMBOLS_NO = 9;
    static constexpr int ROWS = 3;
    static constexpr int MIDDLE_ROW = 1;

    // The dip of the symbols as the spin starts: reel i waits 0.1 s x i.
    static constexpr double DIP_STAGGER = 0.1;
    static constexpr double DIP_TIME = 0.1;
    static constexpr float DIP = 10;
    // Every reel's strip starts at 0.1 s and runs 8 + i passes of 0.3 s.
    static constexpr double STRIP_START = 0.1;
    static constexpr double PASS_TIME = 0.3;
    static constexpr int BASE_PASSES = 8;
    static constexpr double RISE_TIME = 0.2;

    static inline const std::string SYMBOL_TEXTURE = "slots/symbol";
    static inline const std::string SPIN_EFFECT_TEXTURE = "slots/spinEffect";
    static inline const std::string START_SOUND = "slotStart";
    static inline const std::string SPIN_SOUND = "slotSpin";
    static inline const std::string STOP_SOUND = "slotStop";
    static constexpr int SPIN_SOUND_LOOPS = 100;

    explicit SlotsReel(int index);

    // Stops with `resultSymbol` in the middle row, then calls `onComplete`.
    void spin(int resultSymbol, std::function<void()> onComplete = {});

    int index() const { return _index; }
    // The symbols of the top, middle and bottom rows.
    const std::array<int, ROWS>& shownSymbols() const { return _shown; }
    platform::Image* symbolImage(int row) const { return _symbols[row].get(); }
    platform::Image* spinEffect() const { return _spinEffect.get(); }
    platform::Sprite* spinEffectContainer() const { return _spinEffectContainer.get(); }
    bool spinning() const { return _spinning; }

    // The seconds from the answer to this reel's stop.
    static double stopTime(int index) { return STRIP_START + PASS_TIME * (BASE_PASSES + index); }

private:
    void createSymbols();
    void createSpinEffect();
    void dip();
    void runStrip();
    void stop();
    // The middle symbol given, two different others drawn around it.
    void show(int middle);
    void showSymbol(int row, int symbol);
    static float rowY(int row) { return (row - MIDDLE_ROW) * SYMBOL_HEIGHT; }

    int _index = 0;
    int _resultSymbol = 0;
    std::function<void()> _onComplete;
    bool _spinning = false;
    std::array<int, ROWS> _shown{};
    std::array<std::shared_ptr<platform::Image>, ROWS> _symbols;
    std::shared_ptr<platform::Image> _spinEffect;
    std::shared_ptr<platform::Sprite> _spinEffectContainer;
};

}  // namespace dromly

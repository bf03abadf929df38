#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractBlock.h"

namespace platform {
class TextField;
}

namespace dromly {

// A cube with a bomb face that counts the moves down from the level's timer.
// It groups like a plain cube of its colour; at one move left its counter
// pulses red, and when the count runs out at the end of a move it blows up,
// leaves the board half a second later (counting for the time-bomb goal and
// the goal of its colour) and costs the player one move, which the end of
// the move takes two seconds later. Matched or blasted before that it leaves
// like any cube and costs nothing; with a blast scheduled on it, it waits for
// the blast.
//
// Once it has started to blow up it stays on the board for that half second
// and never blows up a second time. A picture without the counter counts
// down and blows up all the same.
class AbstractBlockTimeBomb : public AbstractBlock {
public:
    // Moves on the counter when the level names none.
    static constexpr int32_t DEFAULT_TIMER = 10;
    // Seconds.
    static constexpr double STAY_AFTER_EXPLODE = 0.5;
    static constexpr double EXPLOSION_DELAY = 0.3;
    static constexpr double EXPLOSION_TIME = 0.5;
    static constexpr double SOUL_TIME = 1.1;
    static constexpr double PULSE_TIME = 0.5;
    static constexpr double PULSE_REST = 8;
    static constexpr double PULSE_SCALE = 1.2;
    static constexpr uint32_t PULSE_COLOR = 0xFF0000;
    static constexpr uint32_t TIMER_COLOR = 0xFFFFFF;
    // Pixels the counter sits lower than drawn, in the middle of the face.
    static constexpr float TIMER_DROP = 3;

    static inline const std::string BOMB_CLIP = "bomb";
    static inline const std::string TIMER_TEXT = "txtTimer";
    static inline const std::string EXPLODE_LABEL = "explode";
    static inline const std::string COUNTDOWN_SOUND = "turnBombCountdown";
    static inline const std::string EXPLODE_SOUND = "turnBombExplode";
    static inline const std::string SCORE_WORD = "time_bomb";

    int32_t newObjectTypeOnDispose() const override;
    // Set off by its count and not yet gone.
    bool isExploding() const { return _isExploding; }

    void createChildren() override;
    // Writes the count into the counter.
    void update() override;
    void doFinishTurn() override;

protected:
    explicit AbstractBlockTimeBomb(int32_t color);
    // A colour of the level for a time bomb that draws its own.
    static int32_t drawColor();

private:
    static int32_t levelTimer();
    // The counter of the picture; none headless or when the picture lacks it.
    platform::TextField* timerText() const;
    void checkState();
    void startPulse();
    void pulseOnce();
    void explode();
    void sendSoul();

    bool _isExploding = false;
};

}  // namespace dromly

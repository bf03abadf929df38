#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "platform/tween/Easing.h"
#include "single/board/runtime/ClipPort.h"

namespace platform {
class DisplayObjectContainer;
}

namespace dromly {

class AbstractGameObject;

// The board's effects as the rules reach them: blasts, bullets, traces,
// souls, debris, breaking obstacles, booster pictures, the reshuffle bag and
// the flights of collected objects to the goals bar. Every effect is fire
// and forget: nothing can be cancelled, and a caller relies only on what it
// hands back (the hint sparkles), calls back (the collect flights) or sends
// (the time-bomb soul's "minusMove").
//
// The game draws them (GameBoardEffects); a board without a view runs
// HeadlessBoardEffects, which draws nothing but keeps the two timed results
// on the clock; tests record the calls (RecordingBoardEffects). The rules
// call them through the static players of GameBoardManager.
//
// Positions are pixels of the layer named: board pixels on the display
// layers 3 and 4 and on the game screen's debris and overlay layers, stage
// pixels on layer 6. Times are seconds; rotations radians.
class BoardEffects {
public:
    using Layer = platform::DisplayObjectContainer*;
    using Callback = std::function<void()>;

    BoardEffects() = default;
    BoardEffects(const BoardEffects&) = delete;
    BoardEffects& operator=(const BoardEffects&) = delete;
    virtual ~BoardEffects() = default;

    // --- Clips that stay in place ------------------------------------------------
    virtual void playBombActivateAnimation(const std::string& clip, double x, double y, Layer layer,
                                           double time, double scaleX, double scaleY, bool looped,
                                           bool shrinkAtEnd) = 0;
    virtual void playBombExplodeAnimation(const std::string& clip, double x, double y, Layer layer,
                                          double time, double scaleX, double scaleY) = 0;
    virtual void playCollectEffectAnimation(double x, double y, Layer layer, double time, double scaleX,
                                            double scaleY) = 0;
    virtual void playComboCircleEffect(double x, double y, double finalScale) = 0;
    virtual void playComboShockWaveEffect(double x, double y, double finalScale) = 0;
    virtual void playBombGrowEffect(const std::string& clip, double x, double y, double startScale,
                                    double finalScale, double time, double endHold) = 0;
    virtual void playMysteryCrateCollectSparkle(double x, double y, Layer layer) = 0;
    virtual void playBossIceBreakingAnimation(double x, double y) = 0;
    virtual void playBoosterHammer(double x, double y, Layer layer, double time, double delay) = 0;
    virtual void playJewelOilBreakingAnimation(double x, double y, Layer layer, double time,
                                               double delay) = 0;
    virtual void playTimeBombExplodeAnimation(double x, double y, Layer layer, double time, double delay) = 0;
    virtual void playColorBombRay(double x, double y, Layer layer, double delay, bool randomMirror) = 0;
    // The sparkles of an idle hint, looping; the caller owns and removes them.
    virtual ClipPortPtr playHintObject(double x, double y, Layer layer) = 0;
    // A cube of a colour left the board without flying to a goal.
    virtual void dustParticles(int32_t color, const platform::Point& position, Layer layer, double time) = 0;

    // --- Clips that move -----------------------------------------------------------
    virtual void playRowBombBullet(const std::string& clip, double x, double y, double targetX, Layer layer,
                                   double time, double scaleX, double scaleY) = 0;
    virtual void playColumnBombBullet(const std::string& clip, double x, double y, double targetY,
                                      Layer layer, double time, double scaleX, double scaleY) = 0;
    virtual void playCrossBombBullet(const std::string& clip, double x, double y, double targetX,
                                     double targetY, Layer layer, double time, double scaleX, double scaleY,
                                     double rotation) = 0;
    virtual void playOilDropAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                      double time, double delay) = 0;
    virtual void playIceBreakingAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                          double time, double delay) = 0;
    virtual void playAnchorBreakingAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                             double time, double delay) = 0;
    virtual void playBoosterSnowblower(double y, Layer layer) = 0;

    // --- Traces: a line that thickens, then thins as it fades ----------------------
    virtual void playRowBombTraceAnimation(const std::string& clip, double x, double y, Layer layer,
                                           double time, double scaleX, double scaleY) = 0;
    virtual void playColumnBombTraceAnimation(const std::string& clip, double x, double y, Layer layer,
                                              double time, double scaleX, double scaleY) = 0;
    virtual void playCrossBombTraceAnimation(const std::string& clip, double x, double y, Layer layer,
                                             double time, double scaleX, double scaleY, double rotation) = 0;

    // --- Effects with their own course ---------------------------------------------
    // A soul of the colour flies from the point to its penguin's charge display.
    virtual void moveSoulAndDispose(int32_t color, const platform::Point& start) = 0;
    virtual void moveAndDisposeBezier(const std::string& clip, const platform::Point& start,
                                      const platform::Point& end, Layer layer) = 0;
    // One piece of a broken cube falls off the screen.
    virtual void throwDebris(int32_t color, const platform::Point& position, bool big) = 0;
    // Sends "minusMove" when the soul arrives, delay + time / 2 from now.
    virtual void playTimeBombSoulAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                           double time, double delay) = 0;
    virtual void playBoosterFireWork(double x, double y, Layer layer) = 0;
    virtual void playColorBombBullet(double x, double y, double targetX, double targetY, Layer layer,
                                     double time, double scaleX, double scaleY, double rotation,
                                     double delay) = 0;
    virtual void playReshuffleBag(double x, double y, Layer layer) = 0;

    // --- Flights of collected objects to the goals bar -------------------------------
    // The object (already on the game overlay layer) drops, then flies to the
    // target; the callback comes when it arrives, delay + 0.3 + the rest of
    // the time (0.1 s at least) from now. The object stays: the callback
    // removes it. The reference cell and the easing change nothing.
    virtual void runCollectMatchTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                      int32_t targetY, const platform::Point& referenceCell,
                                      Callback callback, const platform::Ease& ease, double time,
                                      double delay) = 0;
    virtual void runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                          int32_t targetY, const platform::Point& referenceCell,
                                          Callback callback, const platform::Ease& ease, double time,
                                          double delay) = 0;
};

}  // namespace dromly

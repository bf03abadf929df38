/*
 * Gives the rules static calls for showing effects and hands each one to the effects object that
 * effects() picks at that moment. An object put in place with setEffects takes precedence; without
 * one the choice depends on whether the board has a view. The players keep no state and change no
 * values: they add default arguments and forward, so positions, times and scales reach the effects
 * as the caller gave them. The installed object is the one piece of shared state.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "single/view/game/effects/BoardEffects.h"

namespace dromly {

// The board's shared services. Its effect players are the one way the rules
// show an effect (see BoardEffects): each forwards to the board's effects,
// drawn when the board has a view and headless otherwise, with the
// arguments every caller leaves out filled in.
class GameBoardManager {
public:
    // The effects the players use; tests put a recording in place.
    static BoardEffects& effects();
    // None goes back to the board's own.
    static void setEffects(std::shared_ptr<BoardEffects> effects) { _installed = std::move(effects); }

    // --- Clips that stay in place ----------------------------------------------------
    static void playBombActivateAnimation(const std::string& clip, double x, double y,
                                          BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                          double scaleY = 1, bool looped = false, bool shrinkAtEnd = false) {
        // A call with a clip, a position and a layer arrives with time 0.4, both scales 1, no loop
        // and no shrinking at the end. The effects are looked up on each call, so a replacement
        // counts from the next call on.
        effects().playBombActivateAnimation(clip, x, y, layer, time, scaleX, scaleY, looped, shrinkAtEnd);
    }
    // Defaults fill in from the right, so a caller that wants another scale has to state the time
    // as well.
    static void playBombExplodeAnimation(const std::string& clip, double x, double y,
                                         BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                         double scaleY = 1) {
        effects().playBombExplodeAnimation(clip, x, y, layer, time, scaleX, scaleY);
    }
    // No clip is passed, which leaves the choice of picture to the effects.
    static void playCollectEffectAnimation(double x, double y, BoardEffects::Layer layer, double time = 0.4,
                                           double scaleX = 1, double scaleY = 1) {
        effects().playCollectEffectAnimation(x, y, layer, time, scaleX, scaleY);
    }
    // Neither a layer nor a time can be given here; both are up to the effects, and the caller
    // sets just the size reached at the end.
    static void playComboCircleEffect(double x, double y, double finalScale = 1) {
        effects().playComboCircleEffect(x, y, finalScale);
    }
    static void playComboShockWaveEffect(double x, double y, double finalScale = 1) {
        effects().playComboShockWaveEffect(x, y, finalScale);
    }
    // Both scales default to 1, so leaving them out asks for no growth: a clip that should grow by
    // half needs 1 and 1.5. The hold at the end is 0 unless given.
    static void playBombGrowEffect(const std::string& clip, double x, double y, double startScale = 1,
                                   double finalScale = 1, double time = 0.5, double endHold = 0) {
        effects().playBombGrowEffect(clip, x, y, startScale, finalScale, time, endHold);
    }
    static void playMysteryCrateCollectSparkle(double x, double y, BoardEffects::Layer layer) {
        effects().playMysteryCrateCollectSparkle(x, y, layer);
    }
    static void playBossIceBreakingAnimation(double x, double y) {
        effects().playBossIceBreakingAnimation(x, y);
    }
    // The default time of 1 is the longest among these players, so code that waits for the hammer
    // can't reuse the 0.3 or 0.4 of the others.
    static void playBoosterHammer(double x, double y, BoardEffects::Layer layer, double time = 1,
                                  double delay = 0) {
        effects().playBoosterHammer(x, y, layer, time, delay);
    }
    // To delay the clip the time has to be written out too, for example 0.3 and then the delay.
    static void playJewelOilBreakingAnimation(double x, double y, BoardEffects::Layer layer,
                                              double time = 0.3, double delay = 0) {
        effects().playJewelOilBreakingAnimation(x, y, layer, time, delay);
    }
    static void playTimeBombExplodeAnimation(double x, double y, BoardEffects::Layer layer, double time = 0.3,
                                             double delay = 0) {
        effects().playTimeBombExplodeAnimation(x, y, layer, time, delay);
    }
    // The number after the layer is a delay here, not a time as in the players above. This one
    // takes no time at all, so a duration passed in that place would postpone the ray instead.
    static void playColorBombRay(double x, double y, BoardEffects::Layer layer, double delay = 0,
                                 bool randomMirror = false) {
        effects().playColorBombRay(x, y, layer, delay, randomMirror);
    }
    // Passes back the port of the clip it started, so the caller can go on handling that clip; the
    // other players return nothing.
    static ClipPortPtr playHintObject(double x, double y, BoardEffects::Layer layer) {
        return effects().playHintObject(x, y, layer);
    }
    // The time has no default, so each caller decides how long the dust lasts.
    static void dustParticles(int32_t color, const platform::Point& position, BoardEffects::Layer layer,
                              double time) {
        effects().dustParticles(color, position, layer, time);
    }
    // --- Clips that move ---------------------------------------------------------------
    static void playRowBombBullet(const std::string& clip, double x, double y, double targetX,
                                  BoardEffects::Layer layer, double time, double scaleX = 1,
                                  double scaleY = 1) {
        // A single target x is enough because a row bullet keeps its y. The time is required,
        // since it depends on the distance the caller wants covered.
        effects().playRowBombBullet(clip, x, y, targetX, layer, time, scaleX, scaleY);
    }
    // The fourth number is a target y here and a target x for the row bullet. The parameter types
    // are the same, so mixing up the two calls still compiles.
    static void playColumnBombBullet(const std::string& clip, double x, double y, double targetY,
                                     BoardEffects::Layer layer, double time, double scaleX = 1,
                                     double scaleY = 1) {
        effects().playColumnBombBullet(clip, x, y, targetY, layer, time, scaleX, scaleY);
    }
    // Takes both target coordinates because this bullet can leave its row and its column at once;
    // the rotation goes to the effects separately and is not worked out from the target.
    static void playCrossBombBullet(const std::string& clip, double x, double y, double targetX,
                                    double targetY, BoardEffects::Layer layer, double time, double scaleX = 1,
                                    double scaleY = 1, double rotation = 0) {
        effects().playCrossBombBullet(clip, x, y, targetX, targetY, layer, time, scaleX, scaleY, rotation);
    }
    static void playOilDropAnimation(double x, double y, double targetX, double targetY,
                                     BoardEffects::Layer layer, double time = 0.3, double delay = 0) {
        effects().playOilDropAnimation(x, y, targetX, targetY, layer, time, delay);
    }
    static void playIceBreakingAnimation(double x, double y, double targetX, double targetY,
                                         BoardEffects::Layer layer, double time = 0.3, double delay = 0) {
        effects().playIceBreakingAnimation(x, y, targetX, targetY, layer, time, delay);
    }
    static void playAnchorBreakingAnimation(double x, double y, double targetX, double targetY,
                                            BoardEffects::Layer layer, double time = 0.3, double delay = 0) {
        effects().playAnchorBreakingAnimation(x, y, targetX, targetY, layer, time, delay);
    }
    // Only the height is given; the horizontal course belongs to the effects.
    static void playBoosterSnowblower(double y, BoardEffects::Layer layer) {
        effects().playBoosterSnowblower(y, layer);
    }
    // --- Traces ------------------------------------------------------------------------
    static void playRowBombTraceAnimation(const std::string& clip, double x, double y,
                                          BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                          double scaleY = 1) {
        // A trace stays where it is put, so there is no target, and its time has a default where
        // the bullet's has none.
        effects().playRowBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY);
    }
    static void playColumnBombTraceAnimation(const std::string& clip, double x, double y,
                                             BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                             double scaleY = 1) {
        effects().playColumnBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY);
    }
    // Unlike the row and column traces this one takes a rotation, which comes last and needs the
    // time and both scales before it.
    static void playCrossBombTraceAnimation(const std::string& clip, double x, double y,
                                            BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                            double scaleY = 1, double rotation = 0) {
        effects().playCrossBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY, rotation);
    }
    // --- Effects with their own course -------------------------------------------------
    static void moveSoulAndDispose(int32_t color, const platform::Point& start) {
        // Only the start is known to the caller; where the soul goes is decided by the effects.
        effects().moveSoulAndDispose(color, start);
    }
    // The caller gives the two ends of the path, and the bend between them is left to the effects.
    static void moveAndDisposeBezier(const std::string& clip, const platform::Point& start,
                                     const platform::Point& end, BoardEffects::Layer layer) {
        effects().moveAndDisposeBezier(clip, start, end, layer);
    }
    static void throwDebris(int32_t color, const platform::Point& position, bool big) {
        effects().throwDebris(color, position, big);
    }
    static void playTimeBombSoulAnimation(double x, double y, double targetX, double targetY,
                                          BoardEffects::Layer layer, double time = 0.3, double delay = 0) {
        effects().playTimeBombSoulAnimation(x, y, targetX, targetY, layer, time, delay);
    }
    static void playBoosterFireWork(double x, double y, BoardEffects::Layer layer) {
        effects().playBoosterFireWork(x, y, layer);
    }
    // The delay comes after the scales and the rotation, so a delayed bullet of normal size and
    // direction is called with 1, 1, 0 and then the delay.
    static void playColorBombBullet(double x, double y, double targetX, double targetY,
                                    BoardEffects::Layer layer, double time, double scaleX = 1,
                                    double scaleY = 1, double rotation = 0, double delay = 0) {
        effects().playColorBombBullet(x, y, targetX, targetY, layer, time, scaleX, scaleY, rotation, delay);
    }
    static void playReshuffleBag(double x, double y, BoardEffects::Layer layer) {
        effects().playReshuffleBag(x, y, layer);
    }
    // --- Flights of collected objects to the goals bar -----------------------------------
    static void runCollectMatchTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                     int32_t targetY, const platform::Point& referenceCell,
                                     BoardEffects::Callback callback = {}, const platform::Ease& ease = {},
                                     double time = 0.77, double delay = 0) {
        // The callback is taken by value and moved on, so it must not be used after this line. An
        // ease left out is forwarded empty. The default time equals COLLECT_TWEEN_TIME of the
        // removal run but is written separately, so a change to one has to be made in the other.
        effects().runCollectMatchTween(object, targetX, targetY, referenceCell, std::move(callback), ease,
                                       time, delay);
    }
    // Takes the same arguments as the match flight, so the name alone selects the course. The
    // targets are whole numbers: a computed 10.7 would arrive as 10.
    static void runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                         int32_t targetY, const platform::Point& referenceCell,
                                         BoardEffects::Callback callback = {},
                                         const platform::Ease& ease = {}, double time = 0.77,
                                         double delay = 0) {
        effects().runCollectObstaclesTween(object, targetX, targetY, referenceCell, std::move(callback), ease,
                                           time, delay);
    }

private:
    // Null means the board's own effects. The pointer shares ownership, so an installed object
    // lives at least until it is replaced. effects() returns a plain reference to it, which should
    // not be kept across a call of setEffects.
    static inline std::shared_ptr<BoardEffects> _installed;
};

}  // namespace dromly

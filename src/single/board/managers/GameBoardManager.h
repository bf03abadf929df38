#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/Easing.h"
#include "single/board/effects/BoardEffects.h"
#include "single/board/effects/HeadlessBoardEffects.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The board's shared services: the stable-board test every waiting step of a
// level depends on and the wait for it, the sort orders the managers process
// their lists in, two neighbourhood questions, the movements that end in a
// callback, and the effect players. The players are the one way the rules
// show an effect (see BoardEffects): each forwards to the board's effects,
// drawn when the board has a view and headless otherwise, with the arguments
// every caller leaves out filled in.
class GameBoardManager {
public:
    using Objects = std::vector<GameObjectPtr>;

    // --- Stable board ------------------------------------------------------------------
    // The board is stable now: physics found every object at rest on its last
    // two steps, no bomb is activated or waiting for its blast, no blast is
    // scheduled, no reshuffle runs, nothing is on its way through the
    // removal, and the penguins are not busy. Every waiting step of a level
    // depends on it.
    static bool checkStableBoardCondition() { return firstUnstableTerm() == nullptr; }
    // The first term that keeps the board from being stable, in the order
    // above; none when it is stable. For the logs of whoever waits on it.
    // Leaving the reshuffle out asks whether only a reshuffle holds the
    // board (a level that reshuffles at every settling is never stable).
    static const char* firstUnstableTerm(bool ignoringReshuffle = false);
    // A bomb on the board is activated or waits for its blast.
    static bool hasBombsActivated();
    // Calls back exactly once: at the first check that finds the board
    // stable (at once when it is), or at the check after `maxChecks` further
    // checks, one every half second, whether or not it has settled.
    static void waitStableBoardAndDoCallback(std::function<void()> callback = {}, int maxChecks = 10,
                                             int checks = 0);

    // --- Sort orders (in place; the list is returned) ------------------------------------
    // Top row first, left to right in a row.
    static Objects& sortArrayByXYTopBottomLeftRight(Objects& objects);
    // Bottom row first, left to right in a row.
    static Objects& sortArrayByXYBottomTopLeftRight(Objects& objects);
    // Left column first, bottom to top in a column.
    static Objects& sortArrayByXYLeftRightBottomTop(Objects& objects);
    // Left column first, top to bottom in a column.
    static Objects& sortArrayByXYLeftRightTopBottom(Objects& objects);
    // Right column first, bottom to top in a column: the exact reverse of
    // left-right-top-bottom.
    static Objects& sortArrayByXYRightLeftTopBottom(Objects& objects);
    // Ascending type id.
    static Objects& sortArrayByObjectType(Objects& objects);

    // --- Neighbourhood -------------------------------------------------------------------
    // A body part whose master is a ship: the second cell of a ship.
    static bool isBodyPartOfShip(const AbstractGameObject& object);
    // The two share a side; diagonal neighbours and one object with itself
    // do not.
    static bool isAdjacent(const AbstractGameObject& a, const AbstractGameObject& b);

    // --- Movements that end in a callback --------------------------------------------------
    // After the delay the object moves to the target (board pixels) over
    // `seconds`. The callback is a call of the board of its own, due at
    // delay + seconds: it comes on time even when the object's tweens are
    // stopped or the object is disposed first.
    static void runMoveTween(const GameObjectPtr& object, int32_t x, int32_t y,
                             std::function<void()> callback = {}, const platform::Ease& ease = {},
                             double seconds = MOVE_TWEEN_TIME, double delay = 0);
    // The same, shrinking the picture to nothing as it goes.
    static void runShrinkTween(const GameObjectPtr& object, int32_t x, int32_t y,
                               std::function<void()> callback = {}, const platform::Ease& ease = {},
                               double seconds = MOVE_TWEEN_TIME, double delay = 0);

    static constexpr double MOVE_TWEEN_TIME = 0.77;
    // Seconds between two checks of a wait for a stable board.
    static constexpr double STABLE_BOARD_CHECK_SECONDS = 0.5;

    // The effects the players use; tests put a recording in place.
    static BoardEffects& effects();
    // None goes back to the board's own.
    static void setEffects(std::shared_ptr<BoardEffects> effects) { _installed = std::move(effects); }
    // What a board with a view draws through; the game installs its drawn
    // effects at start-up. Without them a board draws none.
    static void setDrawnEffects(std::shared_ptr<BoardEffects> effects) { _drawn = std::move(effects); }

    // --- Clips that stay in place ----------------------------------------------------
    static void playBombActivateAnimation(const std::string& clip, double x, double y,
                                          BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                          double scaleY = 1, bool looped = false, bool shrinkAtEnd = false) {
        effects().playBombActivateAnimation(clip, x, y, layer, time, scaleX, scaleY, looped, shrinkAtEnd);
    }
    static void playBombExplodeAnimation(const std::string& clip, double x, double y,
                                         BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                         double scaleY = 1) {
        effects().playBombExplodeAnimation(clip, x, y, layer, time, scaleX, scaleY);
    }
    static void playCollectEffectAnimation(double x, double y, BoardEffects::Layer layer, double time = 0.4,
                                           double scaleX = 1, double scaleY = 1) {
        effects().playCollectEffectAnimation(x, y, layer, time, scaleX, scaleY);
    }
    static void playComboCircleEffect(double x, double y, double finalScale = 1) {
        effects().playComboCircleEffect(x, y, finalScale);
    }
    static void playComboShockWaveEffect(double x, double y, double finalScale = 1) {
        effects().playComboShockWaveEffect(x, y, finalScale);
    }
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
    static void playBoosterHammer(double x, double y, BoardEffects::Layer layer, double time = 1,
                                  double delay = 0) {
        effects().playBoosterHammer(x, y, layer, time, delay);
    }
    static void playJewelOilBreakingAnimation(double x, double y, BoardEffects::Layer layer,
                                              double time = 0.3, double delay = 0) {
        effects().playJewelOilBreakingAnimation(x, y, layer, time, delay);
    }
    static void playTimeBombExplodeAnimation(double x, double y, BoardEffects::Layer layer, double time = 0.3,
                                             double delay = 0) {
        effects().playTimeBombExplodeAnimation(x, y, layer, time, delay);
    }
    static void playColorBombRay(double x, double y, BoardEffects::Layer layer, double delay = 0,
                                 bool randomMirror = false) {
        effects().playColorBombRay(x, y, layer, delay, randomMirror);
    }
    static ClipPortPtr playHintObject(double x, double y, BoardEffects::Layer layer) {
        return effects().playHintObject(x, y, layer);
    }
    static void dustParticles(int32_t color, const platform::Point& position, BoardEffects::Layer layer,
                              double time) {
        effects().dustParticles(color, position, layer, time);
    }
    // --- Clips that move ---------------------------------------------------------------
    static void playRowBombBullet(const std::string& clip, double x, double y, double targetX,
                                  BoardEffects::Layer layer, double time, double scaleX = 1,
                                  double scaleY = 1) {
        effects().playRowBombBullet(clip, x, y, targetX, layer, time, scaleX, scaleY);
    }
    static void playColumnBombBullet(const std::string& clip, double x, double y, double targetY,
                                     BoardEffects::Layer layer, double time, double scaleX = 1,
                                     double scaleY = 1) {
        effects().playColumnBombBullet(clip, x, y, targetY, layer, time, scaleX, scaleY);
    }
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
    static void playBoosterSnowblower(double y, BoardEffects::Layer layer) {
        effects().playBoosterSnowblower(y, layer);
    }
    // --- Traces ------------------------------------------------------------------------
    static void playRowBombTraceAnimation(const std::string& clip, double x, double y,
                                          BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                          double scaleY = 1) {
        effects().playRowBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY);
    }
    static void playColumnBombTraceAnimation(const std::string& clip, double x, double y,
                                             BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                             double scaleY = 1) {
        effects().playColumnBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY);
    }
    static void playCrossBombTraceAnimation(const std::string& clip, double x, double y,
                                            BoardEffects::Layer layer, double time = 0.4, double scaleX = 1,
                                            double scaleY = 1, double rotation = 0) {
        effects().playCrossBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY, rotation);
    }
    // --- Effects with their own course -------------------------------------------------
    static void moveSoulAndDispose(int32_t color, const platform::Point& start) {
        effects().moveSoulAndDispose(color, start);
    }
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
        effects().runCollectMatchTween(object, targetX, targetY, referenceCell, std::move(callback), ease,
                                       time, delay);
    }
    static void runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                         int32_t targetY, const platform::Point& referenceCell,
                                         BoardEffects::Callback callback = {},
                                         const platform::Ease& ease = {}, double time = 0.77,
                                         double delay = 0) {
        effects().runCollectObstaclesTween(object, targetX, targetY, referenceCell, std::move(callback), ease,
                                           time, delay);
    }

private:
    static void runTween(const GameObjectPtr& object, int32_t x, int32_t y, std::function<void()> callback,
                         const platform::Ease& ease, double seconds, double delay, bool shrink);
    static inline std::shared_ptr<BoardEffects> _installed;
    static inline std::shared_ptr<BoardEffects> _drawn;
    // It keeps no state of its own: what it starts is owned by the board.
    static inline HeadlessBoardEffects _headless;
};

}  // namespace dromly

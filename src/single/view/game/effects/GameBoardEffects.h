#pragma once

#include "single/board/effects/HeadlessBoardEffects.h"

namespace dromly {

// The effects of the game on screen. Each makes its clip from a bundle
// ("game_objects1" unless it names "game_common1"), puts it on a layer,
// moves it with tweens of its own and takes it off and releases it with its
// last step; the collect flights move the board object itself. A clip the
// bundles lack is logged once per board and the effect shows nothing.
//
// What the rules wait for comes from the headless course beside the
// pictures, on the same clock: a collect flight calls back, and the
// time-bomb soul sends "minusMove", on time even when nothing could be drawn.
// Random choices (sides, flight times, debris pieces) take the pictures
// stream, so the rules' draws are the same with or without a view.
class GameBoardEffects : public HeadlessBoardEffects {
public:
    static inline const std::string OBJECTS_BUNDLE = "game_objects1";
    static inline const std::string COMMON_BUNDLE = "game_common1";

    void playBombActivateAnimation(const std::string& clip, double x, double y, Layer layer, double time,
                                   double scaleX, double scaleY, bool looped, bool shrinkAtEnd) override;
    void playBombExplodeAnimation(const std::string& clip, double x, double y, Layer layer, double time,
                                  double scaleX, double scaleY) override;
    void playCollectEffectAnimation(double x, double y, Layer layer, double time, double scaleX,
                                    double scaleY) override;
    void playComboCircleEffect(double x, double y, double finalScale) override;
    void playComboShockWaveEffect(double x, double y, double finalScale) override;
    void playBombGrowEffect(const std::string& clip, double x, double y, double startScale, double finalScale,
                            double time, double endHold) override;
    void playMysteryCrateCollectSparkle(double x, double y, Layer layer) override;
    void playBossIceBreakingAnimation(double x, double y) override;
    void playBoosterHammer(double x, double y, Layer layer, double time, double delay) override;
    void playJewelOilBreakingAnimation(double x, double y, Layer layer, double time, double delay) override;
    void playTimeBombExplodeAnimation(double x, double y, Layer layer, double time, double delay) override;
    void playColorBombRay(double x, double y, Layer layer, double delay, bool randomMirror) override;
    ClipPortPtr playHintObject(double x, double y, Layer layer) override;

    void playRowBombBullet(const std::string& clip, double x, double y, double targetX, Layer layer,
                           double time, double scaleX, double scaleY) override;
    void playColumnBombBullet(const std::string& clip, double x, double y, double targetY, Layer layer,
                              double time, double scaleX, double scaleY) override;
    void playCrossBombBullet(const std::string& clip, double x, double y, double targetX, double targetY,
                             Layer layer, double time, double scaleX, double scaleY,
                             double rotation) override;
    void playOilDropAnimation(double x, double y, double targetX, double targetY, Layer layer, double time,
                              double delay) override;
    void playIceBreakingAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                  double time, double delay) override;
    void playAnchorBreakingAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                     double time, double delay) override;
    void playBoosterSnowblower(double y, Layer layer) override;

    void playRowBombTraceAnimation(const std::string& clip, double x, double y, Layer layer, double time,
                                   double scaleX, double scaleY) override;
    void playColumnBombTraceAnimation(const std::string& clip, double x, double y, Layer layer, double time,
                                      double scaleX, double scaleY) override;
    void playCrossBombTraceAnimation(const std::string& clip, double x, double y, Layer layer, double time,
                                     double scaleX, double scaleY, double rotation) override;

    void moveSoulAndDispose(int32_t color, const platform::Point& start) override;
    void moveAndDisposeBezier(const std::string& clip, const platform::Point& start,
                              const platform::Point& end, Layer layer) override;
    void throwDebris(int32_t color, const platform::Point& position, bool big) override;
    void playTimeBombSoulAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                   double time, double delay) override;
    void playBoosterFireWork(double x, double y, Layer layer) override;
    void playColorBombBullet(double x, double y, double targetX, double targetY, Layer layer, double time,
                             double scaleX, double scaleY, double rotation, double delay) override;
    void playReshuffleBag(double x, double y, Layer layer) override;

    void runCollectMatchTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                              int32_t targetY, const platform::Point& referenceCell, Callback callback,
                              const platform::Ease& ease, double time, double delay) override;
    void runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                  int32_t targetY, const platform::Point& referenceCell, Callback callback,
                                  const platform::Ease& ease, double time, double delay) override;

private:
    // The flight's picture: the drop below the object by `drop` pixels and
    // toward the target by at most as much, then on to the target.
    static void flyCollected(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                             int32_t targetY, int32_t drop, double time, double delay);
    void playBreakingFlight(const std::string& clip, double x, double y, double targetX, double targetY,
                            Layer layer, double time, double delay);
};

}  // namespace dromly

#pragma once

#include "single/board/effects/BoardEffects.h"

namespace dromly {

// The effects of a board without a view: nothing is drawn, but what the
// rules wait for keeps its time on the board's clock. The collect flights
// call back when the object would arrive and the time-bomb soul sends
// "minusMove" when it would land; both lapse with the board. The hint
// sparkles are a headless clip the caller may release as usual.
class HeadlessBoardEffects : public BoardEffects {
public:
    // The first leg of a collect flight: the drop below the object.
    static constexpr double COLLECT_DROP_TIME = 0.3;
    // The second leg never takes less than this.
    static constexpr double COLLECT_MIN_FLIGHT_TIME = 0.1;
    // The flight to the target after the drop, for a flight of `time`.
    static double collectFlightTime(double time);

    void playBombActivateAnimation(const std::string&, double, double, Layer, double, double, double, bool,
                                   bool) override {}
    void playBombExplodeAnimation(const std::string&, double, double, Layer, double, double,
                                  double) override {}
    void playCollectEffectAnimation(double, double, Layer, double, double, double) override {}
    void playComboCircleEffect(double, double, double) override {}
    void playComboShockWaveEffect(double, double, double) override {}
    void playBombGrowEffect(const std::string&, double, double, double, double, double, double) override {}
    void playMysteryCrateCollectSparkle(double, double, Layer) override {}
    void playBossIceBreakingAnimation(double, double) override {}
    void playBoosterHammer(double, double, Layer, double, double) override {}
    void playJewelOilBreakingAnimation(double, double, Layer, double, double) override {}
    void playTimeBombExplodeAnimation(double, double, Layer, double, double) override {}
    void playColorBombRay(double, double, Layer, double, bool) override {}
    ClipPortPtr playHintObject(double x, double y, Layer layer) override;
    void dustParticles(int32_t, const platform::Point&, Layer, double) override {}
    void playRowBombBullet(const std::string&, double, double, double, Layer, double, double,
                           double) override {}
    void playColumnBombBullet(const std::string&, double, double, double, Layer, double, double,
                              double) override {}
    void playCrossBombBullet(const std::string&, double, double, double, double, Layer, double, double,
                             double, double) override {}
    void playOilDropAnimation(double, double, double, double, Layer, double, double) override {}
    void playIceBreakingAnimation(double, double, double, double, Layer, double, double) override {}
    void playAnchorBreakingAnimation(double, double, double, double, Layer, double, double) override {}
    void playBoosterSnowblower(double, Layer) override {}
    void playRowBombTraceAnimation(const std::string&, double, double, Layer, double, double,
                                   double) override {}
    void playColumnBombTraceAnimation(const std::string&, double, double, Layer, double, double,
                                      double) override {}
    void playCrossBombTraceAnimation(const std::string&, double, double, Layer, double, double, double,
                                     double) override {}
    void moveSoulAndDispose(int32_t, const platform::Point&) override {}
    void moveAndDisposeBezier(const std::string&, const platform::Point&, const platform::Point&,
                              Layer) override {}
    void throwDebris(int32_t, const platform::Point&, bool) override {}
    void playTimeBombSoulAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                   double time, double delay) override;
    void playBoosterFireWork(double, double, Layer) override {}
    void playColorBombBullet(double, double, double, double, Layer, double, double, double, double,
                             double) override {}
    void playReshuffleBag(double, double, Layer) override {}
    void runCollectMatchTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                              int32_t targetY, const platform::Point& referenceCell, Callback callback,
                              const platform::Ease& ease, double time, double delay) override;
    void runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                  int32_t targetY, const platform::Point& referenceCell, Callback callback,
                                  const platform::Ease& ease, double time, double delay) override;
};

}  // namespace dromly

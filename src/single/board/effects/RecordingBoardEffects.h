/*
 * Declares the recording effects and holds the pieces short enough to sit inline: access to the
 * log, emptying it, and most of the arg overloads, which pick a plain form for each argument type
 * at compile time. A test can pass one instance to the code it runs, let the board act, then read
 * calls() or callsOf() and clear() between steps. Nothing but clear() takes entries out, so the
 * log grows until it is called.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/board/effects/BoardEffects.h"

namespace dromly {

// Effects for tests: every call is written down with its arguments and the
// board clock's time, then handed on (to the headless effects unless told
// otherwise), so the callbacks and events the rules wait for still come.
//
// Arguments are kept as plain values in the order of the call: numbers,
// texts and flags as they are, points as {x, y}, a layer by its name
// ("layer3", "gameDebrisLayer", "gameOverlayLayer", or "none"), a board
// object by its type and a callback by whether there is one. The easing of
// the collect flights changes nothing and is left out.
class RecordingBoardEffects : public BoardEffects {
public:
    // One logged request. It owns its name and values outright, so it stays valid after the effect
    // has ended or the layer it names is gone.
    struct Call {
        // In seconds of the board clock, not of real time, so entries can be set against other
        // events timed by that clock.
        double seconds = 0;
        std::string name;
        platform::Value arguments;
    };

    // Explicit, so a pointer to other effects does not turn into a recorder by accident. Passing
    // nothing and passing null have the same result.
    explicit RecordingBoardEffects(std::shared_ptr<BoardEffects> inner = nullptr);

    // Gives a view of the live log: later requests may move its storage, so references to single
    // entries must not be held across further effect calls or clear().
    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsOf(const std::string& name) const;
    // Empties the log only; the inner effects and anything they have running are not touched.
    void clear() { _calls.clear(); }

    // Static and public, so a test can work out the expected text for a layer without having a
    // recorder.
    static std::string layerName(Layer layer);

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
    void dustParticles(int32_t color, const platform::Point& position, Layer layer, double time) override;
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
    // Shared first half of each override; it does not forward, which each override does itself
    // with the original arguments.
    void record(std::string name, std::vector<platform::Value> arguments);
    // The overloads are chosen by the argument's static type, so numbers stay numbers and flags
    // stay flags. A new parameter type in an effect needs its own overload or a plain conversion
    // to one of these.
    static platform::Value arg(double value) { return value; }
    static platform::Value arg(int32_t value) { return value; }
    // A bare string literal would land here and be logged as true, because C++ prefers turning a
    // pointer into bool over building a std::string. Texts therefore have to arrive as
    // std::string, as the clip names do.
    static platform::Value arg(bool value) { return value; }
    static platform::Value arg(const std::string& value) { return value; }
    static platform::Value arg(const platform::Point& point);
    // The layer becomes text at once, so the log keeps no pointer to it.
    static platform::Value arg(Layer layer) { return layerName(layer); }
    static platform::Value arg(const std::shared_ptr<AbstractGameObject>& object);
    static platform::Value arg(const Callback& callback) { return static_cast<bool>(callback); }

    // Shared with whoever passed it in, and never null after construction.
    std::shared_ptr<BoardEffects> _inner;
    // In order of arrival; record appends at the end.
    std::vector<Call> _calls;
};

}  // namespace dromly

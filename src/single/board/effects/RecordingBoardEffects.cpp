/*
 * Writes each effect request into a log and then passes the same request to a wrapped effects
 * object. Every effect method follows one path: its arguments go through the arg overloads into
 * plain values, record stamps them with the board clock and appends them to _calls, and _inner
 * then gets the original arguments. callsOf reads the log back by method name. Recording comes
 * before forwarding throughout, so the log shows the order in which requests arrived, even when
 * the inner effects cause further requests while handling one.
 */
#include "single/board/effects/RecordingBoardEffects.h"

#include "core/managers/LayersManager.h"
#include "platform/clock/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "single/Context.h"
#include "single/board/effects/HeadlessBoardEffects.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/EffectLayers.h"

namespace dromly {

// The member must never be null, because the overrides call through it without a check; a missing
// inner object is therefore replaced by the headless effects. The condition reads the parameter
// before either branch runs, so the move in the first branch cannot spoil it.
RecordingBoardEffects::RecordingBoardEffects(std::shared_ptr<BoardEffects> inner)
    : _inner(inner ? std::move(inner) : std::make_shared<HeadlessBoardEffects>()) {}

// Returns copies in the order the calls came in, so the result stays usable after clear() or after
// more calls are recorded. The match is on the whole name, case included, and a name that was
// never recorded gives an empty vector.
std::vector<RecordingBoardEffects::Call> RecordingBoardEffects::callsOf(const std::string& name) const {
    std::vector<Call> found;
    for (const Call& call : _calls) {
        if (call.name == name)
            found.push_back(call);
    }
    return found;
}

// Turns a layer pointer into a text that a test can compare, trying in turn: absent, one of the
// two effect layers, a numbered layer of the layers manager, the layer's own name, and last the
// bare word "layer".
std::string RecordingBoardEffects::layerName(Layer layer) {
    // This has to be tested first. If an effect layer has not been created, its get() yields null,
    // so a null argument would compare equal to it and be logged as "gameDebrisLayer"; the last
    // line also reads through the pointer.
    if (!layer)
        return "none";
    if (layer == EffectLayers::gameDebrisLayer.get())
        return "gameDebrisLayer";
    if (layer == EffectLayers::gameOverlayLayer.get())
        return "gameOverlayLayer";
    // Without a Context there is no manager to ask, so the index becomes -1 and the lookup falls
    // through to the layer's own name. An index of 0 still counts as found and gives "layer0".
    const int32_t index = Context::hasInstance() ? Context::layersManager().getLayerIndex(layer) : -1;
    if (index >= 0)
        return "layer" + std::to_string(index);
    return layer->name().empty() ? "layer" : layer->name();
}

// Takes both parameters by value so that the temporaries built by the callers can be moved into
// the log. The stored time is that of the request: a call made at 2.0 s with a delay of 0.5 is
// logged at 2.0, with the 0.5 found among its arguments.
void RecordingBoardEffects::record(std::string name, std::vector<platform::Value> arguments) {
    platform::Value list = platform::Value::array();
    for (platform::Value& argument : arguments)
        list.push_back(std::move(argument));
    _calls.push_back({BoardRuntime::clock().seconds(), std::move(name), std::move(list)});
}

// A point takes up one entry in the argument list, not two, which shifts the position of what
// follows it.
platform::Value RecordingBoardEffects::arg(const platform::Point& point) {
    return platform::Value{{"x", point.x}, {"y", point.y}};
}

// A null object is written as 0 rather than read through. The type alone is kept, so two objects
// of one type look the same in the log, and the log does not hold the object alive.
platform::Value RecordingBoardEffects::arg(const std::shared_ptr<AbstractGameObject>& object) {
    return object ? object->objectType() : 0;
}

void RecordingBoardEffects::playBombActivateAnimation(const std::string& clip, double x, double y,
                                                      Layer layer, double time, double scaleX, double scaleY,
                                                      bool looped, bool shrinkAtEnd) {
    // The log keeps positions, not parameter names, so a test reads an argument by its index; here
    // the clip is 0, the layer 3, the time 4 and the two flags 7 and 8.
    record("playBombActivateAnimation", {arg(clip), arg(x), arg(y), arg(layer), arg(time), arg(scaleX),
                                         arg(scaleY), arg(looped), arg(shrinkAtEnd)});
    _inner->playBombActivateAnimation(clip, x, y, layer, time, scaleX, scaleY, looped, shrinkAtEnd);
}

void RecordingBoardEffects::playBombExplodeAnimation(const std::string& clip, double x, double y, Layer layer,
                                                     double time, double scaleX, double scaleY) {
    record("playBombExplodeAnimation",
           {arg(clip), arg(x), arg(y), arg(layer), arg(time), arg(scaleX), arg(scaleY)});
    _inner->playBombExplodeAnimation(clip, x, y, layer, time, scaleX, scaleY);
}

void RecordingBoardEffects::playCollectEffectAnimation(double x, double y, Layer layer, double time,
                                                       double scaleX, double scaleY) {
    record("playCollectEffectAnimation", {arg(x), arg(y), arg(layer), arg(time), arg(scaleX), arg(scaleY)});
    _inner->playCollectEffectAnimation(x, y, layer, time, scaleX, scaleY);
}

void RecordingBoardEffects::playComboCircleEffect(double x, double y, double finalScale) {
    record("playComboCircleEffect", {arg(x), arg(y), arg(finalScale)});
    _inner->playComboCircleEffect(x, y, finalScale);
}

void RecordingBoardEffects::playComboShockWaveEffect(double x, double y, double finalScale) {
    record("playComboShockWaveEffect", {arg(x), arg(y), arg(finalScale)});
    _inner->playComboShockWaveEffect(x, y, finalScale);
}

void RecordingBoardEffects::playBombGrowEffect(const std::string& clip, double x, double y, double startScale,
                                               double finalScale, double time, double endHold) {
    record("playBombGrowEffect",
           {arg(clip), arg(x), arg(y), arg(startScale), arg(finalScale), arg(time), arg(endHold)});
    _inner->playBombGrowEffect(clip, x, y, startScale, finalScale, time, endHold);
}

void RecordingBoardEffects::playMysteryCrateCollectSparkle(double x, double y, Layer layer) {
    record("playMysteryCrateCollectSparkle", {arg(x), arg(y), arg(layer)});
    _inner->playMysteryCrateCollectSparkle(x, y, layer);
}

void RecordingBoardEffects::playBossIceBreakingAnimation(double x, double y) {
    record("playBossIceBreakingAnimation", {arg(x), arg(y)});
    _inner->playBossIceBreakingAnimation(x, y);
}

void RecordingBoardEffects::playBoosterHammer(double x, double y, Layer layer, double time, double delay) {
    record("playBoosterHammer", {arg(x), arg(y), arg(layer), arg(time), arg(delay)});
    _inner->playBoosterHammer(x, y, layer, time, delay);
}

void RecordingBoardEffects::playJewelOilBreakingAnimation(double x, double y, Layer layer, double time,
                                                          double delay) {
    record("playJewelOilBreakingAnimation", {arg(x), arg(y), arg(layer), arg(time), arg(delay)});
    _inner->playJewelOilBreakingAnimation(x, y, layer, time, delay);
}

void RecordingBoardEffects::playTimeBombExplodeAnimation(double x, double y, Layer layer, double time,
                                                         double delay) {
    record("playTimeBombExplodeAnimation", {arg(x), arg(y), arg(layer), arg(time), arg(delay)});
    _inner->playTimeBombExplodeAnimation(x, y, layer, time, delay);
}

void RecordingBoardEffects::playColorBombRay(double x, double y, Layer layer, double delay,
                                             bool randomMirror) {
    // There is no time here, so index 3 is the delay and not the duration as in playBoosterHammer.
    record("playColorBombRay", {arg(x), arg(y), arg(layer), arg(delay), arg(randomMirror)});
    _inner->playColorBombRay(x, y, layer, delay, randomMirror);
}

ClipPortPtr RecordingBoardEffects::playHintObject(double x, double y, Layer layer) {
    // The inner effects' clip port goes back to the caller unchanged and is not logged; this is
    // the one override with a result, so a test that needs the port takes it from the return
    // value.
    record("playHintObject", {arg(x), arg(y), arg(layer)});
    return _inner->playHintObject(x, y, layer);
}

void RecordingBoardEffects::dustParticles(int32_t color, const platform::Point& position, Layer layer,
                                          double time) {
    record("dustParticles", {arg(color), arg(position), arg(layer), arg(time)});
    _inner->dustParticles(color, position, layer, time);
}

void RecordingBoardEffects::playRowBombBullet(const std::string& clip, double x, double y, double targetX,
                                              Layer layer, double time, double scaleX, double scaleY) {
    // A row bullet gets a new x alone, so one target coordinate is enough. Index 3 is targetX here
    // and targetY in playColumnBombBullet, and only the recorded name tells which axis is meant.
    record("playRowBombBullet",
           {arg(clip), arg(x), arg(y), arg(targetX), arg(layer), arg(time), arg(scaleX), arg(scaleY)});
    _inner->playRowBombBullet(clip, x, y, targetX, layer, time, scaleX, scaleY);
}

void RecordingBoardEffects::playColumnBombBullet(const std::string& clip, double x, double y, double targetY,
                                                 Layer layer, double time, double scaleX, double scaleY) {
    record("playColumnBombBullet",
           {arg(clip), arg(x), arg(y), arg(targetY), arg(layer), arg(time), arg(scaleX), arg(scaleY)});
    _inner->playColumnBombBullet(clip, x, y, targetY, layer, time, scaleX, scaleY);
}

void RecordingBoardEffects::playCrossBombBullet(const std::string& clip, double x, double y, double targetX,
                                                double targetY, Layer layer, double time, double scaleX,
                                                double scaleY, double rotation) {
    // With both target coordinates in the list, the layer moves to index 5 and the rotation is
    // last, at 9, logged in the unit it was passed in.
    record("playCrossBombBullet", {arg(clip), arg(x), arg(y), arg(targetX), arg(targetY), arg(layer),
                                   arg(time), arg(scaleX), arg(scaleY), arg(rotation)});
    _inner->playCrossBombBullet(clip, x, y, targetX, targetY, layer, time, scaleX, scaleY, rotation);
}

void RecordingBoardEffects::playOilDropAnimation(double x, double y, double targetX, double targetY,
                                                 Layer layer, double time, double delay) {
    // Without a clip the start is at 0 and 1, the target at 2 and 3 and the layer at 4. The ice,
    // anchor and time bomb soul flights use the same seven entries.
    record("playOilDropAnimation",
           {arg(x), arg(y), arg(targetX), arg(targetY), arg(layer), arg(time), arg(delay)});
    _inner->playOilDropAnimation(x, y, targetX, targetY, layer, time, delay);
}

void RecordingBoardEffects::playIceBreakingAnimation(double x, double y, double targetX, double targetY,
                                                     Layer layer, double time, double delay) {
    record("playIceBreakingAnimation",
           {arg(x), arg(y), arg(targetX), arg(targetY), arg(layer), arg(time), arg(delay)});
    _inner->playIceBreakingAnimation(x, y, targetX, targetY, layer, time, delay);
}

void RecordingBoardEffects::playAnchorBreakingAnimation(double x, double y, double targetX, double targetY,
                                                        Layer layer, double time, double delay) {
    record("playAnchorBreakingAnimation",
           {arg(x), arg(y), arg(targetX), arg(targetY), arg(layer), arg(time), arg(delay)});
    _inner->playAnchorBreakingAnimation(x, y, targetX, targetY, layer, time, delay);
}

void RecordingBoardEffects::playBoosterSnowblower(double y, Layer layer) {
    record("playBoosterSnowblower", {arg(y), arg(layer)});
    _inner->playBoosterSnowblower(y, layer);
}

void RecordingBoardEffects::playRowBombTraceAnimation(const std::string& clip, double x, double y,
                                                      Layer layer, double time, double scaleX,
                                                      double scaleY) {
    record("playRowBombTraceAnimation",
           {arg(clip), arg(x), arg(y), arg(layer), arg(time), arg(scaleX), arg(scaleY)});
    _inner->playRowBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY);
}

void RecordingBoardEffects::playColumnBombTraceAnimation(const std::string& clip, double x, double y,
                                                         Layer layer, double time, double scaleX,
                                                         double scaleY) {
    record("playColumnBombTraceAnimation",
           {arg(clip), arg(x), arg(y), arg(layer), arg(time), arg(scaleX), arg(scaleY)});
    _inner->playColumnBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY);
}

void RecordingBoardEffects::playCrossBombTraceAnimation(const std::string& clip, double x, double y,
                                                        Layer layer, double time, double scaleX,
                                                        double scaleY, double rotation) {
    record("playCrossBombTraceAnimation",
           {arg(clip), arg(x), arg(y), arg(layer), arg(time), arg(scaleX), arg(scaleY), arg(rotation)});
    _inner->playCrossBombTraceAnimation(clip, x, y, layer, time, scaleX, scaleY, rotation);
}

void RecordingBoardEffects::moveSoulAndDispose(int32_t color, const platform::Point& start) {
    // The request names just a start; the destination is up to the inner effects and does not
    // appear in the log.
    record("moveSoulAndDispose", {arg(color), arg(start)});
    _inner->moveSoulAndDispose(color, start);
}

void RecordingBoardEffects::moveAndDisposeBezier(const std::string& clip, const platform::Point& start,
                                                 const platform::Point& end, Layer layer) {
    record("moveAndDisposeBezier", {arg(clip), arg(start), arg(end), arg(layer)});
    _inner->moveAndDisposeBezier(clip, start, end, layer);
}

void RecordingBoardEffects::throwDebris(int32_t color, const platform::Point& position, bool big) {
    record("throwDebris", {arg(color), arg(position), arg(big)});
    _inner->throwDebris(color, position, big);
}

void RecordingBoardEffects::playTimeBombSoulAnimation(double x, double y, double targetX, double targetY,
                                                      Layer layer, double time, double delay) {
    record("playTimeBombSoulAnimation",
           {arg(x), arg(y), arg(targetX), arg(targetY), arg(layer), arg(time), arg(delay)});
    _inner->playTimeBombSoulAnimation(x, y, targetX, targetY, layer, time, delay);
}

void RecordingBoardEffects::playBoosterFireWork(double x, double y, Layer layer) {
    record("playBoosterFireWork", {arg(x), arg(y), arg(layer)});
    _inner->playBoosterFireWork(x, y, layer);
}

void RecordingBoardEffects::playColorBombBullet(double x, double y, double targetX, double targetY,
                                                Layer layer, double time, double scaleX, double scaleY,
                                                double rotation, double delay) {
    // Ten entries, with the delay last at index 9. In a chain of beams the requests can share one
    // recorded time, and this delay then tells them apart.
    record("playColorBombBullet", {arg(x), arg(y), arg(targetX), arg(targetY), arg(layer), arg(time),
                                   arg(scaleX), arg(scaleY), arg(rotation), arg(delay)});
    _inner->playColorBombBullet(x, y, targetX, targetY, layer, time, scaleX, scaleY, rotation, delay);
}

void RecordingBoardEffects::playReshuffleBag(double x, double y, Layer layer) {
    record("playReshuffleBag", {arg(x), arg(y), arg(layer)});
    _inner->playReshuffleBag(x, y, layer);
}

void RecordingBoardEffects::runCollectMatchTween(const std::shared_ptr<AbstractGameObject>& object,
                                                 int32_t targetX, int32_t targetY,
                                                 const platform::Point& referenceCell, Callback callback,
                                                 const platform::Ease& ease, double time, double delay) {
    // Must run before the call below: the callback is moved there, and a flag taken afterwards
    // could read as absent. Only its presence is kept, so the log never runs it or prolongs the
    // life of what it captured. As the ease has no entry, time and delay stand at 5 and 6.
    record("runCollectMatchTween", {arg(object), arg(targetX), arg(targetY), arg(referenceCell),
                                    arg(callback), arg(time), arg(delay)});
    _inner->runCollectMatchTween(object, targetX, targetY, referenceCell, std::move(callback), ease, time,
                                 delay);
}

void RecordingBoardEffects::runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object,
                                                     int32_t targetX, int32_t targetY,
                                                     const platform::Point& referenceCell, Callback callback,
                                                     const platform::Ease& ease, double time, double delay) {
    // Same layout and order as the match tween: the flag is taken while the callback is still
    // whole, and the recorded name is what separates the two kinds of flight.
    record("runCollectObstaclesTween", {arg(object), arg(targetX), arg(targetY), arg(referenceCell),
                                        arg(callback), arg(time), arg(delay)});
    _inner->runCollectObstaclesTween(object, targetX, targetY, referenceCell, std::move(callback), ease, time,
                                     delay);
}

}  // namespace dromly

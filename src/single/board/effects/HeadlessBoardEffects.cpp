/*
 * Replaces timed visuals with delayed calls on the board runtime, so rules that wait for an effect
 * still go on when nothing is drawn. Both collect flights share one arrival helper, and the
 * time-bomb soul schedules its own event. The class holds no state; a pending result lives only in
 * its scheduled closure.
 */
#include "single/board/effects/HeadlessBoardEffects.h"

#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/runtime/HeadlessClip.h"
#include "single/events/GameEvent.h"

namespace dromly {

namespace {

// The flying object is not passed in, so a callback that needs it must hold it itself.
void callBackOnArrival(double time, double delay, BoardEffects::Callback callback) {
    // With time 0.8 and delay 0.2 this is 0.2 + 0.3 + 0.5 = 1.0 s.
    const double arrival =
        delay + HeadlessBoardEffects::COLLECT_DROP_TIME + HeadlessBoardEffects::collectFlightTime(time);
    BoardRuntime::delayedCall(arrival, [callback = std::move(callback)] {
        // An empty callback is accepted; calling an empty std::function would throw.
        if (callback)
            callback();
    });
}

}  // namespace

double HeadlessBoardEffects::collectFlightTime(double time) {
    return time > COLLECT_DROP_TIME ? time - COLLECT_DROP_TIME : COLLECT_MIN_FLIGHT_TIME;
}

// Keeps no reference to the clip, so its lifetime rests with the caller.
ClipPortPtr HeadlessBoardEffects::playHintObject(double, double, Layer) {
    auto sparkles = std::make_shared<HeadlessClip>("cube_sparkles");
    sparkles->gotoAndPlay(1);
    return sparkles;
}

void HeadlessBoardEffects::playTimeBombSoulAnimation(double, double, double, double, Layer, double time,
                                                     double delay) {
    BoardRuntime::delayedCall(delay + time / 2, [] {
        // Looked up on arrival, not when scheduled; with no dispatcher by then, the event is
        // dropped.
        if (platform::EventDispatcher* bus = Context::dispatcher()) {
            GameEvent arrived(GameEvent::PLAY_MINUS_MOVE_ANIMATION);
            bus->dispatchEvent(arrived);
        }
    });
}

void HeadlessBoardEffects::runCollectMatchTween(const std::shared_ptr<AbstractGameObject>&, int32_t, int32_t,
                                                const platform::Point&, Callback callback,
                                                const platform::Ease&, double time, double delay) {
    callBackOnArrival(time, delay, std::move(callback));
}

void HeadlessBoardEffects::runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>&, int32_t,
                                                    int32_t, const platform::Point&, Callback callback,
                                                    const platform::Ease&, double time, double delay) {
    callBackOnArrival(time, delay, std::move(callback));
}

}  // namespace dromly

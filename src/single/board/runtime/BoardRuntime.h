#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/utils/RandomSource.h"
#include "platform/signal/Lifetime.h"
#include "single/board/runtime/ClipPort.h"

namespace platform {
class Clock;
class Event;
class Tween;
class Tweener;
}  // namespace platform

namespace dromly {

// What the board runs on, the same in the windowed game, in a headless run,
// in the level runner and in tests:
//
// - View. With `HAS_VIEW` the board objects build their display parts (a
//   GameObjectView each) and play the bundles' clips; without it they keep
//   only their records and play headless clips, and every display call does
//   nothing. The rules run unchanged either way.
// - One clock. Every delay and tween of the board runs on the clock and the
//   tweener of Context (virtual in tests and the runner). Where a rule goes
//   on at the end of a tween, that step is a delayed call of the same length
//   made beside the tween, so it comes with or without a view: logic never
//   waits on a picture.
// - Owners. A delayed call belongs to an object (it lapses when the object
//   is disposed) or to the board (`delayedCall` here: it outlives the
//   objects it moves and lapses when the board ends).
// - Clips. `createClip` gives the bundle's clip behind a ClipPort, or a
//   headless clip without a view, or, logged once per name and board, when
//   the bundle lacks it.
// - Randomness. Rule draws go through MathUtil and ArrayUtil (the rules
//   stream of RandomSource); draws that only decide a picture take the
//   pictures stream (`pictureNumber`), so a seeded run makes the same rule
//   draws with or without a view.
class BoardRuntime {
public:
    // Whether board objects draw themselves. The game turns it on at start-up;
    // the level runner and rule tests leave it off.
    static inline bool HAS_VIEW = false;

    static platform::Clock& clock();
    static platform::Tweener& tweener();

    // A new board begins: calls the previous board still owned lapse.
    static void beginBoard();
    // The board is gone: its calls lapse.
    static void endBoard();
    static platform::LifetimeRef boardLifetime();
    // A call owned by the board, `seconds` from now (at the earliest on the
    // next frame).
    static std::shared_ptr<platform::Tween> delayedCall(double seconds, std::function<void()> call);

    // The animation `name` of the bundle, ready to be placed by a view.
    static ClipPortPtr createClip(const std::string& name, const std::string& bundle);
    // The still picture of `name` (its first frame), or none: headless, or
    // missing from the bundle (logged once).
    static ClipPortPtr createStill(const std::string& name, const std::string& bundle);

    // A real in [min, max) from the pictures stream.
    static double pictureNumber(double min, double max);

    // The event on the application's bus, where there is one (a rule test
    // may run the board without).
    static void send(platform::Event& event);

    // True the first time a board asks with this key: what the data lacks
    // is logged once per board, not once per object or frame.
    static bool firstReport(const std::string& key);

private:
    static ClipPortPtr bundleClip(const std::string& name, const std::string& bundle);

    // The current board's: its calls lapse when it ends.
    static inline std::shared_ptr<platform::Lifetime> _board = std::make_shared<platform::Lifetime>();
    // What the current board has logged as missing.
    static inline std::set<std::string> _reported;
};

}  // namespace dromly

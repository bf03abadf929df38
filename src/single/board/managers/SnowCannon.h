#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/signal/Lifetime.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/ClipPort.h"

namespace dromly {

// The snow cannon of the fourth in-game booster: it rolls in at the lower
// left of the stage, opens, fires one snowball at each target in turn and
// closes again. Each step waits for the end of a sequence of its clip, so
// the clip's lengths set the pace; a board without a view plays a headless
// clip whose sequences last as long as the drawn ones.
//
// Every target takes one blast hit, 200 ms of engine time after its
// snowball lands; the cannon says it is done once its closing sequence has
// ended.
class SnowCannon {
public:
    static inline const std::string CLIP = "dy_snow_cannon_shot";
    static inline const std::string BALL_CLIP = "dy_snow_cannon_ball_hit";
    static inline const std::string BUNDLE = "game_common1";
    static inline const std::string OPEN_SEQUENCE = "state1";
    static inline const std::string SHOT_SEQUENCE = "state2";
    static inline const std::string CLOSE_SEQUENCE = "state3";
    static inline const std::string BALL_HIT_SEQUENCE = "hit";
    static inline const std::string FIRE_SOUND = "cannonFire";
    static inline const std::string HIT_SOUND = "cannonHitCube";
    // Frames per second of the opening, the shot and the closing.
    static constexpr double OPEN_FPS = 24;
    static constexpr double SHOT_FPS = 60;
    static constexpr double CLOSE_FPS = 24;
    // The frames of each sequence in the bundle: a headless cannon takes as
    // long as the drawn one.
    static constexpr int OPEN_FRAMES = 12;
    static constexpr int SHOT_FRAMES = 18;
    static constexpr int CLOSE_FRAMES = 12;
    // Where the cannon stands on the stage: this far from the left edge and
    // above the bottom edge.
    static constexpr float STAGE_X = 60;
    static constexpr float STAGE_BOTTOM = 143;
    // The muzzle, from the cannon's place.
    static constexpr float MUZZLE_X = 30;
    static constexpr float MUZZLE_Y = -75;
    static constexpr double FLIGHT_TIME = 0.25;
    // Engine milliseconds from a snowball's landing to its target's blast.
    static constexpr int64_t BLAST_DELAY = 5 * 40;
    // Seconds the burst snowball stays.
    static constexpr double BALL_HOLD = 1;

    // The states the cannon goes through in one use; Idle between uses.
    enum class State { Idle = 0, Opening = 1, Shooting = 2, Closing = 3, Closed = 4 };

    SnowCannon() = default;
    SnowCannon(const SnowCannon&) = delete;
    SnowCannon& operator=(const SnowCannon&) = delete;
    ~SnowCannon();

    // Makes the clip, stopped at its first frame and hidden, once; the first
    // use makes it when nothing has yet.
    void prepare();
    bool prepared() const { return _clip != nullptr; }
    // Shoots the targets in their order; `done` once the cannon has closed.
    void fire(std::vector<GameObjectPtr> targets, std::function<void()> done);

    State state() const { return _state; }
    bool visible() const { return _clip && _clip->visible(); }
    const ClipPortPtr& clip() const { return _clip; }
    std::size_t targetsLeft() const { return _targets.size(); }

    // Stops listening to the clip and releases it; pending flights lapse.
    void dispose();

private:
    void processCannonState();
    void playSequence(const std::string& sequence, double framesPerSecond);
    void doSnowballFlight(const GameObjectPtr& target);
    static void hitBlock(const GameObjectPtr& target, const ClipPortPtr& ball);
    void endCannon();

    ClipPortPtr _clip;
    State _state = State::Idle;
    std::vector<GameObjectPtr> _targets;
    std::function<void()> _done;
    platform::Lifetime _lifetime;
};

}  // namespace dromly

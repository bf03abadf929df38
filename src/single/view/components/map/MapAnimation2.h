#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "single/model/vos/MapAnimationVO2.h"

namespace dromly {

// One creature on a row of the map: a skeletal animation built from its
// record once its skeleton data and the creatures' atlas are loaded. It
// takes no touches. The map builds it again on every culling until it can,
// and stops and starts it as it leaves and enters the screen.
//
// Three kinds: one stands at its spot and idles, one pops up at random spots
// of its box, and one walks about its box, pausing now and then to idle.
// Every wait runs on the game's clock and every draw comes from the pictures'
// random stream.
class MapAnimation2 : public platform::Sprite {
public:
    static inline const std::string ATLAS = "mapsanim";
    // A fixed spot counts as set when both coordinates lie above this.
    static constexpr int32_t UNSET_POSITION = MapAnimationVO2::NO_PLACE;
    // After a step a walker idles this often.
    static constexpr double IDLE_CHANCE = 0.7;
    static constexpr double SHORTEST_STEP_SECONDS = 0.1;
    static constexpr double FADE_IN_SECONDS = 0.5;
    // A fade killed by a later `enabled` still ends at full opacity then.
    static constexpr double FULL_OPACITY_SECONDS = 0.6;
    // A walker none of whose steps fits its box rests this long after idling
    // when its record gives no pause.
    static constexpr double NO_STEP_REST_SECONDS = 1;
    // The most step lengths drawn in one step, so a box too narrow for every
    // length never holds up the frame.
    static constexpr int MAX_STEP_DRAWS = 16;

    enum class Kind { Standing, Popping, Walking };

    // A draw in [low, high) taken to the nearest whole number, halves up; not
    // a number for a range without both ends.
    static double getValueInRange(const std::vector<double>& range);

    // Without a record (an id the catalogue lacks) the creature stays empty.
    MapAnimation2(std::optional<MapAnimationVO2> vo, int32_t sliceX = 0, int32_t sliceY = 0);

    void createChildren();
    // Stops the creature where it is.
    void disabled();
    // Starts a creature `disabled` stopped, fading it in; nothing for one not
    // built.
    void enabled();

    const std::optional<MapAnimationVO2>& vo() const { return _vo; }
    // None until built.
    const platform::ArmaturePtr& anim() const { return _anim; }
    bool wasDisabled() const { return _wasDisabled; }
    Kind kind() const;

    void dispose() override;

private:
    void start(bool restart);
    void stand();
    void pop(bool restart);
    void placeAtRandomInBox();
    void moveAbout();
    void afterStep();
    // A step length on the axis that fits at least one way; none when no
    // draw fits.
    std::optional<int32_t> drawStep(double px, double left, double right) const;
    void restInPlace();
    // The record breaks the limits its kind needs; logged once.
    bool outOfLimits();
    bool playAnimationByName(const std::string& name, int times);
    // The continuation runs when the animation just played completes.
    void onCompleted(std::function<void()> next);
    void onAnimationComplete(platform::Event& event);
    void wait(double seconds, std::function<void()> next);
    void waitDelay(std::function<void()> next);
    void stopAll();
    static void kill(std::shared_ptr<platform::Tween>& tween);

    std::optional<MapAnimationVO2> _vo;
    int32_t _sliceX;
    int32_t _sliceY;
    platform::ArmaturePtr _anim;
    std::shared_ptr<platform::Tween> _walk;
    std::shared_ptr<platform::Tween> _fadeIn;
    std::shared_ptr<platform::Tween> _delayTimer;
    std::shared_ptr<platform::Tween> _alphaTimer;
    std::function<void()> _afterAnimation;
    bool _wasDisabled = false;
    bool _faultLogged = false;
};

using MapAnimation2Ptr = std::shared_ptr<MapAnimation2>;

}  // namespace dromly

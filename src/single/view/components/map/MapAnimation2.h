#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/Armature.h"
#include "platform/display/Sprite.h"
#include "single/model/vos/MapAnimationVO2.h"

namespace dromly {

// One creature on a row of the map: a skeletal animation built from its
// record once its skeleton data and the creatures' atlas are loaded. It
// takes no touches. The map builds it again on every culling until it can,
// and stops and starts it as it leaves and enters the screen.
//
// Only its life cycle stands so far: it idles where its record puts it; the
// walking and popping creatures' moves are not built yet.
class MapAnimation2 : public platform::Sprite {
public:
    static inline const std::string ATLAS = "mapsanim";
    // A fixed spot counts as set when both coordinates lie above this.
    static constexpr int32_t UNSET_POSITION = -10000;

    // Without a record (an id the catalogue lacks) the creature stays empty.
    MapAnimation2(std::optional<MapAnimationVO2> vo, int32_t sliceX = 0, int32_t sliceY = 0);

    void createChildren();
    // Stops the creature.
    void disabled();
    // Starts a creature `disabled` stopped; nothing for one not built.
    void enabled();

    const std::optional<MapAnimationVO2>& vo() const { return _vo; }
    // None until built.
    const platform::ArmaturePtr& anim() const { return _anim; }
    bool wasDisabled() const { return _wasDisabled; }

    void dispose() override;

private:
    void place();
    void playIdle();

    std::optional<MapAnimationVO2> _vo;
    int32_t _sliceX;
    int32_t _sliceY;
    platform::ArmaturePtr _anim;
    bool _wasDisabled = false;
};

using MapAnimation2Ptr = std::shared_ptr<MapAnimation2>;

}  // namespace dromly

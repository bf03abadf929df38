#pragma once

#include <cstdint>
#include <initializer_list>

namespace dromly {

// What a board object can do, as the engine and the rules ask it: one
// capability per behaviour interface of the board. A class declares its
// capabilities once, in its constructor; the rules test them before they use
// the matching members of AbstractGameObject, whose defaults otherwise count
// for nothing.
enum class Capability : uint8_t {
    IMatchingObject,
    IMatchOnObject,
    IMatchNearObject,
    ITaskItem,
    IImmunity,
    IVulnerability,
    ITaskItemBossThrowObjects,
    IReshuffleObject,
    ILivesObject,
    IBodyPartObject,
    IComplexBodyObject,
    IComplexBodyObject2x1,
    IComplexBodyObject2x2,
    IOnExplodeObject,
    INotExplodingObject,
    ITaskItemObjectCreator,
    ITaskItemObjectReincarnator,
    ITaskItemDisposableObject,
    IRegeneratingObject,
    ISpreadObject,
    IColorGoalObject,
    IObjectTypeImitatorOnDispose,
    IReshuffleCheckObject,
    IReshuffleCheckObstacle,
    IUntouchableObject,
    ICollectedToy,
    IGroundCollectedToy,
    ITimeToLiveObject,
};

// A set of capabilities, asked on the hot paths of the group search: one bit
// test per question. Adding a capability adds the ones it extends, so an
// immune object is also an obstacle that takes near hits.
class Capabilities {
public:
    static constexpr int COUNT = static_cast<int>(Capability::ITimeToLiveObject) + 1;

    Capabilities() = default;
    Capabilities(std::initializer_list<Capability> capabilities) { add(capabilities); }

    bool has(Capability capability) const { return (_bits & bit(capability)) != 0; }
    void add(Capability capability);
    void add(std::initializer_list<Capability> capabilities);
    bool empty() const { return _bits == 0; }
    bool operator==(const Capabilities&) const = default;

    // The capability a declared one brings with it, or itself when none.
    static Capability extended(Capability capability);

private:
    static constexpr uint32_t bit(Capability capability) { return 1u << static_cast<unsigned>(capability); }

    uint32_t _bits = 0;
};

}  // namespace dromly

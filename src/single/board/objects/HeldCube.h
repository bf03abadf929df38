#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "single/board/effects/BoardEffects.h"

namespace dromly {

class AbstractGameObject;
class AbstractTaskItem;
using GameObjectPtr = std::shared_ptr<AbstractGameObject>;

// What the obstacles that hold a cube of their colour share (anchored cubes,
// ice blocks): the cube drawn under their own clip, the jewel of the marked
// kinds, and the one hit that frees the cube. The hit hands the obstacle off:
// its goal token leaves for the goals bar and the cube it held takes its cell.
// With no goal open for the token, the player sees the obstacle break instead.
class HeldCube {
public:
    using BreakingEffect = void (*)(double x, double y, double targetX, double targetY,
                                    BoardEffects::Layer layer, double time, double delay);
    // How an obstacle breaks when nobody waits for its token.
    struct Breaking {
        int32_t token;
        BreakingEffect effect;
        double time;
        std::string sound;
    };

    // The cube of the holder's colour at rest under the holder's clip, which
    // stops on its first frame.
    static void showCube(AbstractGameObject& holder);
    // The jewel of the holder's colour over the cube, and the holder's clip
    // put back over the jewel.
    static void addJewel(AbstractGameObject& holder);
    // After the hit that took the holder's life: its hand-off (which makes
    // the token and frees the cube), and the breaking shown instead of the
    // token when no goal was open for it.
    static void free(const AbstractTaskItem& holder, const Breaking& breaking,
                     const std::function<GameObjectPtr()>& handOff);
    // The difficulty figure of a holder: its share of the lives left, kept
    // fractional.
    static double rigShare(const AbstractTaskItem& holder);
    // The colour of a family member (1 for the family's first).
    static int32_t colorOf(int32_t member, int32_t firstMember) { return member - firstMember + 1; }
};

}  // namespace dromly

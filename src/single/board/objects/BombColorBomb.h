#pragma once

#include <memory>
#include <string>

#include "single/board/objects/AbstractBomb.h"

namespace dromly {

// Clears every object of one colour: the bomb of the purple penguin. A first
// tap arms it (its clip pulses, its sound loops) and a tap on a colour sets
// it off. At most one colour bomb is armed at a time: arming one disarms the
// one armed before.
class BombColorBomb : public AbstractBomb {
public:
    static inline const std::string ACTIVATED_SEQUENCE = "activated";
    static inline const std::string ACTIVATE_SOUND = "colorbombActivate";
    static constexpr double ACTIVATE_SOUND_VOLUME = 1;
    static constexpr int ACTIVATE_SOUND_LOOPS = 999;

    BombColorBomb();

    // The colour it clears, chosen when it is set off.
    int32_t colorToDestroy() const { return _colorToDestroy; }
    void setColorToDestroy(int32_t color) { _colorToDestroy = color; }

    void activateColorBomb();
    void deactivateColorBomb();
    bool isArmed() const;
    // The armed colour bomb, or none.
    static std::shared_ptr<BombColorBomb> armedColorBomb() { return _armed.lock(); }
    // A new board starts with none armed.
    static void resetArmedColorBomb() { _armed.reset(); }

    // An armed bomb that goes is disarmed first, so its sound stops.
    void dispose() override;

private:
    static inline std::weak_ptr<BombColorBomb> _armed;
    int32_t _colorToDestroy = 0;
};

}  // namespace dromly

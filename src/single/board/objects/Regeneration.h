#pragma once

#include <string>

namespace dromly {

class AbstractGameObject;

// What the healing obstacles share: when a move lets them heal, and how the
// healing shows.
struct Regeneration {
    // Seconds the healed obstacle holds the board while it closes up.
    static constexpr double HEALING_TIME = 0.5;

    // A counted move outside the level's final bonus.
    static bool isHealingMove();
    // The hit sequence of the healed state played backwards, with its sound.
    static void showHealing(AbstractGameObject& obstacle, const std::string& sequence,
                            const std::string& sound);
};

// An obstacle that closes up again: at the end of every counted move that
// passed without a hit on it, it takes back one hit. A hit (a near match, or
// a blast on its way) disarms it and only the end of a move arms it again,
// so it never heals at the end of the move that hurt it.
template <class Base>
class RegeneratingTaskItem : public Base {
public:
    void onMatchNear() override {
        Base::onMatchNear();
        _regenerate = false;
    }
    void onBeforeExplode() override {
        Base::onBeforeExplode();
        _regenerate = false;
    }

protected:
    using Base::Base;

    // The end of a move: heals one hit when it may, showing the hit
    // sequence `prefix` + n of the healed state backwards.
    void regenerate(const std::string& prefix, const std::string& sound) {
        const bool heals = _regenerate && this->_matchCount >= 1 && Regeneration::isHealingMove();
        _regenerate = true;
        if (!heals)
            return;
        this->decMatchCount();
        Regeneration::showHealing(*this, prefix + std::to_string(this->_matchCount + 1), sound);
    }

private:
    bool _regenerate = false;
};

}  // namespace dromly

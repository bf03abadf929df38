#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"

namespace dromly {

// The barricade that closes the map one row above the open row, with four
// bears working at it in endless cycles: the first hammers four times and
// rests 8 s, the second plays three times and rests 10 s, the other two
// play now and then. It takes no touches. Hidden, everything rests where it
// is; shown (also when it was shown already), it all plays again.
class BearsWorking : public platform::Sprite {
public:
    static inline const std::string BARRICADE_CLIP = "dy_map_barricade";
    // Followed by the bear's number, from 1.
    static inline const std::string BEAR_CLIP = "dy_map_barricade_bear";
    static constexpr std::size_t BEARS = 4;

    // How each bear works: bears 1 and 2 play a sequence a number of times
    // and rest; bears 3 and 4 play from a label and are launched again
    // after `rest` plus a random share of `restSpread` seconds.
    struct Bear {
        float x;
        float y;
        const char* play;
        bool isSequence;
        int plays;
        double rest;
        double restSpread;
    };
    static constexpr std::array<Bear, BEARS> BEAR_TABLE = {{{230, 72, "hammer", true, 4, 8, 0},
                                                            {160, 245, "idle", true, 3, 10, 0},
                                                            {300, 163, "idle", false, 0, 3, 3},
                                                            {245, 173, "idle", false, 0, 3, 3}}};

    // A clip the bundle lacks is left out; the rest works without it.
    BearsWorking();

    // Hides `Sprite::setVisible`: the map shows and hides the barricade
    // through this, which also pauses and restarts its clips.
    void setVisible(bool visible);

    // None when the bundle lacks it.
    const platform::GAFClipPtr& barricade() const { return _barricade; }
    // Counted from 0; none when the bundle lacks it.
    const platform::GAFClipPtr& bear(std::size_t index) const { return _bears[index]; }
    // Plays since the bear's last rest (bears that count them).
    int plays(std::size_t index) const { return _plays[index]; }
    bool paused() const { return _paused; }

    void dispose() override;

private:
    void launchAnimationFor(std::size_t index);
    void onBearComplete(std::size_t index);
    void relaunchLater(std::size_t index, double seconds);
    void cancelRelaunches();

    platform::GAFClipPtr _barricade;
    std::array<platform::GAFClipPtr, BEARS> _bears;
    std::array<int, BEARS> _plays{};
    std::array<std::shared_ptr<platform::Tween>, BEARS> _relaunch;
    bool _paused = false;
};

using BearsWorkingPtr = std::shared_ptr<BearsWorking>;

}  // namespace dromly

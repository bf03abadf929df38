#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Sprite.h"

namespace dromly {

// The barricade that closes the map one row above the open row. It takes no
// touches. Hidden, its clips rest where they are; shown (also when it was
// shown already), they play again from their first frame.
class BearsWorking : public platform::Sprite {
public:
    static inline const std::string BARRICADE_CLIP = "dy_map_barricade";

    // A bundle without the barricade's clip leaves an empty view.
    BearsWorking();

    // Hides `Sprite::setVisible`: the map shows and hides the barricade
    // through this, which also pauses and restarts its clips.
    void setVisible(bool visible);

    // None when the bundle lacks it.
    const platform::GAFClipPtr& barricade() const { return _barricade; }

    void dispose() override;

private:
    platform::GAFClipPtr _barricade;
};

using BearsWorkingPtr = std::shared_ptr<BearsWorking>;

}  // namespace dromly

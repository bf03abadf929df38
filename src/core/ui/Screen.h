#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/tween/Easing.h"
#include "platform/value/Value.h"

namespace dromly {

// A full-screen view. The screens manager calls these operations in a fixed
// order on every switch; a concrete screen replaces the ones it needs (a
// replacement of `show` calls the base first).
class Screen : public platform::Sprite {
public:
    using AssetList = std::vector<std::string>;

    static inline double SCREEN_FADE_TIME = 0.3;
    static inline platform::Ease SCREEN_FADE_EASING = platform::Easing::linear;

    // Once its required assets are present and it is on the display list.
    virtual void show(const platform::Value& initObj = nullptr);
    // When a switch leaves the screen, after it went off the display list.
    // Under the "loadAndUnload" policy the screen is taken down to nothing
    // there and built anew at its next show; the other policies keep it.
    virtual void hide();
    // Asset paths that must be loaded before the screen is shown.
    virtual AssetList getRequiredAssets(const platform::Value& initObj = nullptr);
    // Read only under the "loadAndUnload" policy, after `hide`.
    virtual AssetList getAssetsToUnload();
    // After `hide` on every switch away.
    virtual void forceAssetsToUnload() {}

    const platform::Value& initObj() const { return _initObj; }
    bool created() const { return _created; }

protected:
    // Releases what the screen built (its children, their tweens, its own
    // listeners) and marks it unbuilt. The screen stays registered and
    // usable, so the next show builds it again.
    virtual void unbuild();

    platform::Value _initObj;
    // Set by a concrete screen once it has built its children.
    bool _created = false;
};

}  // namespace dromly

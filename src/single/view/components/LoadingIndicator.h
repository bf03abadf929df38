#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TiledImage.h"

namespace platform {
class Event;
}

namespace dromly {

// The cover that hides the display while a screen changes: a white quad over
// the whole stage, the packaged snowy tile over it and, once the common
// bundle is loaded, a spinning snowflake in the middle. One per run, on the
// top layer above the panels; showing it twice or hiding it twice changes
// nothing.
class LoadingIndicator : public platform::Sprite {
public:
    static inline const std::string SPINNER = "dy_loading";
    static inline const std::string SPINNER_BUNDLE = "game_common1";

    LoadingIndicator() = default;
    ~LoadingIndicator() override;

    void show();
    void hide();
    // The spinner exists.
    bool created() const { return _spinner != nullptr; }
    bool shown() const { return _shown; }
    const platform::GAFClipPtr& spinner() const { return _spinner; }
    const std::shared_ptr<platform::TiledImage>& background() const { return _background; }

    void dispose() override;

private:
    void build();
    void makeSpinner();
    void layout();
    void onResize(platform::Event& event);

    bool _built = false;
    bool _shown = false;
    std::shared_ptr<platform::Quad> _quad;
    std::shared_ptr<platform::TiledImage> _background;
    platform::GAFClipPtr _spinner;
};

}  // namespace dromly

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Animation.h"
#include "platform/tween/Easing.h"
#include "platform/value/Value.h"

namespace dromly {

class Button;
class TextureSource;

// A pop-up window. It builds its own content and announces it; opening,
// placing, animating and removing it is the pop-up manager's work, asked for
// through the panel's own events ("onPanelCreate", "onContentReady",
// "onPanelClose"), which bubble up to the display root.
class Panel : public platform::Sprite {
public:
    using CloseCallback = std::function<void()>;
    // What the opener hands with the input, called back with the input as
    // the panel leaves it (a panel may write its outcome there).
    using InitCallback = std::function<void(const platform::Value& initObj)>;

    // The textures of the shared frame; set at start-up.
    static inline TextureSource* ASSETS_MANAGER = nullptr;
    static inline double PANEL_FADE_TIME = 0.3;
    static inline double PANEL_SLIDE_TIME = 0.6;
    static inline platform::Ease PANEL_FADE_EASING = platform::Easing::linear;
    static inline platform::Ease PANEL_SLIDE_IN_EASING = platform::Easing::backOutWith(1);
    static inline platform::Value PANEL_SLIDE_IN_EASING_PARAMS = platform::Value::array({1});
    static inline platform::Ease PANEL_SLIDE_OUT_EASING = platform::Easing::linear;
    static inline platform::Value PANEL_SLIDE_OUT_EASING_PARAMS = platform::Value::array();

    Panel();

    // Sends "onPanelCreate", then builds the content.
    void init();
    // Stores the callback (none clears it) and asks to be closed. The callback
    // runs when the panel is disposed, at the end of its close tween.
    virtual void close(CloseCallback onClose = nullptr);
    // Releases the content, then runs the stored close callback once.
    void dispose() override;
    // Hooks for the pop-up manager: after a new placement on a resize, and
    // while opening, once the default sounds were given.
    virtual void onResize() {}
    virtual void replaceSounds() {}
    // After every placement on the stage, before an open transition starts
    // from it: the panel may still move or shrink to clear what it docks.
    virtual void onPlaced() {}

    // Set by the pop-up manager.
    platform::Value initObj;
    // The function the opener handed with the input (a plain object carries
    // none): what the panel calls back, as its own rules say.
    InitCallback initCallback;
    bool lockBackground = false;
    bool centerOnScreen = false;
    bool fitToScreen = false;
    std::optional<platform::Point> offsets = platform::Point{0, 0};
    std::optional<std::vector<std::string>> sounds;
    platform::Value transition;
    std::shared_ptr<platform::Animation> openTransition;
    std::shared_ptr<platform::Animation> closeTransition;
    double transitionDuration = -1;
    bool ready = false;
    platform::Value commonElements;

    platform::DisplayObject* support() const { return _support.get(); }
    platform::DisplayObject* header() const { return _header.get(); }
    platform::Image* closeSupport() const { return _closeSupport.get(); }
    Button* closeButton() const { return _closeButton.get(); }
    platform::TextField* txtTitle() const { return _txtTitle.get(); }
    const std::optional<std::map<std::string, std::shared_ptr<platform::Image>>>& decorations() const {
        return _decorations;
    }

protected:
    // Builds the content and ends with announceContentReady; the base builds
    // nothing.
    virtual void createChildren() {}
    // Builds the frame most panels share from the layout under layoutKey.
    void createCommonChildren(const std::string& layoutKey, const std::string& title = {},
                              const platform::Value& elements = nullptr, CloseCallback onClose = nullptr);
    // The pop-up manager opens the panel inside this call.
    void announceContentReady();

    std::shared_ptr<platform::DisplayObject> _support;
    std::shared_ptr<platform::DisplayObject> _header;
    std::shared_ptr<platform::Image> _closeSupport;
    std::shared_ptr<Button> _closeButton;
    std::optional<std::map<std::string, std::shared_ptr<platform::Image>>> _decorations;
    std::shared_ptr<platform::TextField> _txtTitle;

private:
    void sendPanelEvent(const std::string& type);
    std::string element(const std::string& name) const;
    std::string keyOf(const std::string& layoutKey, const std::string& name) const;
    void createDecorations(const std::string& layoutKey);
    void createCloseButton(const std::string& key, CloseCallback onClose);
    std::shared_ptr<platform::DisplayObject> makeFramePart(const std::string& key,
                                                           const std::string& texture);
    platform::TexturePtr texture(const std::string& name) const;

    CloseCallback _onClose;
};

}  // namespace dromly

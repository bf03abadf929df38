#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/display/NativeOverlay.h"
#include "platform/value/Value.h"

namespace platform {

// The runtime's own stage under the display framework: the window's pixel
// size, the screen's size, the display state, the frame rate and the
// runtime's display list drawn above the framework's content. Notices that
// belong to the runtime rather than to the game's bus travel on it ("resize"
// when the size changes, and whatever the application sends itself).
class NativeStage : public EventDispatcher {
public:
    static inline const std::string NO_SCALE = "noScale";
    static inline const std::string TOP_LEFT = "TL";
    // Sent when the display state changes, whoever asked for it.
    static inline const std::string FULL_SCREEN = "fullScreen";
    // A press of the mouse as the runtime hears it, before the framework's
    // touches: data {"x", "y"} in the native stage's pixels. A browser grants
    // full screen only while such a press is being handled.
    static inline const std::string MOUSE_DOWN = "nativeMouseDown";

    using FullScreenRequest = std::function<void(bool fullScreen)>;

    NativeStage(int width, int height);

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    // A new size sends "resize"; the same size sends nothing.
    void setStageSize(int width, int height);

    // The whole screen the window would cover in full screen.
    int fullScreenWidth() const { return _fullScreenWidth; }
    int fullScreenHeight() const { return _fullScreenHeight; }
    void setFullScreenSize(int width, int height);

    bool fullScreen() const { return _fullScreen; }
    // Asks the window for the display state; the size that follows arrives
    // through setStageSize.
    void setFullScreen(bool on);
    void setFullScreenRequest(FullScreenRequest request) { _fullScreenRequest = std::move(request); }
    // The display state changed from outside (the user left full screen by
    // the runtime's own means, or a request was refused): the state follows
    // and "fullScreen" is sent, without asking the window again.
    void fullScreenChanged(bool on);

    // Sends "nativeMouseDown" with the point.
    void mouseDown(float x, float y);

    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb; }
    int frameRate() const { return _frameRate; }
    void setFrameRate(int fps) { _frameRate = fps; }
    const std::string& scaleMode() const { return _scaleMode; }
    void setScaleMode(std::string mode) { _scaleMode = std::move(mode); }
    const std::string& align() const { return _align; }
    void setAlign(std::string align) { _align = std::move(align); }

    // The parameters the runtime was launched with (a hosting page's); null
    // when there were none.
    const Value& parameters() const { return _parameters; }
    void setParameters(Value parameters) { _parameters = std::move(parameters); }

    // The runtime's display list, bottom first. Adding an overlay that is
    // there already moves it to the top.
    void addChild(const NativeOverlayPtr& overlay);
    void removeChild(const NativeOverlayPtr& overlay);
    bool contains(const NativeOverlayPtr& overlay) const;
    int getChildIndex(const NativeOverlayPtr& overlay) const;
    const std::vector<NativeOverlayPtr>& children() const { return _children; }

private:
    int _width;
    int _height;
    int _fullScreenWidth;
    int _fullScreenHeight;
    bool _fullScreen = false;
    FullScreenRequest _fullScreenRequest;
    unsigned _color = 0xFFFFFF;
    int _frameRate = 24;
    std::string _scaleMode = "showAll";
    std::string _align;
    Value _parameters;
    std::vector<NativeOverlayPtr> _children;
};

}  // namespace platform

#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TouchProcessor.h"

namespace platform {

// The root of everything drawn. Its size is the logical size the game lays
// itself out in; the viewport is the pixel rectangle of the window it is
// shown in, so one logical unit may cover several pixels.
class Stage : public DisplayObjectContainer {
public:
    Stage(float width, float height);

    float stageWidth() const { return _stageWidth; }
    float stageHeight() const { return _stageHeight; }
    void setStageSize(float width, float height);
    const Rectangle& viewPort() const { return _viewPort; }
    void setViewPort(const Rectangle& pixels) { _viewPort = pixels; }
    // Pixels per logical unit across the width.
    float contentScaleFactor() const;
    // A window pixel position in stage coordinates.
    Point windowToStage(const Point& window) const;
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb; }

    // The one way time reaches the display tree: processes queued input,
    // sends enter-frame to every object on the stage that listens for it,
    // then advances the juggler.
    void advanceTime(double seconds);
    Juggler& juggler() { return _juggler; }
    TouchProcessor& touchProcessor() { return _touchProcessor; }

    // Anything in the stage's area is at least a hit on the stage itself.
    DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

    // The stage's position and scale are fixed.
    void setWidth(float) override {}
    void setHeight(float) override {}

private:
    float _stageWidth;
    float _stageHeight;
    Rectangle _viewPort;
    unsigned _color = 0;
    Juggler _juggler;
    TouchProcessor _touchProcessor;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform

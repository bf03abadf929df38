#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/signal/Signal.h"
#include "platform/signal/SignalConnection.h"

namespace platform {

class Clock;
class Event;

// The display framework of one application: its stage, the display root it
// creates at the first GPU context, and the frame loop that advances and
// draws the stage on every frame of the clock while it is started.
//
// The GPU context is announced from outside (the window once it has one,
// a headless run at once) with `contextCreated`; the stage then hears
// "context3DCreate", and so it does after every later context, which means
// the previous one was lost.
class DisplayFramework {
public:
    using RootFactory = std::function<std::shared_ptr<DisplayObject>()>;
    // Draws the stage (through a renderer); none draws nothing.
    using Drawer = std::function<void(Stage& stage)>;
    // Whatever escapes a frame.
    using ErrorHandler = std::function<void(std::exception_ptr error)>;

    // The logical stage starts at the viewport's size.
    DisplayFramework(Clock& clock, RootFactory rootFactory, const Rectangle& viewPort);
    ~DisplayFramework();
    DisplayFramework(const DisplayFramework&) = delete;
    DisplayFramework& operator=(const DisplayFramework&) = delete;

    Stage& stage() { return *_stage; }
    const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
    // None before the first GPU context.
    DisplayObject* root() const { return _root.get(); }

    const Rectangle& viewPort() const { return _viewPort; }
    void setViewPort(const Rectangle& viewPort);

    void setDrawer(Drawer drawer) { _drawer = std::move(drawer); }
    void setErrorHandler(ErrorHandler handler) { _errorHandler = std::move(handler); }

    // Frames advance and draw the stage only while started.
    void start() { _started = true; }
    void stop() { _started = false; }
    bool isStarted() const { return _started; }

    bool handleLostContext() const { return _handleLostContext; }
    void setHandleLostContext(bool on) { _handleLostContext = on; }
    bool multitouchEnabled() const { return _multitouch; }
    void setMultitouchEnabled(bool on) { _multitouch = on; }

    void contextCreated();
    // Drops the GPU context on purpose, to try the lost-context restore. A
    // window makes a new context through its handler; without one (nothing
    // is on a GPU) the stage hears of a new context and the textures are
    // back at once.
    void loseContext();
    void setContextLossHandler(std::function<void()> handler) { _contextLossHandler = std::move(handler); }
    int contextsCreated() const { return _contexts; }

    // The renderer has uploaded every texture again after a lost context.
    void texturesRestored() { _onTexturesRestored.dispatch(); }
    Signal<>& onTexturesRestored() { return _onTexturesRestored; }

    // Stops and disposes the stage and with it the root.
    void dispose();
    bool disposed() const { return _disposed; }

    // One frame: the stage advances by the seconds given and is drawn.
    void advanceFrame(double seconds);

private:
    void onContext(Event& event);

    std::shared_ptr<Stage> _stage;
    RootFactory _rootFactory;
    std::shared_ptr<DisplayObject> _root;
    Rectangle _viewPort;
    Drawer _drawer;
    std::function<void()> _contextLossHandler;
    ErrorHandler _errorHandler;
    SignalConnection _frames;
    Signal<> _onTexturesRestored;
    bool _started = false;
    bool _handleLostContext = false;
    bool _multitouch = false;
    bool _disposed = false;
    int _contexts = 0;
};

}  // namespace platform

/*
 * Ties a stage to the clock and to the coming and going of GPU contexts. Each announced context is
 * dispatched on the stage, where onContext() creates the root the first time. Clock ticks reach
 * advanceFrame(), which does nothing until start() and nothing again after dispose().
 */
#include "platform/display/DisplayFramework.h"

#include "platform/clock/Clock.h"
#include "platform/display/Event.h"
#include "platform/display/EventListener.h"

namespace platform {

DisplayFramework::DisplayFramework(Clock& clock, RootFactory rootFactory, const Rectangle& viewPort)
    : _stage(std::make_shared<Stage>(viewPort.width, viewPort.height)),
      _rootFactory(std::move(rootFactory)),
      _viewPort(viewPort) {
    _stage->setViewPort(viewPort);
    // First in line: the root exists before anyone else hears of the context.
    _stage->addEventListener(Event::CONTEXT3D_CREATE, this, &DisplayFramework::onContext);
    _frames = clock.onFrame().add([this](double seconds) { advanceFrame(seconds); });
}

DisplayFramework::~DisplayFramework() {
    // The frame callback captures this, so it is disconnected before anything is torn down.
    _frames.disconnect();
    dispose();
}

void DisplayFramework::setViewPort(const Rectangle& viewPort) {
    _viewPort = viewPort;
    _stage->setViewPort(viewPort);
}

void DisplayFramework::contextCreated() {
    if (_disposed)
        return;
    _stage->dispatchEventWith(Event::CONTEXT3D_CREATE);
}

void DisplayFramework::loseContext() {
    if (_disposed)
        return;
    // With a handler set, announcing the new context and the restored textures is left to others.
    if (_contextLossHandler)
        return _contextLossHandler();
    contextCreated();
    texturesRestored();
}

void DisplayFramework::onContext(Event&) {
    ++_contexts;
    // Later contexts keep the existing root. If the factory returned null, it is asked again at
    // the next context.
    if (_root || !_rootFactory)
        return;
    _root = _rootFactory();
    if (_root)
        _stage->addChild(_root);
}

void DisplayFramework::dispose() {
    if (_disposed)
        return;
    // Set before the stage is disposed, so a call back into dispose() from there returns at once.
    _disposed = true;
    _started = false;
    _stage->dispose();
    _root.reset();
}

void DisplayFramework::advanceFrame(double seconds) {
    if (!_started || _disposed)
        return;
    try {
        _stage->advanceTime(seconds);
        // Checked again because something run by advanceTime() may have disposed the framework.
        if (_drawer && !_disposed)
            _drawer(*_stage);
    } catch (...) {
        if (_errorHandler)
            _errorHandler(std::current_exception());
    }
}

}  // namespace platform

#pragma once

union SDL_Event;

namespace platform {

// What the application shell hears from its window besides input: the
// lifecycle of the window and every raw event (for the device's own
// translation). All calls come from GameWindow::processEvents.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void windowResized(int width, int height) { (void)width, (void)height; }
    virtual void windowFocusChanged(bool focused) { (void)focused; }
    virtual void windowMinimizedChanged(bool minimized) { (void)minimized; }
    // The user asked to close the window; the shell decides what happens.
    virtual void windowCloseRequested() {}
    virtual void windowEvent(const SDL_Event& event) { (void)event; }
};

}  // namespace platform

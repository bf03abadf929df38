#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/display/ConcreteTexture.h"
#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GlesRenderer.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;
struct SDL_Window;

namespace platform {

class NativeStage;
class Stage;
class WindowListener;

// The game's window with its GLES2 context and renderer; with the offscreen
// video driver the same window is a headless EGL surface. Input reaches the
// stage's touch processor in stage coordinates: the mouse as touch 0
// (hover, began, moved, ended; the wheel), fingers as touches of their own;
// holding shift while dragging adds a second touch mirrored about the
// window's centre, to pinch with a mouse. Keys go to the stage as key
// presses, and the text they type as text input.
class GameWindow {
public:
    struct Options {
        std::string title = "Dromly";
        int width = 768;
        int height = 1024;
        bool resizable = true;
        bool hidden = false;
        // Use the offscreen driver (no display needed).
        bool headless = false;
    };

    static inline const int MIRROR_TOUCH_ID = 1;

    // None, with the reason in error, when no window or context can be had.
    static std::unique_ptr<GameWindow> open(const Options& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    GlesRenderer& renderer() { return *_renderer; }
    // The stage input, resizes and the context notice go to (none: nowhere).
    void setStage(std::shared_ptr<Stage> stage);
    // The runtime's overlays drawn above the stage (none: only the stage).
    void setNativeStage(const NativeStage* natives) { _natives = natives; }
    void setListener(WindowListener* listener) { _listener = listener; }

    // Handles every pending event; false once the window was asked to close.
    bool processEvents();
    void handleEvent(const SDL_Event& event);
    // Draws the stage and, unless told otherwise, shows the frame.
    void drawFrame(bool present = true);
    void present();
    // The frame drawn last, top row first, straight alpha (as a PNG takes it).
    ConcreteTexture::Pixels capture() const;
    bool saveScreenshot(const std::string& path, std::string& error) const;
    // Draws one frame of the stage through a headless context at the size of
    // its viewport and writes it as PNG. One context serves every picture of
    // the process, so textures are uploaded once however many are taken.
    static bool screenshot(const std::shared_ptr<Stage>& stage, const std::string& path, std::string& error,
                           const NativeStage* natives = nullptr);
    // The same frame drawn through that context and no picture written: what
    // a frame costs the GPU, counted in draw calls.
    static bool drawHeadless(const std::shared_ptr<Stage>& stage, std::string& error,
                             const NativeStage* natives = nullptr);
    // The GL draw calls of the last frame drawn by either of the two above.
    static int screenshotDrawCalls();

    // Throws the context away and makes a new one, as a device does when it
    // loses the GPU; textures come back from their sources and the stage
    // hears the context-created notice.
    bool recreateContext(std::string& error);

    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }
    bool closeRequested() const { return _closeRequested; }
    // Several windows may be open (a screenshot beside the game): each
    // makes its own context current before it draws.
    void makeCurrent() const;

private:
    GameWindow() = default;
    bool makeContext(std::string& error);
    void updateDrawableSize();
    static bool shiftHeld();
    void requestClose();
    void mouseButton(const SDL_MouseButtonEvent& button, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& motion);
    void mouseWheel(const SDL_MouseWheelEvent& wheel);
    void fingerEvent(std::uint32_t type, const SDL_TouchFingerEvent& touch);
    void modifiersChanged();
    void keyDown(const SDL_KeyboardEvent& key);
    static std::uint32_t characterOf(std::int32_t sym, bool shift);
    static std::uint32_t keyCodeOf(std::int32_t sym);
    // Typed text goes to the stage as it is; the keys that typed it also
    // arrived as key presses.
    void textInput(const char* text);
    void windowEvent(const SDL_WindowEvent& window);
    void sizeChanged();
    void focusChanged(bool focused);
    // Forgets the held button, the mirrored touch and every finger.
    void releaseInput();
    void mouse(TouchPhase phase, float windowX, float windowY, bool shift);
    void finger(long long fingerId, TouchPhase phase, float nx, float ny);
    Point toStage(float windowX, float windowY) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<GlesRenderer> _renderer;
    std::shared_ptr<Stage> _stage;
    const NativeStage* _natives = nullptr;
    WindowListener* _listener = nullptr;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    bool _buttonDown = false;
    bool _mirrorDown = false;
    bool _closeRequested = false;
    std::map<long long, int> _fingers;
};

}  // namespace platform

/*
 * Owns an SDL window with its GLES2 context and renderer, feeds SDL input to the stage and draws
 * the stage. `processEvents` drains SDL's queue through `handleEvent`, which shows each event to
 * the listener and then converts it into touches, key events or size changes; `drawFrame` paints
 * what the stage has become. Positions pass through `toStage`, since SDL reports window units
 * while the viewport is in drawable pixels. The screenshot functions at the end lend a stage to
 * one shared headless window and restore its viewport afterwards.
 */
#include "platform/render/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/display/KeyboardEvent.h"
#include "platform/display/Painter.h"
#include "platform/display/ResizeEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TextInputEvent.h"
#include "platform/render/TextureLoader.h"
#include "platform/render/WindowListener.h"

namespace platform {

namespace {

bool initVideo(bool headless, std::string& error) {
    if (headless) {
        const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        // SDL picks its video driver when the subsystem starts, so one running with another driver
        // has to be stopped before the hint can count.
        if (current && std::string(current) != "offscreen")
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

// Returns null with the reason in `error` when a step fails. Once the SDL window exists, an early
// return leaves the cleanup to the destructor, which copes with a missing context or renderer.
std::unique_ptr<GameWindow> GameWindow::open(const Options& options, std::string& error) {
    if (!initVideo(options.headless, error))
        return nullptr;
    std::unique_ptr<GameWindow> window(new GameWindow());
    // SDL reads these attributes when it creates the window and the context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden || options.headless)
        flags |= SDL_WINDOW_HIDDEN;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        error = std::string("no window: ") + SDL_GetError();
        // The destructor gives the video subsystem back only if there is a window, so this path
        // has to do it by itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!window->makeContext(error))
        return nullptr;
    window->_renderer = std::make_unique<GlesRenderer>();
    if (!window->_renderer->valid()) {
        error = "the GL context cannot run the renderer's shaders";
        return nullptr;
    }
    window->updateDrawableSize();
    return window;
}

// Tears down in reverse order of creation: the renderer goes while its context is current, so that
// its GL objects can still be deleted, then the context, then the window it belongs to.
GameWindow::~GameWindow() {
    makeCurrent();
    _renderer.reset();
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool GameWindow::makeContext(std::string& error) {
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("no GLES2 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // Asks for buffer swaps in step with the display's refresh. The result is not checked, so a
    // driver that refuses still gives a usable context.
    SDL_GL_SetSwapInterval(1);
    return true;
}

// Replaces the GL context while window, renderer and stage stay. The renderer hears of the loss
// before the old context goes and of the return once the new one is current; the stage is told
// last, when its listeners can use the renderer again.
bool GameWindow::recreateContext(std::string& error) {
    makeCurrent();
    _renderer->contextLost();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    // Cleared at once, so that the destructor does not delete the old context a second time if
    // `makeContext` fails.
    _context = nullptr;
    if (!makeContext(error))
        return false;
    _renderer->contextRestored();
    if (_stage)
        _stage->dispatchEventWith(Event::CONTEXT3D_CREATE);
    return _renderer->valid();
}

// Passes the size in pixels on to the renderer and the stage. On a high-density display a window
// 800 units wide may have 1600 pixels. Needs the renderer, which `open` creates before calling
// this.
void GameWindow::updateDrawableSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _renderer->setBackBufferSize(_drawableWidth, _drawableHeight);
    if (_stage)
        _stage->setViewPort(
            Rectangle(0, 0, static_cast<float>(_drawableWidth), static_cast<float>(_drawableHeight)));
}

// Null takes the stage away; a new stage gets its viewport from the window at once.
void GameWindow::setStage(std::shared_ptr<Stage> stage) {
    _stage = std::move(stage);
    updateDrawableSize();
}

bool GameWindow::processEvents() {
    SDL_Event event;
    // A close request does not end the loop: the events queued behind it are still handled before
    // the caller learns of it.
    while (SDL_PollEvent(&event))
        handleEvent(event);
    return !_closeRequested;
}

// Scales window units to drawable pixels, then lets the stage convert them. With 800 units over
// 1600 pixels the factor is 2, so x = 100 becomes 200. Callers check `_stage` first.
Point GameWindow::toStage(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    // A window without extent falls back to a factor of 1 instead of dividing by zero.
    float kx = ww > 0 ? static_cast<float>(_drawableWidth) / ww : 1;
    float ky = wh > 0 ? static_cast<float>(_drawableHeight) / wh : 1;
    return _stage->windowToStage({windowX * kx, windowY * ky});
}

void GameWindow::mouse(TouchPhase phase, float windowX, float windowY, bool shift) {
    if (!_stage)
        return;
    Point p = toStage(windowX, windowY);
    TouchProcessor& touches = _stage->touchProcessor();
    touches.enqueue(TouchProcessor::MOUSE_ID, phase, p.x, p.y);
    // The mirrored touch follows the pointer about the centre while shift is held.
    bool mirror = shift && (phase == TouchPhase::Began || (phase == TouchPhase::Moved && _mirrorDown));
    // Shift pressed in the middle of a drag starts no second touch, since the mirror begins only
    // with the button. The end of the drag comes through here even if shift is already up, so the
    // mirrored touch is not left down.
    if (mirror || (_mirrorDown && phase == TouchPhase::Ended)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        // In a window of 800 by 600, a pointer at (100, 50) is mirrored at (700, 550).
        Point m = toStage(static_cast<float>(ww) - windowX, static_cast<float>(wh) - windowY);
        touches.enqueue(MIRROR_TOUCH_ID, phase, m.x, m.y);
        _mirrorDown = phase != TouchPhase::Ended;
    } else if (_mirrorDown && !shift) {
        // Shift was let go during the drag: the mirrored touch ends while the pointer's own goes
        // on. Pressing shift again does not bring it back before the next press.
        touches.enqueue(MIRROR_TOUCH_ID, TouchPhase::Ended, p.x, p.y);
        _mirrorDown = false;
    }
}

// Tracks one finger from touch-down to lift under a small id of its own, as SDL's finger ids can
// be any 64-bit number. `nx` and `ny` run from 0 to 1 across the window.
void GameWindow::finger(long long fingerId, TouchPhase phase, float nx, float ny) {
    if (!_stage)
        return;
    auto it = _fingers.find(fingerId);
    if (it == _fingers.end()) {
        if (phase != TouchPhase::Began)
            return;  // began before we listened
        // One above the highest id in use, starting behind the mirrored touch. If the first of two
        // fingers lifts, the next one down gets the third id, not the freed one; once all are up,
        // counting starts over.
        int id = MIRROR_TOUCH_ID + 1;
        for (const auto& [f, used] : _fingers)
            id = std::max(id, used + 1);
        it = _fingers.emplace(fingerId, id).first;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    Point p = toStage(nx * static_cast<float>(ww), ny * static_cast<float>(wh));
    _stage->touchProcessor().enqueue(it->second, phase, p.x, p.y);
    // Erased after the enqueue, which still reads the id through `it`.
    if (phase == TouchPhase::Ended)
        _fingers.erase(it);
}

void GameWindow::handleEvent(const SDL_Event& event) {
    // The listener gets the raw event before the window acts on it, including types the switch
    // ignores.
    if (_listener)
        _listener->windowEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            requestClose();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL:
            mouseWheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            fingerEvent(event.type, event.tfinger);
            break;
        case SDL_KEYDOWN:
            // The touch processor learns the new modifiers before the key event goes out, so a key
            // handler finds both in agreement.
            modifiersChanged();
            keyDown(event.key);
            break;
        case SDL_KEYUP:
            modifiersChanged();
            break;
        case SDL_TEXTINPUT:
            textInput(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        default:
            break;
    }
}

bool GameWindow::shiftHeld() {
    return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

// Reached from both the quit and the window close event. SDL sends both when the last window is
// closed, so the listener has to bear a second call.
void GameWindow::requestClose() {
    _closeRequested = true;
    if (_listener)
        _listener->windowCloseRequested();
}

void GameWindow::mouseButton(const SDL_MouseButtonEvent& button, bool down) {
    if (button.button != SDL_BUTTON_LEFT)
        return;
    float x = static_cast<float>(button.x), y = static_cast<float>(button.y);
    if (down && button.which != SDL_TOUCH_MOUSEID) {
        _buttonDown = true;
        // `_buttonDown` remembers that this press was passed on. A release without it, such as one
        // after `releaseInput` has cancelled the press, is ignored.
        mouse(TouchPhase::Began, x, y, shiftHeld());
    } else if (!down && _buttonDown) {
        _buttonDown = false;
        mouse(TouchPhase::Ended, x, y, shiftHeld());
    }
}

void GameWindow::mouseMotion(const SDL_MouseMotionEvent& motion) {
    // Touches arrive as fingers of their own; SDL's mouse copy of them is left out.
    if (motion.which == SDL_TOUCH_MOUSEID)
        return;
    mouse(_buttonDown ? TouchPhase::Moved : TouchPhase::Hover, static_cast<float>(motion.x),
          static_cast<float>(motion.y), shiftHeld());
}

void GameWindow::mouseWheel(const SDL_MouseWheelEvent& wheel) {
    if (!_stage)
        return;
    int x = 0, y = 0;
    // The pointer's position is asked from SDL, and the wheel acts on whatever lies under it.
    SDL_GetMouseState(&x, &y);
    Point p = toStage(static_cast<float>(x), static_cast<float>(y));
    // A flipped wheel reports the opposite sign; turning it back gives both settings the same
    // meaning: -1.5 flipped becomes 1.5.
    float delta = wheel.preciseY * (wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
    _stage->touchProcessor().enqueueWheel(p.x, p.y, delta);
}

void GameWindow::fingerEvent(std::uint32_t type, const SDL_TouchFingerEvent& touch) {
    TouchPhase phase = type == SDL_FINGERDOWN ? TouchPhase::Began
                       : type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
    finger(static_cast<long long>(touch.fingerId), phase, touch.x, touch.y);
}

// Reads SDL's current modifier state instead of the key that changed, so it serves key down and
// key up alike.
void GameWindow::modifiersChanged() {
    if (_stage)
        _stage->touchProcessor().setModifiers(shiftHeld(), (SDL_GetModState() & KMOD_CTRL) != 0);
}

// The character a key event carries: with shift, 'a' (97) becomes 'A' (65).
std::uint32_t GameWindow::characterOf(std::int32_t sym, bool shift) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<uint32_t>(shift ? sym - SDLK_a + 'A' : sym);
    // Other printable keys as they are on the key; the rest have none.
    if (sym >= SDLK_SPACE && sym < SDLK_DELETE)
        return static_cast<uint32_t>(sym);
    return 0;
}

// Letters give their capital's code whatever shift says, so 'a' and 'A' are both 65. Keys outside
// the handled set give 0.
std::uint32_t GameWindow::keyCodeOf(std::int32_t sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<uint32_t>(sym - SDLK_a + 'A');
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<uint32_t>(sym);
    switch (sym) {
        case SDLK_BACKSPACE:
            return KeyboardEvent::BACKSPACE;
        case SDLK_DELETE:
            return KeyboardEvent::DELETE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyboardEvent::ENTER;
        case SDLK_ESCAPE:
            return KeyboardEvent::ESCAPE;
        default:
            return 0;
    }
}

void GameWindow::keyDown(const SDL_KeyboardEvent& key) {
    if (!_stage)
        return;
    // Taken from the event, so the modifiers are those of the moment the key went down, even if
    // the queue is read later. Repeats of a held key are dispatched like first presses.
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, characterOf(key.keysym.sym, shift), ctrl, shift,
                        keyCodeOf(key.keysym.sym));
    _stage->dispatchEvent(event);
}

void GameWindow::textInput(const char* text) {
    if (!_stage || !text || !*text)
        return;
    TextInputEvent event(text);
    _stage->dispatchEvent(event);
}

void GameWindow::windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        // SDL sends this for sizes set by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sizeChanged();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // While the button is held the drag goes on outside the window, so the stage is not
            // told that the mouse left.
            if (_stage && !_buttonDown)
                _stage->touchProcessor().enqueueMouseLeftStage();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusChanged(window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            if (_listener)
                _listener->windowMinimizedChanged(window.event == SDL_WINDOWEVENT_MINIMIZED);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            requestClose();
            break;
        default:
            break;
    }
}

// Renderer and viewport take the new size first, so resize handlers already see it. Stage and
// listener both get pixels, not window units.
void GameWindow::sizeChanged() {
    updateDrawableSize();
    if (_stage) {
        ResizeEvent resize(_drawableWidth, _drawableHeight);
        _stage->dispatchEvent(resize);
    }
    if (_listener)
        _listener->windowResized(_drawableWidth, _drawableHeight);
}

void GameWindow::focusChanged(bool focused) {
    // Input is released before the listener hears of the loss, so it finds no touch still held.
    if (!focused)
        releaseInput();
    if (_listener)
        _listener->windowFocusChanged(focused);
}

void GameWindow::releaseInput() {
    // The button and the fingers may come up in another window: nothing
    // held here may outlive the focus, with or without a stage to tell.
    _buttonDown = _mirrorDown = false;
    _fingers.clear();
    if (_stage)
        _stage->touchProcessor().cancelTouches();
}

// Several windows can exist on one thread, the shared screenshot window among them, and GL calls
// go to whichever context is current. Each window therefore selects its own before it draws or
// reads. Without a context this does nothing.
void GameWindow::makeCurrent() const {
    if (_window && _context)
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

// With `show` false the finished picture is not swapped to the screen, so it can be read back
// afterwards. Without a stage nothing is drawn or presented.
void GameWindow::drawFrame(bool show) {
    if (!_stage)
        return;
    makeCurrent();
    _renderer->render(Painter::drawFrame(*_stage, _natives));
    if (show)
        present();
}

void GameWindow::present() {
    SDL_GL_SwapWindow(_window);
}

ConcreteTexture::Pixels GameWindow::capture() const {
    makeCurrent();
    ConcreteTexture::Pixels p = _renderer->readPixels();
    // A screen has no transparency, whatever alpha the drawing left behind.
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

bool GameWindow::saveScreenshot(const std::string& path, std::string& error) const {
    return TextureLoader::savePng(capture(), path, error);
}

}  // namespace platform

namespace platform {

namespace {

// The headless window every screenshot of the process is drawn through, at
// the size of the last one: its textures stay uploaded from one picture to
// the next. Never destroyed, as the video system may be gone at exit.
struct ShotWindow {
    std::unique_ptr<GameWindow> window;
    int width = 0;
    int height = 0;
    // Count from the last drawing; 0 before the first.
    int drawCalls = 0;
};

ShotWindow& shotWindow() {
    static ShotWindow* shots = new ShotWindow();
    return *shots;
}

// Draws the stage through the shared headless window, then hands that window
// to `use` (a picture is read there) before the stage gets its viewport back.
bool drawThroughShotWindow(const std::shared_ptr<Stage>& stage, std::string& error,
                           const NativeStage* natives, const std::function<bool(GameWindow&)>& use) {
    ShotWindow& shots = shotWindow();
    // Rounded to whole pixels and at least 1, as SDL cannot create an empty window: a width of
    // 99.6 gives 100, 0 gives 1.
    const int width = std::max(1, static_cast<int>(std::lround(stage->viewPort().width)));
    const int height = std::max(1, static_cast<int>(std::lround(stage->viewPort().height)));
    if (!shots.window || shots.width != width || shots.height != height) {
        // The old window goes before the new one opens. If opening fails the pointer stays null,
        // so the next call tries again even at the same size.
        shots.window.reset();
        GameWindow::Options options;
        options.headless = true;
        options.width = width;
        options.height = height;
        shots.window = GameWindow::open(options, error);
        if (!shots.window)
            return false;
        shots.width = width;
        shots.height = height;
    }
    GameWindow& window = *shots.window;
    // Copied first, because `setStage` overwrites the viewport with the window's drawable size.
    Rectangle viewPort = stage->viewPort();
    window.setStage(stage);
    window.setNativeStage(natives);
    window.drawFrame(false);
    shots.drawCalls = window.renderer().drawCalls();
    bool ok = use(window);
    // The shared window outlives this call: it must not keep the stage alive or hold on to the
    // caller's `natives`. With the stage detached, nothing here touches its viewport after it is
    // restored.
    window.setStage(nullptr);
    window.setNativeStage(nullptr);
    stage->setViewPort(viewPort);
    return ok;
}

}  // namespace

// False with the reason in `error` if the window cannot be opened or the picture cannot be saved.
bool GameWindow::screenshot(const std::shared_ptr<Stage>& stage, const std::string& path, std::string& error,
                            const NativeStage* natives) {
    return drawThroughShotWindow(stage, error, natives,
                                 [&](GameWindow& window) { return window.saveScreenshot(path, error); });
}

// Draws without reading the picture back, for callers that need only the drawing itself or its
// count from `screenshotDrawCalls`.
bool GameWindow::drawHeadless(const std::shared_ptr<Stage>& stage, std::string& error,
                              const NativeStage* natives) {
    return drawThroughShotWindow(stage, error, natives, [](GameWindow&) { return true; });
}

int GameWindow::screenshotDrawCalls() {
    return shotWindow().drawCalls;
}

}  // namespace platform

/*
 * Feeds hand-made SDL events to a GameWindow and checks what reaches the stage, its objects and
 * the window listener, then counts draw calls for batching and filters. In the input tests an
 * event goes through handleEvent, the stage is advanced one step, and the phases or strings
 * recorded by listeners are compared in order. The batching tests draw on the window from
 * headless::window() and read the renderer's call count straight after each frame, so they take
 * their stage off when done.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "GoldenImage.h"
#include "HeadlessWindow.h"
#include "Scenes.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseWheelEvent.h"
#include "platform/display/ResizeEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextInputEvent.h"
#include "platform/display/TouchEvent.h"
#include "platform/render/WindowListener.h"

namespace {

using namespace platform;

// Writes each call down as a string in one list, so a single comparison checks what was reported,
// with which values and in which order.
struct Recorder : WindowListener {
    std::vector<std::string> heard;
    void windowResized(int w, int h) override {
        heard.push_back("resized " + std::to_string(w) + "x" + std::to_string(h));
    }
    void windowFocusChanged(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void windowMinimizedChanged(bool minimized) override {
        heard.push_back(minimized ? "minimized" : "restored");
    }
    void windowCloseRequested() override { heard.push_back("close"); }
};

// The event is zeroed first, so fields that are not set here hold 0 and not leftovers from the
// stack.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// What a and b mean depends on the kind of event: for a size change they are the new width and
// height.
SDL_Event windowEvent(Uint8 which, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: 0.42 of 256 is about 107.5,
// which is 53.8 on the halved stage.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Gives each test a new window with a 20x20 button at 50,50 on the stage. The window is declared
// last and so destroyed first, while the stage and the listener it was given still exist.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        stage = scenes::stage();
        // The stage is half the window: input lands at half the pixels.
        stage->setStageSize(128, 128);
        button = std::make_shared<Quad>(20, 20);
        button->setX(50);
        button->setY(50);
        // Only touches on the button are noted, one phase per touch, so an event elsewhere leaves
        // the list as it was.
        button->addEventListener(TouchEvent::TOUCH, EventListener([this](Event& e) {
                                     auto& touch = static_cast<TouchEvent&>(e);
                                     for (const Touch& t : touch.getTouches(*button))
                                         phases.push_back(t.phase());
                                 }));
        stage->addChild(button);
        _window = headless::open();
        ASSERT_TRUE(_window);
        window().setStage(stage);
        window().setListener(&listener);
    }
    // The modifier state belongs to SDL and not to the window, so a Shift left set would leak into
    // the next test, also when this one stopped early.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
    // Input leaves state in the window (a held button, a close request):
    // each test has one of its own.
    GameWindow& window() { return *_window; }
    // Steps the stage after each event, so two events do not fall into the same step and each gets
    // its own phases. The step goes to the test's stage even while the window has none.
    void send(const SDL_Event& e) {
        window().handleEvent(e);
        stage->advanceTime(1.0 / 60);
    }

    StagePtr stage;
    QuadPtr button;
    std::vector<TouchPhase> phases;
    Recorder listener;

private:
    std::unique_ptr<GameWindow> _window;
};

TEST_F(WindowInput, TheMouseHoversPressesDragsAndReleasesInStageCoordinates) {
    send(mouseMotion(110, 110));  // stage 55,55: over the button
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 112, 112));
    // Pixel 150 is 75 on the stage, outside the button's 50 to 70. The touch began on the button
    // and is still reported to it as Moved, then Ended.
    send(mouseMotion(150, 150));  // dragged off: still the button's touch
    send(mouseButton(SDL_MOUSEBUTTONUP, 150, 150));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Hover, TouchPhase::Began, TouchPhase::Moved,
                                               TouchPhase::Ended}));
    phases.clear();
    send(mouseMotion(10, 10));  // nowhere near: nothing for the button
    EXPECT_TRUE(phases.empty());
}

TEST_F(WindowInput, TwoFingersPinchAndTheStillOneIsStationary) {
    send(fingerEvent(SDL_FINGERDOWN, 7, 0.42f, 0.42f));
    // The second finger lands at about 58.9 on the stage, so it is on the button too.
    send(fingerEvent(SDL_FINGERDOWN, 9, 0.46f, 0.46f));
    // The phases of the two fingers going down are dropped, so the list below holds just those of
    // the one movement.
    phases.clear();
    send(fingerEvent(SDL_FINGERMOTION, 9, 0.47f, 0.47f));
    // Both touches are on the button: one moved, the other held still.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Moved}));
    // Asserted, not just expected, because the next line reads both entries.
    ASSERT_EQ(stage->touchProcessor().touches().size(), 2u);
    EXPECT_NE(stage->touchProcessor().touches()[0].id(), stage->touchProcessor().touches()[1].id());
    send(fingerEvent(SDL_FINGERUP, 7, 0.42f, 0.42f));
    send(fingerEvent(SDL_FINGERUP, 9, 0.47f, 0.47f));
    send(fingerEvent(SDL_FINGERMOTION, 9, 0.5f, 0.5f));  // a finger we no longer know is ignored
}

TEST_F(WindowInput, ShiftDragWithTheMouseMakesAMirroredSecondTouch) {
    // The mouse events built here carry no modifiers, so Shift is set in SDL's global state.
    SDL_SetModState(KMOD_LSHIFT);
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    ASSERT_EQ(stage->touchProcessor().touches().size(), 2u);
    // The real pointer comes first and its mirror second. The reference points into the
    // processor's list, so it is read before the next event can change that list.
    const Touch& mirror = stage->touchProcessor().touches()[1];
    EXPECT_EQ(mirror.id(), GameWindow::MIRROR_TOUCH_ID);
    EXPECT_FLOAT_EQ(mirror.globalX(), 78);  // (256 - 100) / 2
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    SDL_SetModState(KMOD_NONE);
}

TEST_F(WindowInput, TheWheelReachesTheStage) {
    float delta = 0;
    stage->addEventListener(MouseWheelEvent::MOUSE_WHEEL, EventListener([&](Event& e) {
                                delta = static_cast<MouseWheelEvent&>(e).delta();
                            }));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    // Both wheel fields get the same value, so the result is 2 whichever of them is read.
    e.wheel.preciseY = 2;
    send(e);
    EXPECT_EQ(delta, 2);
}

TEST_F(WindowInput, TypedTextAndTheKeysThatTypedItReachTheStage) {
    std::vector<std::string> heard;
    stage->addEventListener(TextInputEvent::TEXT_INPUT, EventListener([&](Event& e) {
                                heard.push_back("text " + static_cast<TextInputEvent&>(e).text());
                            }));
    stage->addEventListener(KeyboardEvent::KEY_DOWN, EventListener([&](Event& e) {
                                const auto& key = static_cast<KeyboardEvent&>(e);
                                heard.push_back("key " + std::to_string(key.keyCode()) + " char " +
                                                std::to_string(key.charCode()));
                            }));
    // The modifier travels inside the key event here, so the global modifier state stays
    // untouched.
    const auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    };
    const auto text = [](const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The text field is an array of fixed size; this copy stops at its end and closes the
        // string with a zero.
        SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        return e;
    };
    // SDL names the key by its lowercase letter, 97, but the stage hears key code 65. With Shift
    // the character code is 65 as well, a capital A.
    send(key(SDLK_a, KMOD_LSHIFT));
    send(text("A"));
    // Two bytes of UTF-8 for one character; they must arrive together in one text event.
    send(text("\xc3\xa9"));  // an accent composed by the keyboard layout
    send(key(SDLK_BACKSPACE));
    // SDL's own code for this key is 127, and the stage is expected to hear 46. Like Backspace, it
    // types nothing, so its character code is 0.
    send(key(SDLK_DELETE));
    send(key(SDLK_7));
    EXPECT_EQ(heard, (std::vector<std::string>{"key 65 char 65", "text A", "text \xc3\xa9", "key 8 char 0",
                                               "key 46 char 0", "key 55 char 55"}));
}

TEST_F(WindowInput, LifecycleAndResizeReachTheListenerAndTheStage) {
    int resized = 0;
    stage->addEventListener(Event::RESIZE,
                            EventListener([&](Event& e) { resized = static_cast<ResizeEvent&>(e).width(); }));
    // Puts a touch on the stage first, so that losing the focus has something to end.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 110, 110));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(stage->touchProcessor().touches().empty());  // no touch hangs on after focus went
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 256, 256));
    EXPECT_FALSE(window().closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Given to the window directly, as quitting needs no step of the stage. It both sets
    // closeRequested and tells the listener.
    window().handleEvent(quit);
    EXPECT_TRUE(window().closeRequested());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"blur", "focus", "minimized", "restored",
                                                        "resized 256x256", "close"}));
    EXPECT_EQ(resized, 256);
    // The stage was set to 128x128 in SetUp; after the resize its view port covers the window's
    // 256x256.
    EXPECT_EQ(stage->viewPort(), Rectangle(0, 0, 256, 256));
}

TEST_F(WindowInput, FocusLostLetsGoOfTheButtonEvenWithoutAStage) {
    window().setStage(nullptr);
    // The window notes that the button is held even with no stage to tell. If losing the focus did
    // not clear that note, the move below would count as a drag.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 110, 110));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window().setStage(stage);
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The button came up elsewhere: moving over the button is a hover, not a drag.
    send(mouseMotion(110, 110));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Hover}));
}

TEST_F(WindowInput, FocusLostForgetsTheFingersAndTheMirroredTouch) {
    // One finger and one mirrored mouse touch are both down when the focus goes, so each kind has
    // to be forgotten.
    send(fingerEvent(SDL_FINGERDOWN, 7, 0.42f, 0.42f));
    SDL_SetModState(KMOD_LSHIFT);
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(stage->touchProcessor().touches().empty());
    phases.clear();
    // The finger would be at about 55 on the stage, over the button, so a window that still knew
    // it would add a phase to the list.
    send(fingerEvent(SDL_FINGERMOTION, 7, 0.43f, 0.43f));  // lifted while away
    send(mouseMotion(104, 104));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Hover}));
    // Shift was still set during the move. A mirror would have been at (256 - 104) / 2 = 76, off
    // the button, so the phases alone would not show it and the touches are counted as well.
    EXPECT_EQ(stage->touchProcessor().touches().size(), 1u);  // the pointer alone, no mirror
}

TEST(Screenshot, AHeadlessFrameIsWrittenAsPng) {
    auto stage = scenes::atlasImages();
    std::string path = ::testing::TempDir() + "/shot.png";
    std::string error;
    ASSERT_TRUE(GameWindow::screenshot(stage, path, error)) << error;
    auto shot = TextureLoader::decode(path, false, error);
    ASSERT_TRUE(shot) << error;
    // The byte offset below is worked out for rows of 256 pixels, so the width is checked first.
    EXPECT_EQ(shot->width, 256);
    // The top left of the marker is its red bar.
    size_t i = (10 * 256 + 10) * 4;
    EXPECT_GT(shot->rgba[i], 200);
    EXPECT_LT(shot->rgba[i + 1], 80);
}

TEST(Batching, AtlasImagesShareOneDrawCallOnTheGpu) {
    auto stage = scenes::stage();
    for (int i = 0; i < 50; ++i)
        stage->addChild(
            scenes::image(i % 2 ? "marker" : "coin", static_cast<float>(i * 4), static_cast<float>(i * 3)));
    GameWindow& window = headless::window();
    window.setStage(stage);
    window.drawFrame(false);
    // Two different pictures take turns, but both come from one atlas texture, so nothing forces a
    // new call.
    EXPECT_EQ(window.renderer().drawCalls(), 1);
    // Plain colour in the middle, under the images drawn after it, splits the
    // run (one clear of them would not).
    auto quad = std::make_shared<Quad>(5, 5);
    quad->setX(25 * 4);
    quad->setY(25 * 3);
    // At index 25 the quad has 25 images below it and 25 above, and it starts where the next image
    // does, at 100,75.
    stage->addChildAt(quad, 25);
    window.drawFrame(false);
    // The images before the quad, the quad itself, and the images after it, which must stay on
    // top.
    EXPECT_EQ(window.renderer().drawCalls(), 3);
    window.setStage(nullptr);
}

// A glowing object at rest: its filters run once, then the result is drawn
// again in one call with the same pixels, until a setting changes.
TEST(Batching, AFilteredObjectAtRestIsOneDrawCallShowingTheSamePixels) {
    auto stage = scenes::stage();
    auto label = std::make_shared<Sprite>();
    label->addChild(scenes::image("marker", 40, 40));
    auto glow = std::make_shared<GlowFilter>(0x00ff00, 1, 6, 2, 1);
    label->setFilter(glow);
    stage->addChild(label);
    GameWindow& window = headless::window();
    window.setStage(stage);
    window.drawFrame(false);
    // The cost of a frame in which the filter really runs; the frame after the colour change has
    // to cost the same again.
    const int filtering = window.renderer().drawCalls();
    const ConcreteTexture::Pixels first = window.capture();
    EXPECT_GT(filtering, 2) << "the content, the filter's passes and the result";
    window.drawFrame(false);
    EXPECT_EQ(window.renderer().drawCalls(), 1);
    // Compared byte for byte, without tolerance: the second frame shows the stored result and
    // filters nothing anew.
    EXPECT_TRUE(window.capture().rgba == first.rgba);

    glow->setColor(0xff0000);
    window.drawFrame(false);
    EXPECT_EQ(window.renderer().drawCalls(), filtering);
    EXPECT_FALSE(window.capture().rgba == first.rgba) << "a red glow now";
    window.setStage(nullptr);
}

// A glow of a small blur blurs its halo within the glow's own pass: the
// same pixels as the halo blurred in passes of its own, within the tolerance
// of a drawing, with the draw calls of the blur's passes saved (two; one for
// a blur across only). Glows of a text and of a picture, faint, offset as a
// shadow, or blurred across only.
TEST(Batching, AGlowOfASmallBlurMakesItsHaloInItsOwnPassWithTheSamePixels) {
    // The filter is a function because each drawing needs a new one; a filter object is not
    // carried from one way of drawing to the next. blurPasses is the number of calls the shorter
    // way must save.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<GlowFilter>()> filter;
        bool picture;
        int blurPasses;
    };
    const Case cases[] = {
        {"a text's glow", [] { return std::make_shared<GlowFilter>(0xff3000, 1, 4, 3); }, false, 2},
        {"a picture's faint glow", [] { return std::make_shared<GlowFilter>(0x00ff00, 0.6f, 2, 1); }, true,
         2},
        {"a picture's shadow", [] { return std::make_shared<DropShadowFilter>(6, 45, 0x000040, 0.8f, 3, 2); },
         true, 2},
        {"a text's glow blurred across only",
         [] {
             // Made with a blur of 0 and then widened in x alone, so there is one blur pass to
             // save and not two.
             auto glow = std::make_shared<GlowFilter>(0xffffff, 1, 0, 2);
             glow->setBlurX(4);
             return glow;
         },
         false, 1},
    };
    scenes::registerFonts();
    GameWindow& window = headless::window();
    enum class Drawn { Bare, HaloInItsOwnPasses, HaloInTheGlowPass };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto draw = [&](Drawn how) {
            // This switch is static and so shared by the whole program. It is set before the frame
            // is drawn and put back to true at the end of the lambda, or later drawings would
            // follow the last choice.
            GlesRenderer::HALO_IN_GLOW_PASS = how == Drawn::HaloInTheGlowPass;
            auto stage = scenes::stage();
            DisplayObjectPtr object =
                c.picture ? DisplayObjectPtr(scenes::image("marker", 40, 40))
                          : scenes::text("DejaVu Sans", 24, "Story", 30, 40, 160, 40, 0xffffff);
            // The bare object gives both the base count of calls and a picture without a halo to
            // compare with.
            if (how != Drawn::Bare)
                object->setFilter(c.filter());
            stage->addChild(object);
            window.setStage(stage);
            window.drawFrame(false);
            const int calls = window.renderer().drawCalls();
            // The pixels are copied out while the stage is still on the window, right after the
            // frame they belong to.
            ConcreteTexture::Pixels pixels = window.capture();
            window.setStage(nullptr);
            GlesRenderer::HALO_IN_GLOW_PASS = true;
            return std::make_pair(calls, pixels);
        };
        const auto [bareCalls, bare] = draw(Drawn::Bare);
        const auto [ownPassesCalls, reference] = draw(Drawn::HaloInItsOwnPasses);
        const auto [glowPassCalls, drawn] = draw(Drawn::HaloInTheGlowPass);
        EXPECT_EQ(glowPassCalls, ownPassesCalls - c.blurPasses);
        // If the bare object takes 1 call, the glow pass way takes 3, and halos in their own
        // passes take 5, or 4 when blurred across only.
        EXPECT_EQ(glowPassCalls, bareCalls + 2) << "the content and the glow, then the result";
        const golden::Difference same = golden::compare(drawn, reference);
        EXPECT_TRUE(golden::withinTolerance(same, drawn))
            << same.pixelsOver << " pixels over the tolerance, by up to " << same.maxDelta;
        const golden::Difference glowing = golden::compare(drawn, bare);
        // Without this, two drawings that both lacked the halo would match each other and pass.
        EXPECT_GT(glowing.pixelsOver, 100) << "a halo around the object";
    }
}

}  // namespace

/*
 * Builds a small fixed scene, a glowing title over four coloured squares, and either saves it as a
 * picture or runs it live. One function assembles the stage and the other picks the mode from the
 * path it is given, returning 0 on success and 1 when the picture or the window fails. In the
 * window, each turn handles input, moves the stage on by the real time elapsed and then draws.
 */
#include "RenderDemo.h"

#include <SDL.h>

#include <iostream>

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TtfFont.h"

using namespace platform;

namespace {

StagePtr demoStage() {
    auto stage = std::make_shared<Stage>(480, 320);
    stage->setColor(0x203040);
    TtfFont::registerFile("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto title = std::make_shared<TextField>(480, 60, "Dromly", "DejaVu Sans", 40, 0xffffc0);
    title->setNativeFilters({std::make_shared<GlowFilter>(0xff6000, 1, 6, 2)});
    stage->addChild(title);
    unsigned colours[] = {0xe03030, 0x30c040, 0x3050e0, 0xf0c020};
    for (int i = 0; i < 4; ++i) {
        auto square = std::make_shared<Quad>(80, 80, colours[i]);
        // The left edges fall at 40, 145, 250 and 355, leaving gaps of 25; the last square ends at
        // 435, inside the stage's 480.
        square->setX(40 + i * 105.0f);
        square->setY(120);
        square->setUseHandCursor(true);
        // The listener belongs to the square itself, so capturing the shared pointer would form a
        // cycle that keeps the square alive for good. The plain pointer stays valid as long as the
        // square does.
        Quad* raw = square.get();
        // Pressed squares turn grey until released.
        square->addEventListener(TouchEvent::TOUCH, EventListener([raw](Event& e) {
                                     auto& touch = static_cast<TouchEvent&>(e);
                                     if (touch.getTouch(*raw, TouchPhase::Began)) {
                                         auto grey = std::make_shared<ColorMatrixFilter>();
                                         grey->adjustSaturation(-1);
                                         raw->setFilter(grey);
                                     } else if (touch.getTouch(*raw, TouchPhase::Ended)) {
                                         raw->setFilter(nullptr);
                                     }
                                 }));
        stage->addChild(square);
    }
    return stage;
}

}  // namespace

int runRenderDemo(const std::string& screenshotPath) {
    StagePtr stage = demoStage();
    std::string error;
    if (!screenshotPath.empty()) {
        if (!GameWindow::screenshot(stage, screenshotPath, error)) {
            std::cerr << "dromly: " << error << "\n";
            return 1;
        }
        return 0;
    }
    GameWindow::Options options;
    options.width = 480;
    options.height = 320;
    auto window = GameWindow::open(options, error);
    if (!window) {
        std::cerr << "dromly: " << error << "\n";
        return 1;
    }
    window->setStage(stage);
    // Taken just before the loop, so that the first step does not include the time spent opening
    // the window.
    Uint64 last = SDL_GetTicks64();
    while (window->processEvents()) {
        Uint64 now = SDL_GetTicks64();
        // The ticks are milliseconds and the stage is given seconds: a 16 ms turn advances it by
        // 0.016.
        stage->advanceTime(static_cast<double>(now - last) / 1000.0);
        last = now;
        window->drawFrame();
    }
    return 0;
}

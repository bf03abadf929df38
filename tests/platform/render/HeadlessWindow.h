#pragma once

// One headless GLES2 window for a whole test program: contexts are slow to
// make on llvmpipe, and every test draws into the same back buffer. A test
// draws onto a stage of its own and leaves the window without one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/display/Stage.h"
#include "platform/render/GameWindow.h"

namespace headless {

// A window of its own, for a test that leaves state in it (a close
// request, a held button).
inline std::unique_ptr<platform::GameWindow> open(int width = 256, int height = 256) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::GameWindow::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    std::string error;
    auto w = platform::GameWindow::open(options, error);
    if (!w)
        ADD_FAILURE() << "no headless window: " << error;
    return w;
}

inline platform::GameWindow& window() {
    static std::unique_ptr<platform::GameWindow> instance = open();
    if (!instance)
        std::abort();
    return *instance;
}

// Draws one frame of the stage and reads it back; the window keeps no stage.
inline platform::ConcreteTexture::Pixels draw(const platform::StagePtr& stage) {
    platform::GameWindow& w = window();
    w.setStage(stage);
    w.drawFrame(false);
    platform::ConcreteTexture::Pixels pixels = w.capture();
    w.setStage(nullptr);
    return pixels;
}

}  // namespace headless

#pragma once

// One headless GLES2 window for a whole test program: contexts are slow to
// make on llvmpipe, and every test draws into the same back buffer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/display/Stage.h"
#include "platform/render/GameWindow.h"

namespace headless {

inline platform::GameWindow& window() {
    static std::unique_ptr<platform::GameWindow> instance = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::GameWindow::Options options;
        options.headless = true;
        options.width = 256;
        options.height = 256;
        std::string error;
        auto w = platform::GameWindow::open(options, error);
        if (!w)
            ADD_FAILURE() << "no headless window: " << error;
        return w;
    }();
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

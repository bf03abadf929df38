#pragma once

// One headless GLES2 window for a whole test program: contexts are slow to
// make on llvmpipe, and every test draws into the same back buffer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

}  // namespace headless

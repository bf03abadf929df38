#pragma once

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/DromlyBinary.h"

namespace dromly::testing {

// A headless run of a level drew its board whole: no clip or sequence the
// board asked for was missing, and the screenshot it wrote is a picture.
inline void expectBoardDrawnWhole(const BinaryRun& run, const std::filesystem::path& picture) {
    EXPECT_EQ(run.err.find("missing clip"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no clip"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("GafClipPort"), std::string::npos) << run.err;
    SDL_Surface* loaded = IMG_Load(picture.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (loaded)
        SDL_FreeSurface(loaded);
}

}  // namespace dromly::testing

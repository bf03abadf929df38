#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/display/ConcreteTexture.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/render/GameWindow.h"
#include "platform/render/TextureLoader.h"

namespace dromly::testing {

// A screenshot's pixels, read by position.
struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class Picture {
public:
    explicit Picture(platform::ConcreteTexture::Pixels pixels) : _pixels(std::move(pixels)) {}
    Rgb at(float x, float y) const {
        const auto px = static_cast<std::size_t>(std::clamp<float>(x, 0, _pixels.width - 1.f));
        const auto py = static_cast<std::size_t>(std::clamp<float>(y, 0, _pixels.height - 1.f));
        const std::size_t i = (py * _pixels.width + px) * 4;
        return {_pixels.rgba[i], _pixels.rgba[i + 1], _pixels.rgba[i + 2]};
    }
    template <class Test>
    int count(const platform::Rectangle& area, Test test) const {
        int found = 0;
        for (float y = area.y; y < area.bottom(); ++y)
            for (float x = area.x; x < area.right(); ++x)
                found += test(at(x, y)) ? 1 : 0;
        return found;
    }
    int width() const { return _pixels.width; }
    int height() const { return _pixels.height; }

private:
    platform::ConcreteTexture::Pixels _pixels;
};

// Enough different colours that the picture is a drawn scene, not a blank
// or a single fill: the colours of a sample of its pixels, 16 shades a channel.
inline int coloursOf(const Picture& picture) {
    std::set<int> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const Rgb c = picture.at(static_cast<float>(x), static_cast<float>(y));
            colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    return static_cast<int>(colours.size());
}

// A PNG read back, empty (and the test failed) where it cannot be read.
inline Picture readPicture(const std::filesystem::path& path) {
    std::string error;
    auto pixels = platform::TextureLoader::decode(path.string(), false, error);
    EXPECT_TRUE(pixels) << path << ": " << error;
    return Picture(pixels ? std::move(*pixels) : platform::ConcreteTexture::Pixels{});
}

// The stage drawn headless into build/screenshots/<name>, read back. A copy
// also goes to the folder DROMLY_KEEP_SCREENSHOTS names, where it is set.
inline Picture screenshotOf(const std::shared_ptr<platform::Stage>& stage, const std::string& name) {
    const auto path = std::filesystem::path(DROMLY_BINARY_DIR) / "screenshots" / name;
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    EXPECT_TRUE(platform::GameWindow::screenshot(stage, path.string(), error)) << error;
    if (const char* keep = std::getenv("DROMLY_KEEP_SCREENSHOTS")) {
        std::error_code ignored;
        std::filesystem::create_directories(keep, ignored);
        std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    return readPicture(path);
}

// A picture only to look at, which no check reads: drawn only where
// DROMLY_KEEP_SCREENSHOTS names a folder to keep it in, so a test run does
// not spend its time writing pictures nobody opens.
inline void keepPictureOf(const std::shared_ptr<platform::Stage>& stage, const std::string& name) {
    const char* keep = std::getenv("DROMLY_KEEP_SCREENSHOTS");
    if (!keep)
        return;
    std::error_code ignored;
    std::filesystem::create_directories(keep, ignored);
    std::string error;
    EXPECT_TRUE(platform::GameWindow::screenshot(stage, (std::filesystem::path(keep) / name).string(), error))
        << error;
}

}  // namespace dromly::testing

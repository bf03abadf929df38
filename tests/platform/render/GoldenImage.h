#pragma once

// Compares a drawn frame with a committed reference picture, with the
// tolerance llvmpipe needs across GL flavours and Mesa versions: at most
// 0.1 % of the pixels may differ by more than 2 in any channel. A failing
// comparison leaves the actual picture and a difference picture in the build
// tree. With DROMLY_UPDATE_GOLDEN=1 in the environment the reference is
// (re)written instead; look at it before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/TextureLoader.h"

namespace golden {

inline const int MAX_DELTA = 2;
inline const double MAX_SHARE_OVER = 0.001;

struct Difference {
    int pixelsOver = 0;
    int maxDelta = 0;
};

inline Difference compare(const platform::ConcreteTexture::Pixels& a,
                          const platform::ConcreteTexture::Pixels& b,
                          platform::ConcreteTexture::Pixels* diff = nullptr) {
    Difference d;
    if (diff) {
        diff->width = a.width;
        diff->height = a.height;
        diff->rgba.assign(a.rgba.size(), 0);
    }
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int m = 0;
        for (int c = 0; c < 4; ++c)
            m = std::max(m, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.maxDelta = std::max(d.maxDelta, m);
        if (m > MAX_DELTA)
            ++d.pixelsOver;
        if (diff) {
            // Red where over, grey where within the tolerance.
            std::uint8_t v = static_cast<std::uint8_t>(std::min(255, m * 40));
            diff->rgba[i] = m > MAX_DELTA ? 255 : v;
            diff->rgba[i + 1] = m > MAX_DELTA ? 0 : v;
            diff->rgba[i + 2] = m > MAX_DELTA ? 0 : v;
            diff->rgba[i + 3] = 255;
        }
    }
    return d;
}

inline bool withinTolerance(const Difference& d, const platform::ConcreteTexture::Pixels& p) {
    return d.pixelsOver <= static_cast<int>(MAX_SHARE_OVER * p.width * p.height);
}

inline ::testing::AssertionResult matchesReference(const platform::ConcreteTexture::Pixels& actual,
                                                   const std::string& name) {
    namespace fs = std::filesystem;
    fs::path reference = fs::path(DROMLY_TEST_DIR) / "fixtures" / "golden" / (name + ".png");
    std::string error;
    const char* update = std::getenv("DROMLY_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::create_directories(reference.parent_path());
        if (!platform::TextureLoader::savePng(actual, reference.string(), error))
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess() << "reference written";
    }
    fs::path out = fs::path(DROMLY_BINARY_DIR) / "render-golden";
    fs::create_directories(out);
    auto expected = platform::TextureLoader::decode(reference.string(), false, error);
    auto keep = [&](const platform::ConcreteTexture::Pixels* diff) {
        std::string ignored;
        platform::TextureLoader::savePng(actual, (out / (name + "-actual.png")).string(), ignored);
        if (diff)
            platform::TextureLoader::savePng(*diff, (out / (name + "-diff.png")).string(), ignored);
    };
    if (!expected) {
        keep(nullptr);
        return ::testing::AssertionFailure() << "no reference: " << error;
    }
    if (expected->width != actual.width || expected->height != actual.height) {
        keep(nullptr);
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", reference " << expected->width << "x" << expected->height;
    }
    platform::ConcreteTexture::Pixels diff;
    Difference d = compare(actual, *expected, &diff);
    if (!withinTolerance(d, actual)) {
        keep(&diff);
        return ::testing::AssertionFailure()
               << name << ": " << d.pixelsOver << " pixels differ by more than " << MAX_DELTA << " (largest "
               << d.maxDelta << "); see " << out.string();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace golden

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/SoundsManager.h"
#include "platform/audio/NullMixer.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/model/GameModel.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {

// The application started as on a phone, on the virtual clock, with a board
// running (its controller made) and, unless a test asks for one, no view.
class BoardFixture : public ShellFixture {
protected:
    static inline const std::string BOARD_BUNDLE = "game_objects1";
    static inline const std::string CHARACTERS_BUNDLE = "game_characters";

    void SetUp() override {
        ShellFixture::SetUp();
        // The packaged data of the build, as the game finds it beside itself.
        AssetsManager::PACKAGE_PATH = std::string(DROMLY_BINARY_DIR) + "/data";
        startMobile(androidFacts(), 768, 1024);
        firstContext();
        BoardRuntime::HAS_VIEW = false;
        controller = std::make_unique<GameController>();
        console.clear();
    }

    void TearDown() override {
        controller.reset();
        BoardRuntime::HAS_VIEW = false;
        AssetsManager::PACKAGE_PATH = ".";
        ShellFixture::TearDown();
    }

    // Board objects and penguins draw themselves and play the packaged
    // bundles' clips.
    void withView(bool loadBundle = true) {
        BoardRuntime::HAS_VIEW = true;
        if (!loadBundle)
            return;
        bool loaded = false;
        Context::assetsManager().loadAssets(
            {"/anim/" + BOARD_BUNDLE + ".zip", "/anim/" + CHARACTERS_BUNDLE + ".zip"},
            [&] { loaded = true; });
        for (int i = 0; i < 240 && !loaded; ++i)
            frames(1);
        ASSERT_TRUE(loaded && Context::assetsManager().hasGAFBundle(BOARD_BUNDLE) &&
                    Context::assetsManager().hasGAFBundle(CHARACTERS_BUNDLE));
        console.clear();
    }

    // A sound of that name, registered silent, so that its playing shows.
    void registerSound(const std::string& id) {
        auto* mixer = dynamic_cast<platform::NullMixer*>(&Context::soundsManager().mixer());
        ASSERT_TRUE(mixer);
        ASSERT_TRUE(Context::soundsManager().loadSound(id, mixer->makeSound(60000)));
    }

    template <class T>
    std::shared_ptr<T> made() {
        auto object = std::make_shared<T>();
        object->init({});
        return object;
    }

    void frames(int count) { clock.advanceFrames(count); }
    void seconds(double s) { clock.advance(s * 1000); }

    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    long countLogged(const std::string& part) const {
        return std::count_if(console.begin(), console.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::unique_ptr<GameController> controller;
};

}  // namespace dromly::testing

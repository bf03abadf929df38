#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Panel.h"
#include "core/ui/ToolTip.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tests/src/core/ui/UiFrameFixture.h"

namespace dromly::testing {

using Log = std::vector<std::string>;

// A panel of a given size that logs its life into a shared log.
class SizedPanel : public Panel {
public:
    SizedPanel(Log* log = nullptr, float width = 200, float height = 100) : _log(log) {
        addChild(std::make_shared<platform::Quad>(width, height));
    }

protected:
    void note(const std::string& line) {
        if (_log)
            _log->push_back(line);
    }
    void createChildren() override {
        note("createChildren");
        announceContentReady();
    }

    Log* _log;
};

// The pop-up manager on layer 5 of a layers manager over a root sprite on
// the stage (the root stands for the bus), on the virtual frame clock; the
// sounds it plays and the console are logged.
class PopUpFixture : public UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        stage->addChild(root);
        PopUpManager::SOUNDS_MANAGER = [this](const std::string& id, double volume) {
            sounds.push_back(id + "@" + std::to_string(volume).substr(0, 3));
        };
        ToolTip::DEFAULT_PARENT = std::static_pointer_cast<platform::DisplayObjectContainer>(
            layers.getLayer(LayersManager::TOP_LAYER)->sharedFromThis());
        manager = std::make_unique<PopUpManager>(&layers, *root, tweener, LayersManager::PANELS_LAYER, true);
    }
    void TearDown() override {
        manager.reset();
        PopUpManager::SOUNDS_MANAGER = nullptr;
        PopUpManager::PANEL_OPEN_SOUND.clear();
        PopUpManager::PANEL_CLOSE_SOUND.clear();
        PopUpManager::TRANSITION_DURATION = 0.3;
        PopUpManager::BACKGROUND_SCREEN_ALPHA = 0.5;
        PopUpManager::GENERIC_ALERT.reset();
        ToolTip::DEFAULT_PARENT.reset();
        ToolTip::DEFAULT_SCALE9_TEXTURE.reset();
        ToolTip::DEFAULT_PADDING = 6;
        AlignUtil::setStageSize(768, 1024);
        LogUtil::setConsole({});
        UiFrameFixture::TearDown();
    }

    platform::Sprite& panelsLayer() { return *layers.getLayer(LayersManager::PANELS_LAYER); }
    // The children of the panels layer, by name ("quad" for the dim).
    std::vector<platform::DisplayObject*> layerOrder() {
        std::vector<platform::DisplayObject*> order;
        for (const auto& child : panelsLayer().children())
            order.push_back(child.get());
        return order;
    }
    platform::DisplayObject* dim() { return manager->backgroundScreen().get(); }

    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
    LayersManager layers{root.get()};
    std::unique_ptr<PopUpManager> manager;
    Log sounds;
    Log console;
};

}  // namespace dromly::testing

#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "single/Context.h"
#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/EffectLayers.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {

// An obstacle's level on a running engine, with the board's effects recorded
// and an overlay layer for the effects that play over the board, as the game
// screen gives them.
class ObstacleFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        effects = std::make_shared<RecordingBoardEffects>();
        Context::bindSlot(&GameBoardManager::setEffects, effects);
        EffectLayers::gameOverlayLayer = std::make_shared<platform::Sprite>();
    }
    void TearDown() override {
        EffectLayers::gameOverlayLayer.reset();
        GameBoardManager::setEffects(nullptr);
        EngineFixture::TearDown();
    }
    static GameObjectPtr at(int32_t column, int32_t row) {
        return GameFieldView::getObjectFromCell(column, row);
    }

    std::shared_ptr<RecordingBoardEffects> effects;
};

}  // namespace dromly::testing

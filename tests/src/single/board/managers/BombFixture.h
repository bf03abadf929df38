#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "single/board/effects/RecordingBoardEffects.h"
#include "single/board/managers/BombComboManager.h"
#include "single/board/managers/BombManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {

// Boards for the bomb rules: plain cubes in stripes of one colour per column
// (red, yellow, green, blue, purple, red, ...) with the codes of the test's
// choosing in their cells, played on a running engine whose effects are
// recorded. The sounds of the blasts are known to the sound manager.
class BombFixture : public EngineFixture {
protected:
    using Codes = std::map<std::pair<int32_t, int32_t>, std::string>;

    void SetUp() override {
        EngineFixture::SetUp();
        for (const std::string& sound :
             {std::string("bombExplode_red"), std::string("bombExplode_yellow"),
              std::string("bombExplode_green"), std::string("bombExplode_blue"),
              std::string("bombExplode_purple"), BombColorBomb::ACTIVATE_SOUND,
              BombComboManager::COMBINE_SOUND, BombComboManager::MEGA_RAY_SOUND, std::string("ice")})
            registerSound(sound);
        for (const char* score : {"explode_bomb_red", "explode_bomb_yellow", "explode_bomb_green",
                                  "explode_bomb_blue", "explode_bomb_purple", "explode_bomb_combo"})
            hear(score);
        effects = std::make_shared<RecordingBoardEffects>();
        Context::bindSlot(&GameBoardManager::setEffects, effects);
    }
    void TearDown() override {
        GameBoardManager::setEffects(nullptr);
        EngineFixture::TearDown();
    }

    static int32_t stripeColor(int32_t column) { return column % 5 + 1; }

    static std::vector<std::string> board(const Codes& codes, int32_t columns = 9, int32_t rows = 9) {
        std::vector<std::string> layout;
        for (int32_t row = 0; row < rows; ++row) {
            std::string line;
            for (int32_t column = 0; column < columns; ++column) {
                auto code = codes.find({column, row});
                line += (column ? " " : "") +
                        (code != codes.end() ? code->second : std::to_string(stripeColor(column)));
            }
            layout.push_back(line);
        }
        return layout;
    }

    GameFieldView& play(const Codes& codes, int32_t columns = 9, int32_t rows = 9) {
        return playLevel(board(codes, columns, rows));
    }

    static BombManager& bombs() { return *GameController::getBombManager(); }
    static BombComboManager& combos() { return *GameController::getBombComboManager(); }
    static GameObjectPtr at(int32_t column, int32_t row) {
        return GameFieldView::getObjectFromCell(column, row);
    }
    static AbstractBomb& bombAt(int32_t column, int32_t row) { return *at(column, row)->asBomb(); }
    static int64_t dueAt(int32_t column, int32_t row) {
        GameObjectPtr object = at(column, row);
        return object ? static_cast<int64_t>(object->explodeTick()) : -1;
    }
    // Every cell with a due time, and the time.
    static std::map<std::pair<int32_t, int32_t>, int64_t> dueTimes() {
        std::map<std::pair<int32_t, int32_t>, int64_t> due;
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
                if (GameObjectPtr object = at(column, row); object && object->isBeforeExplode())
                    due[{column, row}] = static_cast<int64_t>(object->explodeTick());
            }
        }
        return due;
    }

    // Frames until the engine has run a frame at the time: a frame's work
    // sees the clock of the end of the frame before.
    void runUntil(int64_t tick) {
        for (int i = 0; i < 2000 && GameController::tick() < tick; ++i)
            frames(1);
        frames(1);
    }

    std::shared_ptr<RecordingBoardEffects> effects;
};

}  // namespace dromly::testing

#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/managers/LangManager.h"
#include "platform/display/EventDispatcher.h"
#include "platform/value/Value.h"
#include "single/board/managers/CharacterManager.h"
#include "single/events/ScoreEvent.h"
#include "single/model/RigSystemManager.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {

// A level of any number with its podium laid out, and one removal pass's
// charging as the removal drives it.
class PodiumFixture : public LevelFixture {
protected:
    void TearDown() override {
        CharacterManager::CHARACTER_SCALE_FACTOR = 1;
        CharacterManager::BOARD_HOLDER_OFFSET_Y = 0;
        LevelFixture::TearDown();
    }

    // Level `level` with those cube colours and layout rows, built, its
    // podium laid out.
    CharacterManager& startAt(int32_t level, const std::vector<int32_t>& colors,
                              const std::vector<std::string>& rows = {"1 1 1"}) {
        platform::Value layout = platform::Value::array();
        for (const std::string& row : rows)
            layout.push_back(row);
        platform::Value settings = {{"objectTypes", colors}};
        Context::levelsModel().loadLevels(platform::Value::array(
            {platform::Value::array({level, "tasks", {30, 60, 100}, settings, layout})}));
        Context::userModel().setCurrentLevel(level);
        controller.reset();
        controller = std::make_unique<GameController>();
        objectsLayer = std::make_shared<platform::Sprite>();
        charactersLayer = std::make_shared<platform::Sprite>();
        registry().init(objectsLayer, charactersLayer);
        registry().generateLevel(*Context::levelsModel().getLevel(level));
        characters().createCharacters();
        return characters();
    }

    // The tapped group's cubes, tapped cube first, as the pass lists them.
    static GameFieldView::Objects group(const std::vector<std::pair<int32_t, int32_t>>& cells) {
        GameFieldView::Objects members;
        for (const auto& [column, row] : cells) {
            GameObjectPtr cube = GameFieldView::getObjectFromCell(column, row);
            EXPECT_TRUE(cube) << column << "," << row;
            cube->setIsMatched(true);
            members.push_back(cube);
        }
        return members;
    }

    // The removal's charging of one pass: each member from the last to the
    // first charges its colour when its penguin is there; the cube in the
    // tapped cell leaves it after its charge; a check follows each charge.
    void chargePass(const GameFieldView::Objects& pass, const platform::Point& tapped) {
        CharacterManager& manager = characters();
        manager.setCheckObjectColorCounter(static_cast<int32_t>(pass.size()));
        if (RigSystemManager::isRigAnimalChargesActive())
            manager.rememberCounters();
        for (auto it = pass.rbegin(); it != pass.rend(); ++it) {
            const GameObjectPtr& object = *it;
            if (!object->isMatched() || object->isExploded() ||
                !manager.isCharacterByColorVisible(object->objectColor()))
                continue;
            manager.updateObjectColorCounter(*object);
            if (object->cellPosition() == tapped)
                object->setIsOnBoard(false);
            manager.checkObjectColorCounters(tapped, object->objectColor());
        }
    }

    // The score events of new bombs: type and position.
    void listenForBombs() {
        for (int32_t color = 1; color <= 5; ++color) {
            Context::dispatcher()->addEventListener(*ScoreEvent::createBombWord(color),
                                                    platform::EventListener([this](platform::Event& event) {
                                                        auto& made = static_cast<ScoreEvent&>(event);
                                                        bombEvents.push_back({made.type(), made.pos()});
                                                    }));
        }
    }

    // The game's own texts.
    static void loadGameTexts() {
        std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/LOCALES.json");
        std::stringstream text;
        text << in.rdbuf();
        Context::langManager().loadLangObjects(platform::Value::parse(text.str()));
        Context::langManager().setLocale("en");
    }

    static int32_t countOf(int32_t type) {
        int32_t count = 0;
        for (const GameObjectPtr& object : GameFieldView::objects())
            count += object && object->isOnBoard() && object->objectType() == type ? 1 : 0;
        return count;
    }

    struct BombEvent {
        std::string type;
        platform::Value pos;
    };
    std::vector<BombEvent> bombEvents;
};

}  // namespace dromly::testing

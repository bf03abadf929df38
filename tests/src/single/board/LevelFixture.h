#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "tests/src/single/board/BoardFixture.h"

namespace dromly {

// Penguins of the tests' choosing on the podium, in place of the podium's own.
class CharacterManagerTestAccess {
public:
    static void standOnPodium(CharacterManager& manager, CharacterPtr character) {
        manager._characters.push_back(std::move(character));
    }
};

}  // namespace dromly

namespace dromly::testing {

// Kinds this build has no class for yet, with the capabilities the board
// asks of them.

// A plain obstacle with lives that takes near hits and blasts, under the
// igloo's id (the igloo's own tests put the real one back).
class TestObstacle : public AbstractTaskItem {
public:
    TestObstacle() {
        _objectType = GameObjectId::OBJECT_TASKITEM_IGLOO;
        declare({Capability::ITaskItem, Capability::ILivesObject, Capability::IOnExplodeObject});
    }
};

// A board running a level built from layout rows, with the kinds above
// known to the factory.
class LevelFixture : public BoardFixture {
protected:
    static constexpr int32_t LEVEL = 30;

    void SetUp() override {
        BoardFixture::SetUp();
        use<TestObstacle>(GameObjectId::OBJECT_TASKITEM_IGLOO);
    }

    void TearDown() override {
        controller.reset();
        for (int32_t type : _registered)
            GameObjectFactory::unregisterType(type);
        BoardFixture::TearDown();
    }

    template <class T>
    void use(int32_t type) {
        GameObjectFactory::registerType(type, [] { return std::make_shared<T>(); });
        _registered.push_back(type);
    }

    // The level's row of the catalogue; its colours are all five unless the
    // settings say otherwise.
    void loadLevel(const std::vector<std::string>& rows,
                   platform::Value settings = platform::Value::object()) {
        if (!settings.contains("objectTypes"))
            settings["objectTypes"] = {1, 2, 3, 4, 5};
        platform::Value layout = platform::Value::array();
        for (const std::string& row : rows)
            layout.push_back(row);
        Context::levelsModel().loadLevels(platform::Value::array(
            {platform::Value::array({LEVEL, "tasks", {30, 60, 100}, settings, layout})}));
        Context::userModel().setCurrentLevel(LEVEL);
    }

    // A new board for the level, built.
    GameFieldView& startLevel(const std::vector<std::string>& rows,
                              platform::Value settings = platform::Value::object()) {
        loadLevel(rows, std::move(settings));
        controller.reset();
        controller = std::make_unique<GameController>();
        objectsLayer = std::make_shared<platform::Sprite>();
        charactersLayer = std::make_shared<platform::Sprite>();
        GameFieldView& registry = *GameController::getGameFieldView();
        registry.init(objectsLayer, charactersLayer);
        registry.generateLevel(*Context::levelsModel().getLevel(LEVEL));
        return registry;
    }

    // The board's atlas as textures of their own, and the shared one the goal
    // icons come from.
    void loadBoardAtlas() {
        bool loaded = false;
        Context::assetsManager().loadAssets(
            {"/atlases/board.png", "/atlases/board.xml", "/atlases/common.png", "/atlases/common.xml"},
            [&] { loaded = true; });
        for (int i = 0; i < 120 && !loaded; ++i)
            frames(1);
        ASSERT_TRUE(loaded);
    }

    GameFieldView& registry() { return *GameController::getGameFieldView(); }
    CharacterManager& characters() { return *GameController::getCharacterManager(); }

    // The penguin of a colour, as the podium makes it (with no layer).
    static CharacterPtr penguinOf(int32_t color) {
        for (size_t i = 0; i < GameConsts::CHARACTERS_COLOR.size(); ++i) {
            if (GameConsts::CHARACTERS_COLOR[i] == color)
                return std::dynamic_pointer_cast<AbstractCharacter>(
                    GameObjectFactory::createObject({GameConsts::CHARACTERS[i], nullptr}));
        }
        return nullptr;
    }
    void standPenguin(int32_t color) {
        CharacterManagerTestAccess::standOnPodium(characters(), penguinOf(color));
    }

    static int32_t typeAt(int32_t column, int32_t row) {
        GameObjectPtr object = GameFieldView::getObjectFromCell(column, row);
        return object ? object->objectType() : 0;
    }
    static platform::Point cell(int32_t column, int32_t row) {
        return platform::Point(static_cast<float>(column), static_cast<float>(row));
    }
    using Cells = std::vector<std::pair<int32_t, int32_t>>;
    static Cells cellsOf(const GameFieldView::Objects& objects) {
        Cells cells;
        for (const GameObjectPtr& object : objects)
            cells.emplace_back(object->getCellX(), object->getCellY());
        return cells;
    }
    static std::vector<int32_t> typesOf(const GameFieldView::Objects& objects) {
        std::vector<int32_t> types;
        for (const GameObjectPtr& object : objects)
            types.push_back(object->objectType());
        return types;
    }

    platform::SpritePtr objectsLayer;
    platform::SpritePtr charactersLayer;

private:
    std::vector<int32_t> _registered;
};

}  // namespace dromly::testing

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/SpreadManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/objects/AbstractToy.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/GameModel.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {

// Board kinds of the end of a turn that this build has no class for yet,
// answering the engine's questions as those kinds do.

// Oil: spreads onto cubes, bombs and empty cells, in a random direction,
// once a move over all the oil on the board, and not in a move that hit oil.
template <int32_t Type, bool Generator>
class TestOilKind : public AbstractTaskItem {
public:
    TestOilKind() {
        _objectType = Type;
        setIsFixed(Generator);
        declare({Capability::ITaskItem, Capability::ISpreadObject, Capability::IMatchNearObject});
    }
    int32_t createdSpreadObjectType() const override { return GameObjectId::OBJECT_TASKITEM_OIL; }
    bool isRandomSpread() const override { return randomSpread; }
    bool isSpreadGenerator() const override { return Generator; }
    bool canSpreadOnBombs() const override { return true; }
    bool canSpreadOnEmptyBlocks() const override { return true; }
    void onMatchNear() override {
        AbstractTaskItem::onMatchNear();
        SpreadManager::wasOilDisposed = true;
    }
    void doFinishTurn() override {
        ++turnEnds;
        if (isFirstTurn() || SpreadManager::wasOilDisposed || SpreadManager::wasOilAlreadySpread)
            return;
        SpreadManager* spread = GameController::getSpreadManager();
        SpreadManager::wasOilAlreadySpread = spread && spread->doSpread(*this) != nullptr;
        if (SpreadManager::wasOilAlreadySpread)
            ++spreads;
    }

    bool randomSpread = false;
    int turnEnds = 0;
    int spreads = 0;
};
using TestOil = TestOilKind<GameObjectId::OBJECT_TASKITEM_OIL, false>;
using TestOilRig = TestOilKind<GameObjectId::OBJECT_TASKITEM_OIL_RIG, true>;

// The bear minion: walks onto cubes and any bomb, never into an empty cell,
// a chameleon or a jewel, and leaves a cone behind.
class TestMinion : public AbstractTaskItem {
public:
    TestMinion() {
        _objectType = GameObjectId::OBJECT_TASKITEM_BEAR_MINION;
        declare({Capability::ITaskItem, Capability::ISpreadObject});
    }
    int32_t createdSpreadObjectType() const override { return GameObjectId::OBJECT_TASKITEM_CONE; }
    bool spreadItself() const override { return true; }
    bool isRandomSpread() const override { return false; }
    bool canSpreadOnBombs() const override { return true; }
    void doFinishTurn() override {
        if (isFirstTurn())
            return;
        SpreadManager* spread = GameController::getSpreadManager();
        SpreadManager::wasSnowblowerAlreadySpread = spread && spread->doSpread(*this) != nullptr;
    }
};

// What stays where a kind was or has gone: a cone, oil holding a jewel.
template <int32_t Type>
class TestPlainKind : public AbstractGameObject {
public:
    TestPlainKind() { _objectType = Type; }
};

// A cube of a family of its own (a chameleon, a time bomb) of one colour.
template <int32_t Type, int32_t Color>
class TestCubeKind : public AbstractBlock {
public:
    TestCubeKind() : AbstractBlock(Type, Color) { declarePlainCube(); }
};
using TestChameleon = TestCubeKind<GameObjectId::OBJECT_BLOCK_CHAMELEON_RED, GameConsts::OBJECT_COLOR_RED>;

// A time-bomb cube: it counts its moves down and goes off at 0, costing a
// move each.
class TestTimeBomb
    : public TestCubeKind<GameObjectId::OBJECT_BLOCK_RED_TIME_BOMB, GameConsts::OBJECT_COLOR_RED> {
public:
    TestTimeBomb() { setTimeToLive(1); }
    void doFinishTurn() override {
        ++turnEnds;
        if (timeToLive() == 0 && !blown) {
            blown = true;
            GameModel& model = Context::gameModel();
            model.setTimeBombsBlowCount(model.timeBombsBlowCount() + 1);
        }
    }
    bool blown = false;
    int turnEnds = 0;
};

// A toy: a baby penguin collected on the ground, or a token collected
// wherever it rests.
template <int32_t Type, Capability Kind>
class TestToy : public AbstractToy {
public:
    TestToy() {
        _objectType = Type;
        declare({Kind});
    }
    void prepareToCollect() override { ++prepared; }
    int prepared = 0;
};
using TestBabyPenguin = TestToy<GameObjectId::OBJECT_TOY_BABY_PENGUIN1, Capability::IGroundCollectedToy>;
using TestToken = TestToy<GameObjectId::OBJECT_TOY_ANCHOR_CUBE_COMMON, Capability::ICollectedToy>;

// A level whose layout may hold the kinds above by their type ids.
class TurnEndFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        use<TestOil>(GameObjectId::OBJECT_TASKITEM_OIL);
        use<TestOilRig>(GameObjectId::OBJECT_TASKITEM_OIL_RIG);
        use<TestMinion>(GameObjectId::OBJECT_TASKITEM_BEAR_MINION);
        use<TestPlainKind<GameObjectId::OBJECT_TASKITEM_CONE>>(GameObjectId::OBJECT_TASKITEM_CONE);
        use<TestPlainKind<GameObjectId::OBJECT_TASKITEM_OIL_JEWEL_GREEN>>(
            GameObjectId::OBJECT_TASKITEM_OIL_JEWEL_GREEN);
        use<TestChameleon>(GameObjectId::OBJECT_BLOCK_CHAMELEON_RED);
        use<TestTimeBomb>(GameObjectId::OBJECT_BLOCK_RED_TIME_BOMB);
        use<TestBabyPenguin>(GameObjectId::OBJECT_TOY_BABY_PENGUIN1);
        use<TestToken>(GameObjectId::OBJECT_TOY_ANCHOR_CUBE_COMMON);
    }

    static GameObjectPtr firstOfType(int32_t type) {
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object && object->objectType() == type)
                return object;
        }
        return nullptr;
    }

    template <class T>
    static std::shared_ptr<T> at(int32_t column, int32_t row) {
        return std::dynamic_pointer_cast<T>(GameFieldView::getObjectFromCell(column, row));
    }
};

}  // namespace dromly::testing

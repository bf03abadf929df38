#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/SoundsManager.h"
#include "platform/display/EventListener.h"
#include "platform/display/Sprite.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/BoosterManager.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/HintManager.h"
#include "single/board/managers/MatchManager.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/managers/ReshuffleManager.h"
#include "single/board/runtime/GoalsBarPort.h"
#include "single/events/ScoreEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly {

// The level's private managers, for tests that drive or read them.
class GameControllerTestAccess {
public:
    static HintManager& hints(GameController& controller) { return *controller._hintManager; }
    static ReshuffleManager& reshuffle(GameController& controller) { return *controller._reshuffleManager; }
    static BoosterManager& boosters(GameController& controller) { return *controller._boosterManager; }
};

}  // namespace dromly

namespace dromly::testing {

// A goals bar of the tests: the icons at points of the test's choosing (one
// for every goal, or each goal its own), and the blinks it was asked for.
class TestGoalsBar : public GoalsBarPort {
public:
    explicit TestGoalsBar(platform::Point icon) : icon(icon) {}
    explicit TestGoalsBar(std::vector<platform::Point> icons) : icons(std::move(icons)) {}
    platform::Point goalIconPosition(std::size_t goal) const override {
        return goal < icons.size() ? icons[goal] : icon;
    }
    void blinkGoal(std::size_t goal) override { blinks.push_back(goal); }
    void updateGoalsText() override { ++textUpdates; }
    void updateGoalsVisual() override {}

    platform::Point icon;
    std::vector<platform::Point> icons;
    std::vector<std::size_t> blinks;
    int textUpdates = 0;
};

// A level played on a running engine, as the game screen starts it (without
// its start sequence): the level's goals and moves in the game model, the
// board built and the engine on the frames. The sounds the board plays are
// registered, and the events it sends on the bus are heard.
class EngineFixture : public LevelFixture {
protected:
    // What an event heard on the bus said.
    struct Heard {
        std::string type;
        int32_t score = 0;
        platform::Value pos;
        int32_t color = 0;
        std::string trigger;
        platform::Value triggerValue;
    };
    using Goals = std::vector<std::pair<int32_t, int32_t>>;

    void SetUp() override {
        LevelFixture::SetUp();
        for (const std::string& sound :
             {MatchManager::MATCH_SOUND, MatchManager::NO_MATCH_SOUND, MatchManager::SNOWBALLS_SOUND,
              MatchManager::SHIP_SUCK_IN_SOUND, MatchManager::BOSS_IMMUNE_SOUND})
            registerSound(sound);
    }

    void TearDown() override {
        GoalManager::setGoalsBar(nullptr);
        GameModel::SCORING = platform::Value();
        LevelFixture::TearDown();
    }

    // The level's goals as (target, amount), each still to arrive in full.
    static void setGoals(const Goals& goals) {
        GameModel::Tasks tasks;
        for (const auto& [target, amount] : goals)
            tasks.push_back(GenericVO::makeShared<TaskVO>({{"target", target}, {"amount", amount}}));
        for (const auto& task : tasks)
            task->setAchieved(task->amount());
        Context::gameModel().setTasks(std::move(tasks));
    }

    GameFieldView& playLevel(const std::vector<std::string>& rows, const Goals& goals = {},
                             int32_t moves = 20, platform::Value settings = platform::Value::object()) {
        loadLevel(rows, std::move(settings));
        controller.reset();
        controller = std::make_unique<GameController>();
        setGoals(goals);
        Context::gameModel().setMovesLeft(moves);
        objectsLayer = std::make_shared<platform::Sprite>();
        charactersLayer = std::make_shared<platform::Sprite>();
        controller->generateLevel(*Context::levelsModel().getLevel(LEVEL), objectsLayer, charactersLayer);
        controller->startGame();
        console.clear();
        return registry();
    }

    // Frames until the engine has judged the built board settled.
    void settle() {
        for (int i = 0; i < 10 && !settled(); ++i)
            frames(1);
        ASSERT_TRUE(settled());
    }
    static bool settled() { return GameController::isBoardStable() && GameController::wasBoardStable(); }
    // Frames until the move and all it set going are over.
    void finishMove() {
        for (int frame = 0; frame < 900 && !settled(); ++frame)
            frames(1);
        ASSERT_TRUE(settled());
    }
    // What each goal still asks for, in the goals' order.
    static std::vector<int32_t> goalsLeft() {
        std::vector<int32_t> left;
        for (const auto& task : Context::gameModel().tasks())
            left.push_back(task->amount());
        return left;
    }

    void tap(int32_t column, int32_t row) { controller->processObjects(cell(column, row)); }

    void hear(const std::string& type) {
        Context::dispatcher()->addEventListener(
            type, platform::EventListener([this](platform::Event& event) {
                Heard entry;
                entry.type = event.type();
                if (auto* score = dynamic_cast<ScoreEvent*>(&event)) {
                    entry.score = score->score();
                    entry.pos = score->pos();
                    entry.color = score->color();
                }
                if (auto* tutorial = dynamic_cast<TutorialEvent*>(&event)) {
                    entry.trigger = tutorial->trigger().value_or("");
                    entry.triggerValue = tutorial->triggerValue();
                }
                heard.push_back(std::move(entry));
            }));
    }
    std::vector<Heard> heardOf(const std::string& type) const {
        std::vector<Heard> found;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(found),
                     [&type](const Heard& entry) { return entry.type == type; });
        return found;
    }

    bool played(const std::string& sound) const { return Context::soundsManager().isPlaying(sound); }

    // The points of score words, as the game data gives them.
    static void scoring(platform::Value table) { GameModel::SCORING = std::move(table); }

    std::shared_ptr<TestGoalsBar> goalsBarAt(float x, float y) {
        auto bar = std::make_shared<TestGoalsBar>(platform::Point(x, y));
        Context::bindSlot(&GoalManager::setGoalsBar, bar);
        return bar;
    }
    std::shared_ptr<TestGoalsBar> goalsBarWith(std::vector<platform::Point> icons) {
        auto bar = std::make_shared<TestGoalsBar>(std::move(icons));
        GoalManager::setGoalsBar(bar);
        return bar;
    }

    std::vector<Heard> heard;
};

}  // namespace dromly::testing

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/events/ScreenEvent.h"
#include "platform/display/Event.h"
#include "platform/display/EventListener.h"
#include "single/controller/AutoPopController.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"

namespace dromly::testing {

// One event heard on the bus, with the payload it carried.
struct Heard {
    std::string type;
    platform::Value data;
};

// The application started the way `main` starts it, with a small level
// catalogue, a player record and every level and score event written down.
class GameModelFixture : public ModelFixture {
protected:
    static inline const std::vector<std::string> HEARD_TYPES = {
        GameEvent::START_GAME,        GameEvent::PAUSE_GAME,    GameEvent::RESUME_GAME,
        GameEvent::MOVES_LEFT_CHANGE, GameEvent::END_GAME,      GameEvent::ADS,
        ScreenEvent::CHANGE_SCREEN,   ScoreEvent::SCORE_UPDATE, TutorialEvent::CLOSE_TUTORIAL};

    void TearDown() override {
        GameModel::SCORING = nullptr;
        AutoPopController::registerGameEndData(nullptr);
        ModelFixture::TearDown();
    }

    static platform::Value levelConfig() {
        platform::Value config = defaultConfig();
        config["STARS_PRIZE"] = {10, 20, 30};
        return config;
    }

    // A row of LEVELS: number, mode, star percents, settings, layout.
    static platform::Value levelRow(int32_t number, const std::string& mode, const platform::Value& settings,
                                    const platform::Value& stars = {30, 60, 100}) {
        return platform::Value::array({number, mode, stars, settings, platform::Value::array({"1 2 3"})});
    }

    // Level 1 a score level of 20 moves and score 1000; level 2 a time level
    // of 60.7 s; level 3 a tasks level with two goals and the loser's moves;
    // level 4 a collect level.
    static platform::Value catalogue() {
        return platform::Value::array(
            {levelRow(1, "score", {{"moves", 20}, {"score", 1000}}),
             levelRow(2, "time", {{"time", 60.7}, {"score", 500}}),
             levelRow(3, "tasks",
                      {{"moves", 25},
                       {"score", 800},
                       {"failedAttempts", {3, 6}},
                       {"addMoves", {2, 4}},
                       {"tasks",
                        {{{"taskType", "colorTask"}, {"target", 1}, {"amount", 12}},
                         {{"taskType", "specialTask"}, {"target", 300}, {"amount", 4}}}}}),
             levelRow(4, "collect", {{"moves", 15}, {"score", 600}})});
    }

    // The record of a player with these results on level `level`.
    static platform::Value playerRecord(int32_t level, std::optional<int32_t> best, int32_t stars = 0,
                                        int32_t fails = 0) {
        platform::Value record = {{"userId", "fb77"}, {"coins", 100}, {"currentTime", 1700000000}};
        if (best) {
            record["levelNums"] = {level};
            record["highScores"] = {*best};
            record["levelStars"] = {stars};
            record["levelFails"] = {fails};
            record["fuuuFactor"] = {0};
        }
        return record;
    }

    void startLevels(const platform::Value& record = playerRecord(1, std::nullopt),
                     platform::Value config = levelConfig(),
                     const platform::DeviceFacts& facts = androidFacts(), int width = 1080,
                     int height = 2340) {
        startOn(facts, width, height, std::move(config));
        feed(record);
    }
    void startLevelsInBrowser(const platform::Value& record = playerRecord(1, std::nullopt)) {
        startInBrowser(levelConfig());
        feed(record);
    }

    // What the start-up feeding gives the models, and the events written down.
    void feed(const platform::Value& record) {
        Context::levelsModel().loadLevels(catalogue());
        user().loadUserData(record);
        lives().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
        for (const std::string& type : HEARD_TYPES)
            Context::dispatcher()->addEventListener(type, this, &GameModelFixture::onHeard);
    }

    void onHeard(platform::Event& event) {
        platform::Value data;
        if (auto* generic = dynamic_cast<GenericEvent*>(&event))
            data = generic->toObject();
        heard.push_back({event.type(), data});
    }

    std::vector<std::string> heardTypes() const {
        std::vector<std::string> types;
        for (const Heard& h : heard)
            types.push_back(h.type);
        return types;
    }
    std::vector<Heard> heardOf(const std::string& type) const {
        std::vector<Heard> found;
        for (const Heard& h : heard)
            if (h.type == type)
                found.push_back(h);
        return found;
    }

    // Starts the level and lets the board take play, as the game screen does.
    void play(int32_t level) {
        game().startGame(level, platform::Value::array({"stripes"}));
        game().setPlaying(true);
    }

    void hear(const std::string& word, const platform::Value& data = nullptr) {
        ScoreEvent event(word, data);
        Context::dispatcher()->dispatchEvent(event);
    }

    GameModel& game() { return Context::gameModel(); }

    std::vector<Heard> heard;
};

}  // namespace dromly::testing

#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/TaskVO.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {

// A board under the difficulty system: a rigged level whose attempt takes
// the mode asked for, with the estimate started on its board.
inline constexpr int32_t JELLY = 8;

inline std::vector<std::string> square(int size, const std::string& code = "2") {
    std::string row = code;
    for (int i = 1; i < size; ++i)
        row += " " + code;
    return std::vector<std::string>(static_cast<std::size_t>(size), row);
}

inline platform::Value colorList(int32_t colors) {
    platform::Value list = platform::Value::array();
    for (int32_t color = 1; color <= colors; ++color)
        list.push_back(color);
    return list;
}

// The spawn rates by cube type.
inline std::map<int32_t, int32_t> rates() {
    std::map<int32_t, int32_t> byType;
    for (const platform::Value& entry : GameController::getPhysicsManager()->regularCubeRates())
        byType[ValueConvert::toInt32(ObjectUtil::member(entry, "objectType"))] =
            ValueConvert::toInt32(ObjectUtil::member(entry, "rate"));
    return byType;
}

// The rates, sorted, whichever colours were drawn to hold them.
inline std::vector<int32_t> sortedRates() {
    std::vector<int32_t> list;
    for (const auto& [type, rate] : rates())
        list.push_back(rate);
    std::sort(list.begin(), list.end());
    return list;
}

class RigFixture : public EngineFixture {
protected:
    using Rig = RigSystemManager;

    void SetUp() override {
        EngineFixture::SetUp();
        Rig::restoreDefaults();
        Context::userModel().loadUserData({{"userId", "player"}});
    }
    void TearDown() override {
        Rig::restoreDefaults();
        EngineFixture::TearDown();
    }

    struct Attempt {
        std::string mode = Rig::RIG_MODE_REGULAR;
        int32_t colors = 5;
        // Goals beside the jelly goal that sets the work left.
        Goals colorGoals;
        bool enabled = true;
        platform::Value charges = platform::Value::array();
        bool chargesEnabled = false;
        std::vector<std::string> rows = square(4);
        std::vector<std::pair<int32_t, double>> prices = {{JELLY, 1}};
        int32_t aheadPercent = 10;
        // The level's colours by type, in place of the first `colors`.
        std::vector<int32_t> colorTypes = {};

        static Attempt of(int32_t levelColors, const std::string& attemptMode = Rig::RIG_MODE_REGULAR) {
            Attempt attempt;
            attempt.colors = levelColors;
            attempt.mode = attemptMode;
            return attempt;
        }
        Attempt& withGoals(Goals goals) {
            colorGoals = std::move(goals);
            return *this;
        }
        Attempt& switchedOn(bool on) {
            enabled = on;
            return *this;
        }
        // The charge table, and charges tuned instead of the spawn rates.
        Attempt& withCharges(platform::Value table) {
            charges = std::move(table);
            chargesEnabled = true;
            return *this;
        }
        Attempt& on(std::vector<std::string> board, std::vector<std::pair<int32_t, double>> levelPrices) {
            rows = std::move(board);
            prices = std::move(levelPrices);
            return *this;
        }
        Attempt& ahead(int32_t percent) {
            aheadPercent = percent;
            return *this;
        }
        Attempt& withColorTypes(std::vector<int32_t> types) {
            colorTypes = std::move(types);
            return *this;
        }
    };

    // A rigged level of 100 moves whose estimate starts at 100: a jelly goal
    // of 100, none on the board, at 1 each (other goals are free), so the
    // jelly still needed is the matches-needed percent.
    void start(const Attempt& attempt) {
        platform::Value prices = platform::Value::array();
        for (const auto& [type, price] : attempt.prices)
            prices.push_back({{"ids", {type}}, {"value", price}, {"offBoardValue", price}});
        const bool easy = attempt.mode == Rig::RIG_MODE_EASY;
        Rig::loadData(
            {{"RIG_SYSTEM_ENABLED", attempt.enabled},
             {"AHEAD_PERCENT", attempt.aheadPercent},
             {"RIG_KICK_START_MOVES_PERCENT", 20},
             {"RIG_KICK_5_COLORS", 5},
             {"RIG_STEP_5_COLORS", 5},
             {"RIG_KICK_4_COLORS", 2},
             {"RIG_STEP_4_COLORS", 2},
             {"RIG_KICK_3_COLORS", 6},
             {"RIG_STEP_3_COLORS", 5},
             {"RIG_ANIMAL_CHARGES_ENABLED", attempt.chargesEnabled},
             {"REQUIRED_MOVES", prices},
             {"RIG_ANIMAL_CHARGES", attempt.charges},
             {"RIG_SYSTEM_SEGMENTS",
              platform::Value::array(
                  {{{"levelsRange", {1, 999}},
                    {"attempts", platform::Value::array(
                                     {{{"range", {1, 999}}, {"rigChance", 1}, {"closeChance", {0, 1}}}})},
                    {"easyMode",
                     {{"failedAttempts", easy ? 0 : 999},
                      {"attempts",
                       platform::Value::array({{{"range", {1, 999}}, {"easyModeChance", 1}}})}}}}})}});
        Goals goals = {{JELLY, 100}};
        goals.insert(goals.end(), attempt.colorGoals.begin(), attempt.colorGoals.end());
        playLevel(attempt.rows, goals, 100,
                  {{"isRigged", true},
                   {"objectTypes", attempt.colorTypes.empty() ? colorList(attempt.colors)
                                                              : platform::Value(attempt.colorTypes)}});
        Rig::selectRigMode();
        ASSERT_EQ(Rig::getRigMode(), attempt.mode);
        Rig::init();
    }
    // An update with the moves left and the jelly still needed, both in
    // percent of the start.
    static void update(int32_t movesPercent, int32_t workPercent) {
        Context::gameModel().tasks()[0]->setAchieved(workPercent);
        Context::gameModel().setMovesLeft(movesPercent);
        Rig::updateRigSystem(false);
    }
};

}  // namespace dromly::testing

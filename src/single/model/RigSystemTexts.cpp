/*
 * Builds the text lines of the difficulty system's debug panels from the current game state. One
 * part formats the figures held by RigSystemManager, the other sorts the physics manager's list of
 * cube rates into a fixed colour order. No result is kept between calls, so a panel has to ask
 * again to show newer figures.
 */
#include "single/model/RigSystemTexts.h"

#include <array>

#include "core/utils/MathUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/model/RigSystemManager.h"

namespace dromly {

namespace {

std::string rounded(double number) {
    return ValueConvert::numberText(MathUtil::roundHalfUp(number));
}

std::string truth(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::vector<std::string> RigSystemTexts::statistics() {
    using Rig = RigSystemManager;
    return {"MATCHES NEEDED: " + rounded(Rig::getCurrentMatchesNeededCount()) + " (" +
                rounded(Rig::getCurrentMatchesNeededPercent()) + "%)",
            "MOVES LEFT: " + std::to_string(Rig::getMovesLeftCount()) + "(" +
                rounded(Rig::getMovesLeftPercent()) + "%)",
            "IS PLAYER AHEAD: " + truth(Rig::getIsPlayerAhead()), "RIG ACTIVE: " + Rig::getRigActiveStr(),
            "WIN IN 4 MOVES: " + truth(Rig::getWinIn4MovesFlag()) + " [" +
                rounded(Rig::getWinIn4MovesMatchesNeededCount()) + "]"};
}

std::vector<std::string> RigSystemTexts::rates() {
    static const std::array<const char*, 5> LETTERS = {"R=", "Y=", "G=", "B=", "P="};
    // All slots start at 0, so a colour without an entry reads "0", and so do all five when there
    // is no physics manager.
    std::array<double, 5> byColor{};
    if (PhysicsManager* physics = GameController::getPhysicsManager()) {
        const platform::Value& entries = physics->regularCubeRates();
        for (std::size_t i = 0; entries.is_array() && i < entries.size() && i < byColor.size(); ++i) {
            const int32_t type = ValueConvert::toInt32(ObjectUtil::member(entries[i], "objectType"));
            // Types 1 to 5 go to slots 0 to 4, so type 3 lands under "G="; the check keeps any
            // other type from writing outside the array.
            if (type >= 1 && type <= 5)
                byColor[static_cast<std::size_t>(type - 1)] =
                    ValueConvert::toNumber(ObjectUtil::member(entries[i], "rate"));
        }
    }
    std::vector<std::string> texts;
    // The test for above 0 also turns a negative or not-a-number rate into "0".
    for (std::size_t i = 0; i < LETTERS.size(); ++i)
        texts.push_back(LETTERS[i] +
                        (byColor[i] > 0 ? ValueConvert::numberText(byColor[i]) : std::string("0")));
    return texts;
}

}  // namespace dromly

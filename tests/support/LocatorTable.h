#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace dromly::testing {

// The locator's whole table, in the order the game creates its services.
inline const std::vector<std::string> LOCATOR_TABLE = {
    "AssetsManager",   "LayersManager",    "ScreensManager",  "PopUpManager",   "StorageManager",
    "SoundsManager",   "LangManager",      "EventsMap",       "SoundsMap",      "CallsMap",
    "StatsController", "StatsController",  "ServiceCaller",   "LoadController", "UserModel",
    "FriendsModel",    "HelpersModel",     "LivesModel",      "LevelsModel",    "GameModel",
    "ProfileModel",    "DailyBonusModel",  "TutorialsModel",  "ProductsModel",  "CrossPromotionModel",
    "AdsModel",        "EndGameLoopModel", "AdMediationModel"};

// The table's entries whose class the game has, in the table's order.
inline std::vector<std::string> inTableOrder(const std::vector<std::string>& registered) {
    std::vector<std::string> expected;
    std::vector<std::string> left = registered;
    for (const auto& name : LOCATOR_TABLE) {
        auto found = std::find(left.begin(), left.end(), name);
        if (found == left.end())
            continue;
        expected.push_back(name);
        left.erase(found);
    }
    return expected;
}

}  // namespace dromly::testing

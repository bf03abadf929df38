#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/clock/ScheduledCall.h"
#include "platform/value/Value.h"

namespace dromly {

class GenericEvent;

// What pops up by itself each time the level map shows: the level end panel
// of the level just played, the map's house building, a tutorial trigger,
// an advert trigger and the offers the server's rules allow (welcome,
// special sale, coins, rating, liking, daily bonus, sharing, cross
// promotion). The list is made in a fixed order when the map shows and is
// let out one event at a time, only while no panel is open, looking again
// every 500 ms. A level start panel or a tutorial drops what still waits,
// except the house building.
//
// A class of static members: it has no instance. What belongs to one run of
// the application (the last level's summary, the list, the launch flags)
// lives as long as the locator it was first used with.
class AutoPopController {
public:
    // The rule names asked for.
    static inline const std::string WELCOME_PANEL_RULE = "welcomePanel";
    static inline const std::string SPECIAL_OFFER_RULE = "specialOffer";
    static inline const std::string COINS_PANEL_RULE = "coinsPanel";
    static inline const std::string RATE_GAME_RULE = "rateGame";
    static inline const std::string LIKE_GAME_RULE = "likeGame";
    static inline const std::string INVITE_FRIENDS_RULE = "inviteFriends";
    static inline const std::string SEND_GIFTS_RULE = "sendGifts";
    static inline const std::string SEND_LIVES_RULE = "sendLives";
    static inline const std::string DAILY_BONUS_RULE = "dailyBonus";
    static inline const std::string CROSS_PROMOTION_RULE = "crossPromotion";

    // The user record's key of the once-a-day stamps (Unix milliseconds by
    // rule name).
    static inline const std::string TIME_STAMPS_KEY = "autoPopTimeStamps";
    static inline double RELEASE_INTERVAL_MS = 500;
    static inline double ONCE_PER_DAY_MS = 86400000;

    // The rules of the start-up reply's `autoPop`, by rule name; null until
    // an online start-up sets them.
    static inline platform::Value AUTO_POP;

    AutoPopController() = delete;

    // Keeps the summary of the level that just ended for the next return to
    // the map: {levelNo, xpPoints, score, bestScore, overallScore, stars,
    // prize, ending, isHighScore, tasksDone, scoreDone}.
    static void registerGameEndData(platform::Value summary);
    // Null when no level ended since the last list was built.
    static const platform::Value& gameEndData();

    // The map shows: a new list replaces whatever still waits, and its first
    // events go out at once.
    static void showAutoPopElements();
    // The next step of the list drops it, sending only the house building.
    static void clearPendingEvents();
    // The map was hidden: the rules that show at launch had their chance.
    static void clearJustLaunched();

    // Whether the rule lets its offer show now. Draws its chances, uses up
    // its launch flag and stores its once-a-day stamp as it goes.
    static bool rulePasses(const std::string& name, int32_t levelNo = 0, bool facebookRequired = true);

    // The events still waiting, first to go first.
    static std::deque<std::string> pendingTypes();

private:
    using PreparedEvent = std::shared_ptr<GenericEvent>;
    using List = std::deque<PreparedEvent>;

    struct Run {
        explicit Run(bool withLocator) : bound(withLocator) {}
        ~Run() { releaseTimer.cancel(); }
        bool bound;
        platform::Value gameEndData;
        List pending;
        // Counts the lists made, so a step of a replaced list does nothing.
        uint64_t listNo = 0;
        platform::ScheduledCall releaseTimer;
        bool forcedClear = false;
        // Rules already tried at launch; none once the map was first hidden.
        std::optional<std::set<std::string>> launchFlags = std::set<std::string>{};
    };

    static Run& run();
    static void releaseStep(uint64_t listNo);
    static void dropList(Run& current);
    static void dispatch(GenericEvent& event);
    static bool goesOnAtOnce(const std::string& type);

    // The list, in the order the offers are tried.
    static List buildList(int32_t levelNo, bool setStarted);
    static void addLevelEnd(List& list, bool setStarted);
    static void addOffers(List& list, int32_t levelNo, bool setStarted);
    static void addRateOrLike(List& list, int32_t levelNo);
    static void addPassedFriend(List& list, int32_t levelNo);
    static void addFriendsOffer(List& list, int32_t levelNo);
    static void addDailyBonus(List& list);
    static void addAfterLevel(List& list, int32_t levelNo, bool setStarted);
    static void addShares(List& list, int32_t levelNo);
    static void addCrossPromotion(List& list);
    static void addHouseBuilding(List& list, int32_t levelNo);
    static void addEndGameTutorial(List& list);

    static bool ruleShows(platform::Value& rule, const std::string& name, int32_t levelNo);
    static bool passesOncePerDay(const std::string& name);

    static inline std::shared_ptr<Run> _run;
};

}  // namespace dromly

// The automatic pop-ups of the started application: the list made when the
// map shows, its release on the virtual clock, and the server's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GenericEvent.h"
#include "core/managers/MobileStorageManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/RandomSource.h"
#include "platform/display/EventDispatcher.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/CallsMap.h"
#include "single/controller/EventsMap.h"
#include "single/controller/SetupMap.h"
#include "single/events/AdEvent.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/FriendsModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/view/bars/ButtonsBar.h"
#include "tests/src/single/model/ModelFixture.h"
#include "tests/support/PlainPanel.h"

namespace dromly::testing {
namespace {

using platform::Value;
using P = OpenPanelEvent;

// One event the controller sent: when, what, with what.
struct Sent {
    // Milliseconds on the virtual clock. The placeholder returned by lastSent has -1 here, a time
    // the running clock does not show, so tests read -1 as "was not sent".
    double at;
    std::string type;
    // Null when the event is not a GenericEvent and so has no record to give.
    Value data;
};

// The recorder listens to these types and no others. A new kind of pop-up has to be added here, or
// the exact sequence checks below will not see it being sent.
const std::vector<std::string> SENT_TYPES = {MapEvent::BUILD_HOUSE_PREPARE_EVENT,
                                             MapEvent::PLAY_RIG_COLLAPSE_EVENT,
                                             MapEvent::BUILD_HOUSE_EVENT,
                                             TutorialEvent::TRIGGER_TUTORIAL,
                                             AdEvent::TRIGGER_AD,
                                             P::LEVEL_END_PANEL,
                                             P::LEVEL_END_PANEL_EGL,
                                             OpenAlertEvent::OFFLINE_ALERT_END_EGL,
                                             P::WELCOME_PANEL,
                                             P::SALE_PANEL,
                                             P::ADD_CURRENCY_PANEL,
                                             P::RATE_PANEL,
                                             P::LIKE_PANEL,
                                             P::DAILY_BONUS_PANEL,
                                             P::SHARE_PANEL,
                                             P::CROSS_PROMOTION_PANEL,
                                             P::PASSED_FRIEND_PANEL,
                                             P::INVITE_FRIENDS_PANEL,
                                             P::SEND_LIVES_PANEL};

// A finished level as the game reports it. Just the level and the ending vary; the remaining
// values are the same for each call, so tests can compare the whole record with a second call of
// summary().
Value summary(int32_t level, const std::string& ending = "endSuccess") {
    return {{"levelNo", level},     {"xpPoints", 120},   {"score", 1200},    {"bestScore", 1200},
            {"overallScore", 5000}, {"stars", 2},        {"prize", 25},      {"ending", ending},
            {"isHighScore", true},  {"tasksDone", true}, {"scoreDone", true}};
}

// A friend as the server sends one, with a score on each level up to `furthest`.
Value friendAt(const std::string& id, const std::string& name, int32_t furthest) {
    // The three arrays are parallel: one index means the same level in each. A level n gets 500 +
    // n points, so 505 on level 5, which is below the 1000 points startWith gives the player.
    Value numbers = Value::array(), scores = Value::array(), stars = Value::array();
    for (int32_t level = 1; level <= furthest; ++level) {
        numbers.push_back(level);
        scores.push_back(500 + level);
        stars.push_back(1);
    }
    return {{"userId", id},         {"username", name},     {"photoPath", "https://pics.test/" + id},
            {"levelNums", numbers}, {"highScores", scores}, {"levelStars", stars}};
}

Value levelRow(int32_t number, const std::string& mode = "tasks") {
    // The row is read by position, so the order of its entries matters. The tests vary the number
    // and the mode and leave the rest alike.
    return Value::array({number, mode, {30, 60, 100}, Value::object(), {"1 2"}});
}

// Runs the controller inside a started application and records in `sent` what it dispatches. A
// test sets the rules, calls backOnTheMap(), then advances the virtual clock and closes panels to
// let the waiting events out one by one.
class AutoPopControllerTest : public ModelFixture {
protected:
    // These values are static and outlive the application, so each is reset for the next test.
    // Clearing the draw also matters for lifetime: some tests install a lambda that refers to
    // their own local variables, which are gone once the test body returns.
    void TearDown() override {
        AutoPopController::AUTO_POP = nullptr;
        SetupMap::FIRST_RUN = false;
        ButtonsBar::ENABLE_DAILY_BONUS = true;
        CallsMap::hasLiked = false;
        HelpersModel::ENABLE_LIFE_GIFT = false;
        RandomSource::setDraw({});
        ModelFixture::TearDown();
    }

    // A player on a phone who has won levels 1 to `won` of a catalogue of
    // ten, back on the map.
    void startWith(int32_t won = 5, const std::string& userId = "fb77",
                   std::vector<std::string> modes = std::vector<std::string>(10, "tasks")) {
        // The application comes first, since the models, the dispatcher and the user reached below
        // belong to it.
        start();
        Value levels = Value::array();
        for (std::size_t i = 0; i < modes.size(); ++i)
            levels.push_back(levelRow(static_cast<int32_t>(i + 1), modes[i]));
        Context::levelsModel().loadLevels(levels);
        user().setUserId(userId);
        Value numbers = Value::array(), stars = Value::array(), scores = Value::array();
        // Each won level adds one entry to all three arrays, with 3 stars and 1000 points. The
        // last one, `won`, thereby becomes the highest completed level, which many of the rules
        // compare with.
        for (int32_t level = 1; level <= won; ++level) {
            numbers.push_back(level);
            stars.push_back(3);
            scores.push_back(1000);
        }
        user().loadUserData({{"userId", userId},
                             {"levelNums", numbers},
                             {"levelStars", stars},
                             {"highScores", scores},
                             {"currentTime", 1700000000}});
        // An empty record lets no rule pass, so an offer appears only in a test that adds its
        // rule.
        rules(Value::object());
        for (const auto& type : SENT_TYPES)
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& e) {
                    Value data = nullptr;
                    // Panel and map events differ in class; the cast takes the record from those
                    // that carry one and leaves null for the others.
                    if (auto* generic = dynamic_cast<GenericEvent*>(&e))
                        data = generic->toObject();
                    // The listener runs inside the dispatch, so the time noted is the moment of
                    // sending and the order in the vector is the order of release.
                    sent.push_back({clock.milliseconds(), e.type(), data});
                }));
        route(P::LEVEL_END_PANEL);
    }

    // Replaces the whole set of rules. Rules set before are gone, unlike with rule() below.
    void rules(Value autoPop) { Context::bindSlot(AutoPopController::AUTO_POP, std::move(autoPop)); }
    // Adds or replaces one rule and keeps the others. It works on a copy and binds the result
    // again, and starts from an empty record when AUTO_POP is null or otherwise not an object.
    void rule(const std::string& name, Value settings) {
        Value all = AutoPopController::AUTO_POP.is_object() ? AutoPopController::AUTO_POP : Value::object();
        all[name] = std::move(settings);
        rules(all);
    }
    // Lets a request for this panel open a plain one, which then counts as open and makes later
    // pop-ups wait until it is closed.
    void route(const std::string& id) {
        Context::eventsMap().setPanelClass(id, EventsMap::shown<PlainPanel>());
    }

    // The map shows after a level that ended so.
    void backOnTheMap(const Value& levelSummary = nullptr) {
        // The summary has to be registered before the map shows, because the list of pop-ups is
        // made from it at that moment. Without an argument nothing is registered, as when the
        // player reaches the map without having played.
        if (!levelSummary.is_null())
            AutoPopController::registerGameEndData(levelSummary);
        AutoPopController::showAutoPopElements();
    }

    std::vector<std::string> sentTypes() const {
        std::vector<std::string> types;
        for (const auto& s : sent)
            types.push_back(s.type);
        return types;
    }
    // Searches from the newest event back. When the type was not sent it returns a shared
    // placeholder with time -1 and null data, so callers need no separate check. A found reference
    // points into `sent` and is valid just until that vector grows or is cleared.
    const Sent& lastSent(const std::string& type) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->type == type)
                return *it;
        static const Sent none{-1, "", nullptr};
        return none;
    }
    // Closing alone releases nothing that waits on the timer; the tests advance the clock
    // afterwards to reach the next look.
    void closeOpenPanels() { Context::popUpManager().closeAllPanels(); }
    double now() const { return clock.milliseconds(); }

    std::vector<Sent> sent;
};

// --- Release ---------------------------------------------------------------------

TEST_F(AutoPopControllerTest, AfterAWonLevelThePanelComesFirstAndTheHouseIsBuiltOnceItIsClosed) {
    startWith(5);
    // Any number would do; 3 is chosen so that it can be recognised as the parameter of the advert
    // trigger further down.
    Context::gameModel().setGameSessionsCounter(3);
    const double t0 = now();
    backOnTheMap(summary(5));

    // The first three events go out within the call itself, with no clock step. The third opens a
    // panel, and that stops the release.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, MapEvent::BUILD_HOUSE_PREPARE_EVENT);
    EXPECT_EQ(sent[0].data["levelNo"], 5);
    EXPECT_EQ(sent[1].type, TutorialEvent::TRIGGER_TUTORIAL);
    EXPECT_EQ(sent[1].data["trigger"], "returnToMap");
    EXPECT_EQ(sent[1].data["triggerValue"], 6) << "the next level";
    EXPECT_EQ(sent[2].type, P::LEVEL_END_PANEL);
    EXPECT_EQ(sent[2].data["initObj"], summary(5)) << "the whole summary";
    for (const auto& s : sent)
        EXPECT_EQ(s.at, t0) << s.type << ": back to back";
    EXPECT_EQ(Context::popUpManager().panelsNo(), 1) << "the level end panel is open";
    EXPECT_TRUE(AutoPopController::gameEndData().is_null()) << "the summary is used up";

    // The queue is looked at every 500 ms. Closing at 2200 falls between the looks at 2000 and
    // 2500, so the next event leaves at 2500 and the two after it at 3000 and 3500, all within the
    // 4200 reached below.
    clock.advance(2200);
    EXPECT_EQ(sent.size(), 3u) << "waiting while the panel is open";
    closeOpenPanels();
    clock.advance(2000);
    ASSERT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, TutorialEvent::TRIGGER_TUTORIAL,
                                        P::LEVEL_END_PANEL, AdEvent::TRIGGER_AD,
                                        MapEvent::PLAY_RIG_COLLAPSE_EVENT, MapEvent::BUILD_HOUSE_EVENT}));
    EXPECT_EQ(sent[3].at, t0 + 2500) << "the first look after the panel began to close";
    EXPECT_EQ(sent[3].data["trigger"], "LevelAttempt");
    EXPECT_EQ(sent[3].data["param"], 3);
    EXPECT_EQ(sent[4].at, t0 + 3000);
    EXPECT_EQ(sent[5].at, t0 + 3500);
    EXPECT_EQ(sent[5].data["levelNo"], 5);
    EXPECT_TRUE(AutoPopController::pendingTypes().empty());
}

TEST_F(AutoPopControllerTest, AfterLevelOneTheHouseComesBeforeEverythingElse) {
    // With level 1 as the level just won, the collapse and the building move ahead of the tutorial
    // trigger and the panel. After other levels the same two come at the very end.
    startWith(1);
    const double t0 = now();
    backOnTheMap(summary(1));
    clock.advance(1000);
    ASSERT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT,
                                        MapEvent::PLAY_RIG_COLLAPSE_EVENT, MapEvent::BUILD_HOUSE_EVENT,
                                        TutorialEvent::TRIGGER_TUTORIAL, P::LEVEL_END_PANEL}));
    // The collapse goes at once, the house one step of 500 ms later, and the tutorial trigger and
    // the panel together on the step after that.
    const std::vector<double> times = {t0, t0, t0 + 500, t0 + 1000, t0 + 1000};
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(sent[i].at, times[i]) << sent[i].type;
    EXPECT_EQ(sent[2].data["levelNo"], 1);
}

TEST_F(AutoPopControllerTest, ALevelLostOrLeftStillShowsItsPanelAndBuildsItsHouse) {
    startWith(5);
    // Level 4 ended without a win while level 5 is the highest completed. The house events must
    // carry the level just played, not the highest one.
    backOnTheMap(summary(4, "endMovesOut"));
    closeOpenPanels();
    clock.advance(1000);
    EXPECT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, TutorialEvent::TRIGGER_TUTORIAL,
                                        P::LEVEL_END_PANEL, MapEvent::PLAY_RIG_COLLAPSE_EVENT,
                                        MapEvent::BUILD_HOUSE_EVENT}));
    EXPECT_EQ(lastSent(MapEvent::BUILD_HOUSE_EVENT).data["levelNo"], 4);
}

TEST_F(AutoPopControllerTest, WithoutALevelJustPlayedOnlyTheTutorialTriggerGoes) {
    startWith(5);
    // Two sessions are counted, so the absent advert trigger is due to there being no level
    // summary and not to a count of zero.
    Context::gameModel().setGameSessionsCounter(2);
    backOnTheMap();
    clock.advance(3000);
    EXPECT_EQ(sentTypes(), std::vector<std::string>{TutorialEvent::TRIGGER_TUTORIAL});
}

TEST_F(AutoPopControllerTest, ATutorialOnTheWayBackDropsTheRestButStillBuildsTheHouse) {
    startWith(5);
    // Clears the queue from within the dispatch of one of its own events, as a tutorial that
    // starts at this point would. The recorder was added earlier, in startWith. The release must
    // cope with its list vanishing while it is running.
    Context::dispatcher()->addEventListener(
        TutorialEvent::TRIGGER_TUTORIAL,
        platform::EventListener([](platform::Event&) { AutoPopController::clearPendingEvents(); }));
    backOnTheMap(summary(5));
    // The house is sent without any clock step. Its preparation has already gone out, so the
    // building must follow even though the rest of the list is dropped.
    EXPECT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, TutorialEvent::TRIGGER_TUTORIAL,
                                        MapEvent::BUILD_HOUSE_EVENT}))
        << "dropped at the very next step: no level end panel, no collapse";
    EXPECT_TRUE(AutoPopController::pendingTypes().empty());
    // Advancing the clock shows that no timer is left that would send the house a second time.
    clock.advance(2000);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(AutoPopControllerTest, TwoMapShowsInQuickSuccessionReleaseOnlyTheSecondList) {
    startWith(7);
    // A panel opened by hand blocks the queue before the first list is made. Its own request was
    // recorded too, so the record is cleared before counting starts.
    route(P::RATE_PANEL);
    OpenPanelEvent rate(P::RATE_PANEL);
    Context::dispatcher()->dispatchEvent(rate);
    sent.clear();
    // Both lists are made while the panel is open, 100 ms apart. The second must replace the
    // first, timer and all; otherwise the house of level 5 would be sent as well.
    backOnTheMap(summary(5));
    clock.advance(100);
    backOnTheMap(summary(7, "endExit"));
    EXPECT_TRUE(sent.empty()) << "a panel is open";
    // Two rounds are needed: the first close lets the list run up to its own level end panel, and
    // the second lets the collapse and the house follow.
    closeOpenPanels();
    clock.advance(3000);
    closeOpenPanels();
    clock.advance(3000);
    EXPECT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, TutorialEvent::TRIGGER_TUTORIAL,
                                        P::LEVEL_END_PANEL, MapEvent::PLAY_RIG_COLLAPSE_EVENT,
                                        MapEvent::BUILD_HOUSE_EVENT}));
    EXPECT_EQ(lastSent(MapEvent::BUILD_HOUSE_PREPARE_EVENT).data["levelNo"], 7);
    EXPECT_EQ(lastSent(MapEvent::BUILD_HOUSE_EVENT).data["levelNo"], 7);
    EXPECT_EQ(lastSent(P::LEVEL_END_PANEL).data["initObj"]["levelNo"], 7);
}

TEST_F(AutoPopControllerTest, ALoopLevelEndsOnTheLoopsPanelOrOfflineOnItsNotice) {
    startWith(5);
    // While a loop set is running, the same win leads to the loop's own end panel in place of the
    // ordinary one.
    Context::endGameLoopModel().setIsSetStarted(true);
    route(P::LEVEL_END_PANEL_EGL);
    backOnTheMap(summary(5));
    EXPECT_EQ(lastSent(P::LEVEL_END_PANEL_EGL).data["initObj"], summary(5));
    closeOpenPanels();
    clock.advance(2000);
    const std::vector<std::string> types = sentTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), P::SHARE_PANEL), 0) << "no sharing during a loop set";

    sent.clear();
    // Offline the loop panel is replaced by a notice that receives the same summary. The record
    // was cleared just before, so the time -1 below refers to this second visit.
    device.setReachable(false);
    backOnTheMap(summary(6));
    EXPECT_EQ(lastSent(OpenAlertEvent::OFFLINE_ALERT_END_EGL).data["initObj"], summary(6));
    EXPECT_EQ(lastSent(P::LEVEL_END_PANEL_EGL).at, -1);
}

TEST_F(AutoPopControllerTest, OffersFollowTheLevelEndPanelInTheirOrderEachAfterTheOneBeforeCloses) {
    // Level 5 is a boss level, and it is also the second entry of the unlock levels 3, 5 and 9.
    // One win thus earns two shares, one for the boss and one for zone 2.
    startWith(5, "GUEST1234", {"tasks", "tasks", "tasks", "tasks", "boss", "tasks"});
    Context::registerConfig({{"ZONE_UNLOCK_LEVELS", {3, 5, 9}}, {"FREE_LIFE_TIME", 1800}});
    // A chance of 1 is a sure one, so the order below does not hang on random draws. The rate rule
    // has no chance and passes because level 5 is in its list.
    for (const auto& name : {AutoPopController::WELCOME_PANEL_RULE, AutoPopController::COINS_PANEL_RULE})
        rule(name, {{"showChance", 1}});
    rule(AutoPopController::RATE_GAME_RULE, {{"showAfterLevels", {5}}});
    for (const auto& id : {P::WELCOME_PANEL, P::ADD_CURRENCY_PANEL, P::RATE_PANEL, P::SHARE_PANEL})
        route(id);
    Context::gameModel().setGameSessionsCounter(1);
    backOnTheMap(summary(5));
    // Each round lets one look of the queue pass and closes whatever it opened, so the next offer
    // can come on the following look.
    for (int i = 0; i < 8; ++i) {
        clock.advance(500);
        closeOpenPanels();
    }
    clock.advance(2000);
    EXPECT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, TutorialEvent::TRIGGER_TUTORIAL,
                                        P::LEVEL_END_PANEL, P::WELCOME_PANEL, P::ADD_CURRENCY_PANEL,
                                        P::RATE_PANEL, P::SHARE_PANEL, P::SHARE_PANEL, AdEvent::TRIGGER_AD,
                                        MapEvent::PLAY_RIG_COLLAPSE_EVENT, MapEvent::BUILD_HOUSE_EVENT}));
    // The first events go back to back, so the spacing is checked from the second offer on. A gap
    // below 500 ms would mean that two were released on one look.
    for (std::size_t i = 4; i < sent.size(); ++i)
        EXPECT_GE(sent[i].at - sent[i - 1].at, 500) << sent[i].type << ": one at a time";
    EXPECT_EQ(lastSent(P::ADD_CURRENCY_PANEL).data["initObj"], (Value{{"currency", "coins"}}));
    std::vector<Value> shares;
    for (const auto& s : sent)
        if (s.type == P::SHARE_PANEL)
            shares.push_back(s.data["initObj"]);
    // Both shares have the same type, so the count of types cannot tell them apart. Their input
    // shows the order: the boss comes before the zone.
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0], (Value{{"title", "panel_share_beatBoss_title"},
                                {"subtitle", "panel_share_beatBoss_subtitle"},
                                {"footer", "panel_share_beatBoss_footer"},
                                {"picture", "panels/beatenBoss"},
                                {"shareType", "shareBossBeaten"},
                                {"level", 5}}));
    EXPECT_EQ(shares[1], (Value{{"title", "panel_share_unlockZone_title"},
                                {"subtitle", "panel_share_unlockZone_subtitle"},
                                {"footer", "panel_share_unlockZone_footer"},
                                {"picture", "panels/unlockZone"},
                                {"shareType", "shareZoneUnlocked"},
                                {"zone", 2}}));
}

TEST_F(AutoPopControllerTest, AFriendJustPassedIsShownAndOneFriendsOfferFollows) {
    startWith(5);
    // The token is what counts as being connected to the social network; without it the friends'
    // offers stay away.
    user().setToken("token-1");
    HelpersModel::ENABLE_LIFE_GIFT = true;
    FriendsModel& friends = Context::friendsModel();
    // Friend f2 has scores up to level 4 and friend f1 up to level 5, with 505 points against the
    // player's 1000. After level 5 f1 is therefore the one just passed, although f2 stands first
    // in the list.
    friends.loadGameFriends(Value::array({friendAt("f2", "Bea", 4), friendAt("f1", "Ann", 5)}));
    friends.loadInvitableFriends(Value::array({{{"userId", "i1"}, {"username", "Ivy"}}}));
    struct Case {
        const char* what;
        Value autoPop;
        bool invitable;
        std::vector<std::string> after;
        Value offerInput;
    };
    const Value everyTime = {{"showChance", 1}};
    // The cases share one win and differ in rules and in whether somebody can be invited. When
    // several offers could show, invitations win over gifts and gifts over lives, and at most one
    // of them enters the list.
    const std::vector<Case> cases = {
        {"invitations first",
         {{"inviteFriends", everyTime}, {"sendGifts", everyTime}, {"sendLives", everyTime}},
         true,
         {P::PASSED_FRIEND_PANEL, P::INVITE_FRIENDS_PANEL},
         nullptr},
        {"gifts when nobody is left to invite",
         {{"inviteFriends", everyTime}, {"sendGifts", {{"showChance", 1}, {"gift", "life"}}}},
         false,
         {P::PASSED_FRIEND_PANEL, P::INVITE_FRIENDS_PANEL},
         {{"gift", "life"}}},
        {"lives last",
         {{"sendLives", everyTime}},
         true,
         {P::PASSED_FRIEND_PANEL, P::SEND_LIVES_PANEL},
         nullptr},
        {"no rule, no offer", Value::object(), true, {P::PASSED_FRIEND_PANEL}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        friends.loadInvitableFriends(c.invitable ? Value::array({{{"userId", "i1"}, {"username", "Ivy"}}})
                                                 : Value::array());
        rules(c.autoPop);
        backOnTheMap(summary(5));
        std::vector<std::string> after;
        // By now the events before the level end panel and that panel itself have left the queue.
        // Without the two house events, what waits is exactly the friends' part.
        for (const auto& type : AutoPopController::pendingTypes())
            if (type != MapEvent::PLAY_RIG_COLLAPSE_EVENT && type != MapEvent::BUILD_HOUSE_EVENT)
                after.push_back(type);
        EXPECT_EQ(after, c.after);
        closeOpenPanels();
        clock.advance(500);
        const Sent& passed = lastSent(P::PASSED_FRIEND_PANEL);
        ASSERT_NE(passed.at, -1);
        EXPECT_EQ(passed.data["initObj"], (Value{{"friendName", "Ann"},
                                                 {"friendId", "f1"},
                                                 {"level", 5},
                                                 {"myPicturePath", user().photoPath()},
                                                 {"opponentPicturePath", "https://pics.test/f1"}}));
        closeOpenPanels();
        clock.advance(500);
        // The first entry is the passed friend, checked above; a second exists only when an offer
        // is due. Its input is null except for gifts, where the gift named in the rule is handed
        // on to the invitation panel.
        if (c.after.size() > 1) {
            ASSERT_NE(lastSent(c.after[1]).at, -1);
            EXPECT_EQ(lastSent(c.after[1]).data["initObj"], c.offerInput);
        }
        // Empties the queue, including the collapse and the house, so that the next case starts
        // with no open panel and nothing waiting.
        closeOpenPanels();
        clock.advance(2000);
    }
}

TEST_F(AutoPopControllerTest, FriendsOffersNeedTheSocialNetworkAndThePassedFriendAWonLevelAtLeastThree) {
    startWith(5);
    HelpersModel::ENABLE_LIFE_GIFT = true;
    // No token is set here. The passed friend is still shown, as the game's own friend data is
    // enough for it, while sending lives needs the connection and is left out despite its sure
    // rule.
    Context::friendsModel().loadGameFriends(
        Value::array({friendAt("f1", "Ann", 5), friendAt("f2", "Bo", 2)}));
    rules({{"sendLives", {{"showChance", 1}}}});
    backOnTheMap(summary(5));
    const std::deque<std::string> afterWin = AutoPopController::pendingTypes();
    EXPECT_EQ(afterWin.front(), P::PASSED_FRIEND_PANEL);
    EXPECT_EQ(std::count(afterWin.begin(), afterWin.end(), P::SEND_LIVES_PANEL), 0)
        << "not connected to the social network";
    closeOpenPanels();
    clock.advance(3000);
    closeOpenPanels();
    // Friend f2 has scores up to level 2 exactly, yet a win there is too early to be announced. On
    // level 4 no friend has their furthest level, though f1 has a score on it.
    for (int32_t level : {2, 4}) {
        backOnTheMap(summary(level));
        const std::deque<std::string> waiting = AutoPopController::pendingTypes();
        EXPECT_EQ(std::count(waiting.begin(), waiting.end(), P::PASSED_FRIEND_PANEL), 0) << level;
        closeOpenPanels();
        clock.advance(3000);
    }
}

TEST_F(AutoPopControllerTest, EveryBoosterUnlockedByTheWinIsOfferedForSharing) {
    startWith(5);
    // The sixth entry of a row is its unlock level. Two rows with 5 are shared, booster1 and
    // timeBonus; booster2 waits for level 7, and life is passed over although it carries 5 as
    // well.
    Context::helpersModel().loadHelpers(Value::parse(R"([
        ["booster1", "inGame", 900, "coins", false, 5, {}, null, 3],
        ["life", "fixed", 300, "coins", true, 5, {}, null, 1],
        ["timeBonus", "preLevel", 600, "coins", false, 5, {}, ["time"], 3],
        ["booster2", "inGame", 1000, "coins", false, 7, {}, null, 3]
    ])"));
    Context::langManager().loadLangObject({{"helper_booster1", "Hammer"}, {"helper_timeBonus", "More time"}},
                                          "en");
    backOnTheMap(summary(5));
    std::vector<std::string> shared;
    // Counts how many shares wait before any of them is released; their contents can be read only
    // once they are sent.
    for (const auto& type : AutoPopController::pendingTypes())
        if (type == P::SHARE_PANEL)
            shared.push_back(type);
    ASSERT_EQ(shared.size(), 2u);
    closeOpenPanels();
    clock.advance(500);
    // The subtitle parameter is the translated name, "Hammer", while the title, subtitle and
    // footer are handed over as text keys.
    EXPECT_EQ(lastSent(P::SHARE_PANEL).data["initObj"],
              (Value{{"title", "panel_share_unlockBooster_title"},
                     {"subtitle", "panel_share_unlockBooster_subtitle"},
                     {"footer", "helper_booster1_descr"},
                     {"picture", "helpers/booster1Large"},
                     {"shareType", "shareBoosterUnlocked"},
                     {"subtitleParam", "Hammer"},
                     {"helperId", "booster1"}}));
    // The next waits until the player has closed the first.
    closeOpenPanels();
    clock.advance(500);
    EXPECT_EQ(lastSent(P::SHARE_PANEL).data["initObj"]["helperId"], "timeBonus");

    // Lets the rest of the first win run out, then clears the record, so that a share found
    // afterwards can come only from the visit after level 3.
    closeOpenPanels();
    clock.advance(3000);
    sent.clear();
    backOnTheMap(summary(3));
    closeOpenPanels();
    clock.advance(3000);
    EXPECT_EQ(lastSent(P::SHARE_PANEL).at, -1) << "level 3 is not the highest completed level";
}

TEST_F(AutoPopControllerTest, OnAFirstRunOnlyTheOffersThatAllowItShow) {
    startWith(5);
    SetupMap::FIRST_RUN = true;
    // Both rules are sure to pass, and one session is counted for the advert. What does not appear
    // below is therefore held back by the first run alone.
    for (const auto& name : {AutoPopController::COINS_PANEL_RULE, AutoPopController::RATE_GAME_RULE})
        rule(name, {{"showChance", 1}});
    route(P::RATE_PANEL);
    Context::gameModel().setGameSessionsCounter(1);
    backOnTheMap(summary(5));
    // Closing comes before the clock step here: the level end panel is already open when the loop
    // begins.
    for (int i = 0; i < 4; ++i) {
        closeOpenPanels();
        clock.advance(500);
    }
    EXPECT_EQ(sentTypes(),
              (std::vector<std::string>{MapEvent::BUILD_HOUSE_PREPARE_EVENT, TutorialEvent::TRIGGER_TUTORIAL,
                                        P::LEVEL_END_PANEL, P::RATE_PANEL, MapEvent::PLAY_RIG_COLLAPSE_EVENT,
                                        MapEvent::BUILD_HOUSE_EVENT}))
        << "no coins offer and no advert trigger on a first run";
}

TEST_F(AutoPopControllerTest, TheBrowserAsksForALikeWhenThePlayerRatedAlreadyAndIsOnTheSocialNetwork) {
    startInBrowser();
    // The offer waits while a panel is open: the level end panel's request
    // is counted here, the panel itself stays shut.
    Context::eventsMap().setPanelClass(P::LEVEL_END_PANEL, EventsMap::NOT_BUILT);
    // This test starts the browser application directly and not through startWith, so it loads its
    // own levels and player and attaches its own recorder.
    Context::levelsModel().loadLevels({levelRow(1), levelRow(2), levelRow(3)});
    user().loadUserData(
        {{"userId", "fb5"}, {"levelNums", {1, 2}}, {"levelStars", {1, 1}}, {"highScores", {1, 1}}});
    for (const auto& type : SENT_TYPES)
        Context::dispatcher()->addEventListener(type, platform::EventListener([this](platform::Event& e) {
                                                    // The tests below ask only whether and when an event
                                                    // was sent, so its data is not kept.
                                                    sent.push_back({now(), e.type(), {}});
                                                }));
    rules({{AutoPopController::LIKE_GAME_RULE, {{"showAfterLevels", {2}}}}});
    backOnTheMap(summary(2));
    EXPECT_EQ(lastSent(P::LIKE_PANEL).at, -1) << "not connected to the social network";
    // The visits differ in one condition at a time: first no connection, then connected, then
    // connected but with the like already given.
    user().setToken("token-1");
    backOnTheMap(summary(2));
    // No clock step is needed: with the level end panel not built, nothing is open and the request
    // leaves during the call.
    EXPECT_NE(lastSent(P::LIKE_PANEL).at, -1);
    CallsMap::hasLiked = true;
    sent.clear();
    backOnTheMap(summary(2));
    EXPECT_EQ(lastSent(P::LIKE_PANEL).at, -1) << "liked already";
}

TEST_F(AutoPopControllerTest, TheDailyBonusWaitsForAFreeSpinAndTheMapsButton) {
    startWith(5);
    rule(AutoPopController::DAILY_BONUS_RULE, {{"showChance", 1}});
    // The rule itself is sure to pass on each visit. The first one fails for want of a free spin,
    // the second for want of the button, and only the third has both.
    backOnTheMap();
    EXPECT_EQ(lastSent(P::DAILY_BONUS_PANEL).at, -1) << "no free spin";
    Context::dailyBonusModel().alterFreeSpinLocal(1);
    ButtonsBar::ENABLE_DAILY_BONUS = false;
    backOnTheMap();
    EXPECT_EQ(lastSent(P::DAILY_BONUS_PANEL).at, -1) << "no daily bonus button";
    ButtonsBar::ENABLE_DAILY_BONUS = true;
    backOnTheMap();
    clock.advance(500);
    EXPECT_NE(lastSent(P::DAILY_BONUS_PANEL).at, -1);
}

TEST_F(AutoPopControllerTest, TheLoopsTutorialIsTriggeredLastOnceEveryReleasedLevelIsPassed) {
    // The catalogue has five levels and the player has won all five, so no released level is left
    // and the loop's tutorial becomes due.
    startWith(5, "fb77", std::vector<std::string>(5, "tasks"));
    Context::endGameLoopModel().loadGameData({{"END_GAME", {{"showEndGameTutorialForXSets", 0}}}});
    backOnTheMap();
    clock.advance(500);
    // The ordinary return to the map is triggered first and the loop's button after it, as a
    // second event of the same type. That is why the test looks at index 1 and at the trigger
    // name.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, TutorialEvent::TRIGGER_TUTORIAL);
    EXPECT_EQ(sent[1].data["trigger"], "eglButtonShow");
    EXPECT_EQ(sent[1].data["triggerValue"], 901);

    sent.clear();
    // The loop's trigger depends on being online; the ordinary one does not and remains the single
    // event.
    device.setReachable(false);
    backOnTheMap();
    clock.advance(500);
    EXPECT_EQ(sent.size(), 1u) << "offline: only the return to the map";
}

// --- Rules -----------------------------------------------------------------------

TEST_F(AutoPopControllerTest, AOnceADayRuleStampsTheDayAndRestsForTwentyFourHours) {
    startWith(5);
    rule("coinsPanel", {{"showChance", 1}, {"showOncePerDay", true}, {"showAtLaunch", true}});
    const double start = clock.wallMilliseconds();
    EXPECT_TRUE(AutoPopController::rulePasses("coinsPanel", 0, false));
    EXPECT_EQ(deviceRecord()["autoPopTimeStamps"]["coinsPanel"], start);
    // Opens the storage a second time under the same name. The record in memory could be right
    // without having been saved, and then the day's limit would be forgotten after a restart.
    MobileStorageManager onDevice(SetupMap::STORAGE_NAME);
    EXPECT_EQ(onDevice.getUserData()["autoPopTimeStamps"]["coinsPanel"], start) << "written to the device";

    // The pass just above has already stamped the day, so merely asking again fails.
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false));
    // The comparison is strict: with exactly twenty-four hours gone the rule still rests, and one
    // millisecond later it passes.
    clock.setWallMilliseconds(start + AutoPopController::ONCE_PER_DAY_MS);
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false))
        << "exactly a day is not more than a day";
    clock.setWallMilliseconds(start + AutoPopController::ONCE_PER_DAY_MS + 1);
    EXPECT_TRUE(AutoPopController::rulePasses("coinsPanel", 0, false));
    // A new pass moves the stamp on, so the next day is counted from this showing and not from the
    // first.
    EXPECT_EQ(deviceRecord()["autoPopTimeStamps"]["coinsPanel"],
              start + AutoPopController::ONCE_PER_DAY_MS + 1);
}

TEST_F(AutoPopControllerTest, RulesThatCanNeverShow) {
    startWith(5);
    struct Case {
        const char* why;
        Value autoPop;
    };
    // A daily limit only restrains a rule; it gives no reason to show. Keys set to false or 0
    // count as not set, a gift says nothing about when to show, and a rule that is not a record is
    // ignored.
    const std::vector<Case> cases = {
        {"no rules", nullptr},
        {"no rule of that name", {{"rateGame", {{"showChance", 1}}}}},
        {"only once a day", {{"coinsPanel", {{"showOncePerDay", true}}}}},
        {"no showing key set",
         {{"coinsPanel", {{"showAtLaunch", false}, {"showChance", 0}, {"gift", "life"}}}}},
        {"not a record", {{"coinsPanel", true}}},
    };
    for (const Case& c : cases) {
        rules(c.autoPop);
        // Level 5 is the highest completed level, and each case is asked three times, so neither
        // the level nor a first call can be what turns the rule down.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 5, false)) << c.why;
    }
}

TEST_F(AutoPopControllerTest, OfflineNoRulePasses) {
    startWith(5);
    rule("coinsPanel", {{"showChance", 1}});
    // The same rule must pass online first, or the refusal below would not show that being offline
    // is the cause.
    ASSERT_TRUE(AutoPopController::rulePasses("coinsPanel", 0, false));
    device.setReachable(false);
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false));
}

TEST_F(AutoPopControllerTest, AfterGamesCountsTheLevelsStartedInThisRun) {
    startWith(5);
    // The first showing is at 2 started games and then after each 3 more: 2, 5 and 8 pass within 0
    // to 9, and counts below 2 do not.
    rule("coinsPanel", {{"showAfterGames", 3}, {"showFirstAfter", 2}});
    std::vector<int32_t> passed;
    for (int32_t started = 0; started <= 9; ++started) {
        Context::gameModel().setGameSessionsCounter(started);
        if (AutoPopController::rulePasses("coinsPanel", 0, false))
            passed.push_back(started);
    }
    EXPECT_EQ(passed, (std::vector<int32_t>{2, 5, 8}));
    // Testing a rule also writes the defaults for absent keys back into the bound record, here a
    // chance of 1 and a level limit of 0.
    EXPECT_EQ(AutoPopController::AUTO_POP["coinsPanel"]["showChance"], 1) << "a missing chance is a sure one";
    EXPECT_EQ(AutoPopController::AUTO_POP["coinsPanel"]["showAfterMaxLevel"], 0);

    // Four games are a multiple of 2, so the count alone would let it pass. The player has
    // completed level 5, below the required 6, and that stops it.
    rule("coinsPanel", {{"showAfterGames", 2}, {"showAfterMaxLevel", 6}});
    Context::gameModel().setGameSessionsCounter(4);
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false)) << "level 6 not completed yet";
}

TEST_F(AutoPopControllerTest, AfterLevelsAndEveryLevelsCountOnlyTheHighestCompletedLevel) {
    startWith(6);
    struct Case {
        Value settings;
        int32_t level;
        bool passes;
    };
    // Level 6 is the highest completed one. Level 3 is in the list and divisible by 3, yet it
    // fails because it was completed earlier. At level 6, steps of 3 pass and steps of 4 do not,
    // since 6 leaves a remainder of 2.
    const std::vector<Case> cases = {
        {{{"showAfterLevels", {3, 6}}}, 6, true},  {{{"showAfterLevels", {3, 6}}}, 3, false},
        {{{"showAfterLevels", {3, 6}}}, 4, false}, {{{"showAfterLevels", Value::array()}}, 6, false},
        {{{"showEveryLevels", 3}}, 6, true},       {{{"showEveryLevels", 3}}, 3, false},
        {{{"showEveryLevels", 4}}, 6, false},
    };
    for (const Case& c : cases) {
        rule("rateGame", c.settings);
        EXPECT_EQ(AutoPopController::rulePasses("rateGame", c.level, false), c.passes)
            << c.settings.dump() << " at " << c.level;
    }
}

TEST_F(AutoPopControllerTest, AChanceSucceedsWhenTheDrawIsNotAboveIt) {
    startWith(5);
    std::vector<double> draws;
    // Hands out the prepared draws in order. The vector must hold one for each test of a chance,
    // because front() on an empty vector is undefined.
    RandomSource::setDraw([&draws] {
        double next = draws.front();
        draws.erase(draws.begin());
        return next;
    });
    rule("coinsPanel", {{"showChance", 0.5}});
    // 0.5 equals the chance and still succeeds; 0.51 lies above it and fails. An empty vector
    // afterwards proves that each call drew exactly once.
    draws = {0.5, 0.51};
    EXPECT_TRUE(AutoPopController::rulePasses("coinsPanel", 0, false));
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false));
    EXPECT_TRUE(draws.empty()) << "one draw a test";
}

TEST_F(AutoPopControllerTest, AtLaunchARuleHasOneChancePerRunUsedUpEvenWhenItFails) {
    startWith(5);
    int drawn = 0;
    // Counts the draws and returns 0.9 each time, which is above the chance of 0.5 and so a
    // failure.
    RandomSource::setDraw([&drawn] {
        ++drawn;
        return 0.9;
    });
    rule("coinsPanel", {{"showAtLaunch", true}, {"showChance", 0.5}});
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false));
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(AutoPopController::rulePasses("coinsPanel", 0, false)) << "its launch chance is used up";
    EXPECT_EQ(drawn, 1) << "and nothing is drawn for it";
    // A different rule, since launch chances are kept per rule. Its chance of 1 would succeed with
    // a draw of 0.9, so the refusal comes from clearJustLaunched() alone, and again without a
    // draw.
    rule("welcomePanel", {{"showAtLaunch", true}, {"showChance", 1}});
    AutoPopController::clearJustLaunched();
    EXPECT_FALSE(AutoPopController::rulePasses("welcomePanel", 0, false)) << "the map was hidden once";
    EXPECT_EQ(drawn, 1);
}

TEST_F(AutoPopControllerTest, AtLaunchOnceADayARuleMayShowOnAnyVisitButOncePerDay) {
    startWith(5);
    // Together with the daily limit, the launch key no longer binds the rule to the first visit.
    // It passes even after the launch is over, and the day's stamp then stops the second call.
    rule("dailyBonus", {{"showAtLaunch", true}, {"showOncePerDay", true}});
    AutoPopController::clearJustLaunched();
    EXPECT_TRUE(AutoPopController::rulePasses("dailyBonus", 0, false));
    EXPECT_FALSE(AutoPopController::rulePasses("dailyBonus", 0, false));
}

TEST_F(AutoPopControllerTest, TheSpecialOfferStampsItsDayEvenWithoutAnOfferOnSale) {
    startWith(5);
    // The rule is tested before it is known whether anything is on sale. Its pass writes the
    // stamp, so a day without an offer uses up that day's showing too.
    rule(AutoPopController::SPECIAL_OFFER_RULE, {{"showChance", 1}, {"showOncePerDay", true}});
    route(P::SALE_PANEL);
    backOnTheMap();
    clock.advance(1000);
    EXPECT_EQ(lastSent(P::SALE_PANEL).at, -1) << "nothing on sale";
    EXPECT_TRUE(deviceRecord()["autoPopTimeStamps"].contains(AutoPopController::SPECIAL_OFFER_RULE));
}

TEST_F(AutoPopControllerTest, AStampThatIsNotATimeDoesNotHoldTheOfferBackForGood) {
    startWith(5);
    // A text where a time is expected must neither block the rule for good nor stop the
    // controller. The rule passes, and the current time takes the place of the text.
    deviceRecord()["autoPopTimeStamps"] = {{"coinsPanel", "yesterday"}};
    rule("coinsPanel", {{"showChance", 1}, {"showOncePerDay", true}});
    EXPECT_TRUE(AutoPopController::rulePasses("coinsPanel", 0, false));
    EXPECT_EQ(deviceRecord()["autoPopTimeStamps"]["coinsPanel"], clock.wallMilliseconds());
    // A result of 0 from find means that the line begins with this text; whatever follows in the
    // line is left open.
    EXPECT_NE(std::find_if(console.begin(), console.end(),
                           [](const std::string& line) {
                               return line.find("AutoPopController,time stamp unreadable,coinsPanel") == 0;
                           }),
              console.end());
}

TEST_F(AutoPopControllerTest, ANewRunStartsWithFreshLaunchChancesAndNoSummary) {
    startWith(5);
    // Leaves both kinds of remainder behind, a used-up launch and a summary nobody has read. They
    // are held statically, so the new application has to clear them when it starts.
    AutoPopController::clearJustLaunched();
    AutoPopController::registerGameEndData(summary(3));
    // The old application is destroyed before startWith builds the next, which gives a second run
    // within one test.
    app.reset();
    startWith(5);
    EXPECT_TRUE(AutoPopController::gameEndData().is_null());
    rule("coinsPanel", {{"showAtLaunch", true}, {"showChance", 1}});
    EXPECT_TRUE(AutoPopController::rulePasses("coinsPanel", 0, false));
}

}  // namespace
}  // namespace dromly::testing

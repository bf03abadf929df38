// Panels and alerts opened by id on the bus of the started application, with
// plain panels standing in for the classes of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/PanelEvent.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/controller/AutoPopController.h"
#include "single/controller/EventsMap.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "tests/src/single/model/ModelFixture.h"
#include "tests/support/PlainPanel.h"

namespace dromly::testing {
namespace {

using platform::Value;
using A = OpenAlertEvent;
using P = OpenPanelEvent;

// Loops below tell alerts from panels by comparing the address of this vector, not its contents,
// so it has to stay an object of its own. An alert id is covered by those loops only when it is
// listed here.
const std::vector<std::string> ALERT_IDS = {
    A::AWARD_COIN_ALERT,  A::LOGOUT_ALERT,      A::LEVEL_GOAL_ALERT,        A::NO_CURRENCY_ALERT,
    A::OUT_OF_TIME_ALERT, A::OFFLINE_ALERT,     A::OFFLINE_ALERT_START_EGL, A::OFFLINE_ALERT_END_EGL,
    A::UPDATE_APP_ALERT,  A::SERVER_ERROR_ALERT};

// Panel ids for the same loops. A listed id has to be routed, because the loops dereference what
// route(id) returns.
const std::vector<std::string> PANEL_IDS = {
    P::ADD_CURRENCY_PANEL, P::ADD_LIVES_PANEL,        P::PURCHASE_PANEL,      P::SALE_PANEL,
    P::DAILY_BONUS_PANEL,  P::CROSS_PROMOTION_PANEL,  P::GIFTS_PANEL,         P::LIKE_PANEL,
    P::SHARE_PANEL,        P::PERMANENT_HELPER_PANEL, P::PASSED_FRIEND_PANEL, P::INVITE_FRIENDS_PANEL,
    P::SEND_LIVES_PANEL,   P::LEVEL_START_PANEL_EGL,  P::LEVEL_END_PANEL_EGL, P::UNLOCK_PANEL,
    P::PROFILE_PANEL,      P::TUTORIAL_PANEL,         P::FB_CONNECTING_PANEL, P::CONFIRM_BUY_PANEL,
    P::WELCOME_PANEL,      P::PERMISSIONS_PANEL,      P::DEALS_PANEL,         P::REWARD_PANEL_EGL};

class EventsMapTest : public ModelFixture {
protected:
    // The hook and the auto-pop pointer are static and outlive a test. The hook may hold
    // references to locals of the finished test, so it is emptied here before the next test can
    // make a panel.
    void TearDown() override {
        PlainPanel::whenMade = nullptr;
        AutoPopController::AUTO_POP = nullptr;
        ModelFixture::TearDown();
    }

    // The listener goes on the bus of the started application, so the start has to come before the
    // watching.
    void startOnPhone() {
        start();
        watchOpenings();
    }
    void startInTheBrowser() {
        startInBrowser();
        watchOpenings();
    }
    // Records each panel announced on the bus. The recorded shared pointers keep panels alive
    // after they close, which is why tests can still read the position or alpha of a closed panel.
    void watchOpenings() {
        Context::dispatcher()->addEventListener(
            PanelEvent::PANEL_OPENED, platform::EventListener([this](platform::Event& event) {
                // The cast is to a reference, so an event of another class under this type would
                // throw std::bad_cast instead of being skipped.
                opened.push_back(dynamic_cast<PanelEvent&>(event).panel());
            }));
    }

    // The id shows a plain panel of that size from now on.
    void plain(const std::string& id, float width = 300, float height = 200) {
        // The size is captured by value because the factory runs later, when the id is opened. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Context::eventsMap().setPanelClass(
            id, [width, height] { return std::make_shared<PlainPanel>(width, height); }));
    }

    // With no data the event carries null, which is also how the tests send an id with no input at
    // all.
    std::shared_ptr<Panel> openPanel(const std::string& id, const Value& data = nullptr) {
        OpenPanelEvent event(id, data);
        return sent(event);
    }
    std::shared_ptr<Panel> openAlert(const std::string& id, const Value& data = nullptr) {
        OpenAlertEvent event(id, data);
        return sent(event);
    }
    // Finds the panel by comparing the number of recorded openings before and after the dispatch.
    // The opening therefore has to be announced while dispatchEvent runs; if none is, the result
    // is null, and if several are, it is the last one. It works only after watchOpenings.
    std::shared_ptr<Panel> sent(platform::Event& event) {
        const std::size_t before = opened.size();
        Context::dispatcher()->dispatchEvent(event);
        return opened.size() > before ? opened.back() : nullptr;
    }

    // Lets the transitions of 0.3 s run to their end.
    void settle() { clock.advance(400); }

    // Counts console lines equal to the whole text, so an id that is merely the beginning of
    // another id is not counted with it.
    int notAvailableLines(const std::string& id) {
        return static_cast<int>(
            std::count(console.begin(), console.end(), "EventsMap,panel not available: " + id));
    }
    PopUpManager& popUps() { return Context::popUpManager(); }
    platform::Sprite& panelsLayer() {
        return *Context::layersManager().getLayer(LayersManager::PANELS_LAYER);
    }

    static float number(const Value& set, const char* key) { return set[key].get<float>(); }
    // Where a panel of that size sits when it is centred on the stage (the
    // game places on whole units).
    static float centredX(float width) { return std::floor((AlignUtil::STAGE_WIDTH - width) / 2 + 0.5f); }
    // Adding half before flooring sends halves upwards: a margin of 10.5 becomes 11, and one of
    // -10.5 becomes -10.
    static float centredY(float height) { return std::floor((AlignUtil::STAGE_HEIGHT - height) / 2 + 0.5f); }

    // In order of opening. Nothing is removed when a panel closes, so the size counts openings and
    // not panels still on the stage.
    std::vector<std::shared_ptr<Panel>> opened;
};

// Needs no started application, since the constructor is expected to throw before any bus is used.
// The message is compared in full, so changing its wording breaks this test.
TEST_F(EventsMapTest, WithoutADispatcherItRefusesToStart) {
    try {
        EventsMap refused(nullptr);
        FAIL() << "made without a bus";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "EventsManager: Invalid dispatcher");
    }
}

// Each id whose route has no panel class is sent twice. Both sends have to give no panel, yet the
// console may hold the line only once, so the second one has to stay silent.
TEST_F(EventsMapTest, EveryIdWithoutItsPanelSaysSoOnceAndLeavesTheGameUsable) {
    startOnPhone();
    for (const auto* ids : {&ALERT_IDS, &PANEL_IDS}) {
        for (const auto& id : *ids) {
            // Ids that already have a class would open a real panel, so they are passed over here;
            // the next test gives a plain class to each listed id.
            if (Context::eventsMap().route(id)->panelClass)
                continue;
            const bool alert = ids == &ALERT_IDS;
            EXPECT_EQ(alert ? openAlert(id) : openPanel(id), nullptr) << id;
            EXPECT_EQ(alert ? openAlert(id) : openPanel(id), nullptr) << id;
            EXPECT_EQ(notAvailableLines(id), 1) << id;
        }
    }
    // Checked after all the sends, so a single failed opening that left a count or a child behind
    // would show here.
    EXPECT_EQ(popUps().panelsNo(), 0);
    EXPECT_EQ(popUps().lockingPanelsNo(), 0) << "nothing dims the map";
    EXPECT_EQ(panelsLayer().numChildren(), 0);
}

// Opens the listed ids one at a time, each with a plain class put in its route, and closes each
// before the next. That is why the open count is expected to be 1 in every round and not to grow.
TEST_F(EventsMapTest, EveryIdOpensItsClassOnThePanelsLayerWithTheInputItWasSent) {
    startOnPhone();
    // These sizes pin the route tables. Adding or removing a route fails here first, a reminder to
    // look at the id lists as well.
    ASSERT_EQ(EventsMap::alertRoutes().size(), 16u);
    ASSERT_EQ(EventsMap::panelRoutes().size(), 28u);
    for (const auto* ids : {&ALERT_IDS, &PANEL_IDS}) {
        for (const auto& id : *ids) {
            plain(id);
            const Value input = {{"levelNo", 12}};
            // The input travels under the key initObj, and the panel is expected to be given the
            // inner value alone, {"levelNo": 12}, without the wrapper.
            auto shown =
                ids == &ALERT_IDS ? openAlert(id, {{"initObj", input}}) : openPanel(id, {{"initObj", input}});
            ASSERT_NE(shown, nullptr) << id;
            EXPECT_EQ(dynamic_cast<PlainPanel&>(*shown).given, input) << id;
            EXPECT_EQ(Context::layersManager().getChildLayer(shown.get()), LayersManager::PANELS_LAYER) << id;
            EXPECT_EQ(popUps().panelsNo(), 1) << id;
            shown->close();
            // A closing panel stays on the layer while its transition runs. The clock moves 400
            // ms, past the 0.3 s, before the layer is expected to be empty.
            settle();
            EXPECT_EQ(notAvailableLines(id), 0) << id;
            EXPECT_EQ(panelsLayer().numChildren(), 0) << id;
        }
    }
    EXPECT_EQ(panelsLayer().numChildren(), 0) << "each panel went again";
}

// The function is set on the event itself and not inside its data. The test calls it through the
// panel, and the final list holds one entry for each event, so opening alone must not have run it.
TEST_F(EventsMapTest, TheFunctionSentBesideTheInputReachesThePanel) {
    startOnPhone();
    plain(A::SERVER_ERROR_ALERT);
    plain(P::PURCHASE_PANEL);
    std::vector<std::string> called;
    OpenAlertEvent error(A::SERVER_ERROR_ALERT, {{"initObj", {{"type", "simpleError"}}}});
    error.setCallback([&called] { called.push_back("retry"); });
    OpenPanelEvent purchase(P::PURCHASE_PANEL, {{"initObj", {{"helper", "booster1"}, {"isSuccess", false}}}});
    purchase.setCallback([&called] { called.push_back("bought"); });
    // Pointers to the common base let one loop send both kinds of event. Their order fixes the
    // expected order of the calls.
    for (platform::Event* event : std::vector<platform::Event*>{&error, &purchase}) {
        auto shown = sent(*event);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->initCallback);
        shown->initCallback(shown->initObj);
    }
    EXPECT_EQ(called, (std::vector<std::string>{"retry", "bought"}));
}

// Three offsets, (3, 3), none and (-50, 40), all have to end at the same place: 7 right of centre
// and level with it. The sent offset is replaced, not added to.
TEST_F(EventsMapTest, TheLivesPanelEndsSevenRightOfCentreWhateverOffsetItWasSent) {
    startOnPhone();
    plain(P::ADD_LIVES_PANEL);
    // The panel is closed and settled in each round, so that one offset cannot affect the next
    // opening.
    for (const Value& offset : {Value{{"x", 3}, {"y", 3}}, Value(nullptr), Value{{"x", -50}, {"y", 40}}}) {
        auto lives = openPanel(P::ADD_LIVES_PANEL, {{"offset", offset}});
        ASSERT_NE(lives, nullptr);
        settle();
        EXPECT_FLOAT_EQ(lives->x(), centredX(300) + 7) << offset.dump();
        EXPECT_FLOAT_EQ(lives->y(), centredY(200)) << offset.dump();
        lives->close();
        settle();
    }
}

TEST_F(EventsMapTest, TheSaleAndGiftsPanelsZoomOutOfTheirButtonOnlyWhenBothCoordinatesAreGiven) {
    startOnPhone();
    struct Case {
        std::string id;
        Value input;
        bool zooms;
    };
    // A coordinate of 0 counts as not given, just like a missing one, so (0, 200) and (100, 0)
    // both slide. Null and a plain string are inputs without coordinates and must not break the
    // opening.
    const std::vector<Case> cases = {
        {P::SALE_PANEL, {{"startX", 100}, {"startY", 200}}, true},
        {P::GIFTS_PANEL, {{"startX", 100}, {"startY", 200}}, true},
        {P::SALE_PANEL, {{"startX", 0}, {"startY", 200}}, false},
        {P::SALE_PANEL, {{"startX", 100}, {"startY", 0}}, false},
        {P::SALE_PANEL, {{"startX", 100}}, false},
        {P::SALE_PANEL, nullptr, false},
        {P::GIFTS_PANEL, "cash", false},
    };
    for (const auto& id : {P::SALE_PANEL, P::GIFTS_PANEL})
        plain(id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + c.input.dump());
        auto panel = openPanel(c.id, {{"initObj", c.input}});
        ASSERT_NE(panel, nullptr);
        if (c.zooms) {
            // A transition may be a pair, the way in first and the way out second. Here both ends
            // are the same point at scale 0, so the panel grows out of the button and shrinks back
            // into it.
            const Value zoom = {{"x", 100}, {"y", 200}, {"scaleX", 0}, {"scaleY", 0}};
            EXPECT_EQ(panel->transition, Value::array({zoom, zoom}));
            // Read before the clock moves, so these are the starting values of the transition and
            // not its result.
            EXPECT_FLOAT_EQ(panel->x(), 100);
            EXPECT_FLOAT_EQ(panel->y(), 200);
            EXPECT_FLOAT_EQ(panel->scaleX(), 0);
        } else {
            EXPECT_EQ(panel->transition, PopUpManager::PANEL_SLIDE_BOTTOM);
            EXPECT_FLOAT_EQ(panel->y(), number(PopUpManager::PANEL_SLIDE_BOTTOM, "y"));
            EXPECT_FLOAT_EQ(panel->scaleX(), 1);
        }
        // Whichever way it came in, the panel has to end centred at full size.
        settle();
        EXPECT_FLOAT_EQ(panel->x(), centredX(300));
        EXPECT_FLOAT_EQ(panel->scaleX(), 1);
        panel->close();
        settle();
        // The closed panel is still held here, so the end of its way out can be read: x back at
        // 100 and scale back at 0.
        if (c.zooms) {
            EXPECT_FLOAT_EQ(panel->x(), 100) << "back into the button";
            EXPECT_FLOAT_EQ(panel->scaleY(), 0);
        }
    }
}

// Both flags are sent as false and have to come out true for the four level start and level end
// ids. The offset is still honoured, in contrast to the lives panel.
TEST_F(EventsMapTest, TheLevelStartPanelIsCentredAndFittedEvenWhenSentUncentred) {
    startOnPhone();
    for (const auto& id :
         {P::LEVEL_START_PANEL, P::LEVEL_START_PANEL_EGL, P::LEVEL_END_PANEL, P::LEVEL_END_PANEL_EGL}) {
        SCOPED_TRACE(id);
        // Larger than the stage on purpose, so that fitting has something to shrink.
        plain(id, 3000, 1500);
        auto panel =
            openPanel(id, {{"centerOnScreen", false}, {"fitToScreen", false}, {"offset", {{"x", 5}}}});
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->centerOnScreen);
        EXPECT_TRUE(panel->fitToScreen);
        settle();
        // Bounds are compared because the scaled panel no longer measures 3000 by 1500. The
        // tolerance of 0.5 leaves room for placing on whole units. The offset gave only x, so y
        // stays at the centre.
        const platform::Rectangle bounds = panel->getBounds(nullptr);
        EXPECT_NEAR(bounds.width, AlignUtil::STAGE_WIDTH, 0.5) << "shrunk to the stage";
        EXPECT_NEAR(bounds.x + bounds.width / 2, AlignUtil::STAGE_WIDTH / 2.0 + 5, 0.5);
        EXPECT_NEAR(bounds.y + bounds.height / 2, AlignUtil::STAGE_HEIGHT / 2.0, 0.5);
        panel->close();
        settle();
    }
}

// Without centring the offset is the position itself: (20, 30) is where the panel ends, whatever
// its size.
TEST_F(EventsMapTest, AnyOtherPanelSentUncentredGoesWhereItsOffsetSays) {
    startOnPhone();
    plain(P::DEALS_PANEL);
    auto deals = openPanel(P::DEALS_PANEL, {{"centerOnScreen", false}, {"offset", {{"x", 20}, {"y", 30}}}});
    ASSERT_NE(deals, nullptr);
    settle();
    EXPECT_FLOAT_EQ(deals->x(), 20);
    EXPECT_FLOAT_EQ(deals->y(), 30);
}

TEST_F(EventsMapTest, TheLevelStartPanelFirstDropsTheWaitingPopUpsAndClosesWhatIsOpen) {
    startOnPhone();
    // Five finished levels, so that the end of level 5 registered below belongs to a known user.
    user().loadUserData(
        {{"userId", "fb77"}, {"levelNums", {1, 2, 3, 4, 5}}, {"levelStars", {3, 3, 3, 3, 3}}});
    plain(P::LEVEL_END_PANEL);
    plain(P::LEVEL_START_PANEL);
    std::vector<std::string> houseEvents;
    for (const auto& type : {MapEvent::PLAY_RIG_COLLAPSE_EVENT, MapEvent::BUILD_HOUSE_EVENT})
        Context::dispatcher()->addEventListener(
            type,
            platform::EventListener([&houseEvents](platform::Event& e) { houseEvents.push_back(e.type()); }));
    AutoPopController::registerGameEndData({{"levelNo", 5}, {"ending", "endSuccess"}});
    // Opens the first pop-up at once and leaves others waiting. The two asserts make sure there is
    // both something open to close and something waiting to drop.
    AutoPopController::showAutoPopElements();
    ASSERT_EQ(opened.size(), 1u) << "the level end panel";
    auto levelEnd = opened.back();
    ASSERT_FALSE(AutoPopController::pendingTypes().empty());

    // Starts at -1, a value no count gives, so a hook that never ran cannot pass for a count of 0.
    int openWhenMade = -1;
    // The hook runs while the start panel is being made, which is the only moment that shows
    // whether the closing came before the making.
    PlainPanel::whenMade = [&] { openWhenMade = popUps().panelsNo(); };
    auto levelStart = openPanel(P::LEVEL_START_PANEL, {{"initObj", {{"levelNo", 6}}}});
    ASSERT_NE(levelStart, nullptr);
    EXPECT_EQ(openWhenMade, 0) << "the level end panel was closing before the start panel was made";
    EXPECT_EQ(popUps().panels(), std::vector<std::shared_ptr<Panel>>{levelStart});
    settle();
    EXPECT_TRUE(levelEnd->disposed());
    // The waiting list is not emptied by the opening itself but at the next release step, so the
    // clock has to pass one interval first. The exact list of house events also proves that the
    // rig collapse was not played.
    clock.advance(AutoPopController::RELEASE_INTERVAL_MS);
    EXPECT_TRUE(AutoPopController::pendingTypes().empty()) << "dropped at the next step";
    EXPECT_EQ(houseEvents, std::vector<std::string>{MapEvent::BUILD_HOUSE_EVENT})
        << "the house is still built";
}

// Only the alpha moves: y is already the final one while alpha is still 0, so the panel must not
// slide as well.
TEST_F(EventsMapTest, TheRewardPanelFadesInWhereItStays) {
    startOnPhone();
    plain(P::REWARD_PANEL_EGL);
    auto reward = openPanel(P::REWARD_PANEL_EGL, {{"initObj", {{"levelNo", 3}, {"giftBoxNo", 1}}}});
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->transition, PopUpManager::PANEL_FADE);
    EXPECT_FLOAT_EQ(reward->alpha(), 0);
    EXPECT_FLOAT_EQ(reward->y(), centredY(200));
    settle();
    EXPECT_FLOAT_EQ(reward->alpha(), 1);
}

TEST_F(EventsMapTest, TheLevelGoalAlertDropsInFromAboveAndLeavesDownwardsWithoutFading) {
    startOnPhone();
    plain(A::LEVEL_GOAL_ALERT);
    auto goal =
        openAlert(A::LEVEL_GOAL_ALERT, {{"initObj", {{"levelNo", 4}}}, {"offset", {{"x", 0}, {"y", -80}}}});
    ASSERT_NE(goal, nullptr);
    // Two different sets this time, from the top on the way in and to the bottom on the way out,
    // both without alpha.
    EXPECT_EQ(goal->transition, Value::array({PopUpManager::PANEL_SLIDE_TOP_NO_ALPHA,
                                              PopUpManager::PANEL_SLIDE_BOTTOM_NO_ALPHA}));
    EXPECT_FLOAT_EQ(goal->y(), number(PopUpManager::PANEL_SLIDE_TOP_NO_ALPHA, "y"));
    EXPECT_FLOAT_EQ(goal->alpha(), 1);
    settle();
    // The offset of -80 is added to the centred place, so the alert rests 80 above the middle.
    EXPECT_FLOAT_EQ(goal->y(), centredY(200) - 80);
    goal->close();
    // Half of the 0.3 s way out. A fading alert would be partly transparent at this moment.
    clock.advance(150);
    EXPECT_FLOAT_EQ(goal->alpha(), 1) << "no fading on the way out";
    settle();
    EXPECT_FLOAT_EQ(goal->y(), number(PopUpManager::PANEL_SLIDE_BOTTOM_NO_ALPHA, "y"));
}

TEST_F(EventsMapTest, OnAPhonePanelsAndAlertsRiseFromBelowTheStageWhileFadingIn) {
    startOnPhone();
    plain(P::RATE_PANEL);
    plain(A::OUT_OF_MOVES_ALERT);
    // Below the stage the pop-up manager first saw.
    const float below = number(PopUpManager::PANEL_SLIDE_BOTTOM, "y");
    // Both are opened before the loop body runs, and the clock has not moved, so both are still at
    // the start of their way in.
    for (const auto& shown : {openPanel(P::RATE_PANEL), openAlert(A::OUT_OF_MOVES_ALERT)}) {
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->y(), below);
        EXPECT_FLOAT_EQ(shown->alpha(), 0);
    }
    settle();
    for (const auto& shown : opened) {
        EXPECT_FLOAT_EQ(shown->y(), centredY(200));
        EXPECT_FLOAT_EQ(shown->alpha(), 1);
    }
}

// The browser changes the default for panels only. Alerts keep the transition they have on a
// phone, which the second half checks.
TEST_F(EventsMapTest, InTheBrowserPanelsCrossTheStageFromLeftToRightButAlertsStillRise) {
    startInTheBrowser();
    plain(P::RATE_PANEL);
    plain(A::EXIT_GAME_ALERT);
    auto rate = openPanel(P::RATE_PANEL);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->transition,
              Value::array({PopUpManager::PANEL_SLIDE_LEFT, PopUpManager::PANEL_SLIDE_RIGHT}));
    EXPECT_FLOAT_EQ(rate->x(), number(PopUpManager::PANEL_SLIDE_LEFT, "x"));
    EXPECT_FLOAT_EQ(rate->alpha(), 0);
    settle();
    EXPECT_FLOAT_EQ(rate->x(), centredX(300));
    rate->close();
    settle();
    // It leaves on the side opposite to where it came in, so x has to match the second set of the
    // pair and not the first.
    EXPECT_FLOAT_EQ(rate->x(), number(PopUpManager::PANEL_SLIDE_RIGHT, "x")) << "out to the right";
    EXPECT_FLOAT_EQ(rate->alpha(), 0);

    auto exit = openAlert(A::EXIT_GAME_ALERT);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->transition, PopUpManager::PANEL_SLIDE_BOTTOM);
    EXPECT_FLOAT_EQ(exit->y(), number(PopUpManager::PANEL_SLIDE_BOTTOM, "y"));
}

TEST_F(EventsMapTest, AlertsAlwaysDimWhatIsBehindThemAndPanelsOnlyWhenTheyAsk) {
    startOnPhone();
    plain(P::DEALS_PANEL);
    plain(A::PAUSED_GAME_ALERT);
    // Shown, yet left out of both counts: panelsNo counts only panels that lock the background.
    auto loose = openPanel(P::DEALS_PANEL, {{"lockBackground", false}});
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(popUps().panelsNo(), 0) << "not counted as open";
    EXPECT_EQ(popUps().lockingPanelsNo(), 0);
    // No lockBackground is sent, so the flag found on the alert below comes from the opening and
    // not from the data.
    auto paused = openAlert(A::PAUSED_GAME_ALERT, {{"centerOnScreen", true}});
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(paused->lockBackground);
    EXPECT_EQ(popUps().panelsNo(), 1);
    EXPECT_EQ(popUps().lockingPanelsNo(), 1);
    EXPECT_EQ(popUps().backgroundScreen()->parent(), &panelsLayer());
}

// A repeated id neither reuses nor replaces the open panel. The later one has the higher child
// index and so is drawn above the first.
TEST_F(EventsMapTest, TheSameIdSentTwiceOpensTwoPanelsOneAboveTheOther) {
    startOnPhone();
    plain(P::INVITE_FRIENDS_PANEL);
    auto first = openPanel(P::INVITE_FRIENDS_PANEL);
    auto second = openPanel(P::INVITE_FRIENDS_PANEL, {{"initObj", {{"askGift", true}}}});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(popUps().panelsNo(), 2);
    EXPECT_GT(panelsLayer().getChildIndex(second.get()), panelsLayer().getChildIndex(first.get()));
}

// An id without a route is refused with false and adds none, so the lookup after it still gives
// null.
TEST_F(EventsMapTest, OnlyRoutedIdsTakeAClass) {
    startOnPhone();
    EXPECT_FALSE(Context::eventsMap().setPanelClass("mapScreen", EventsMap::shown<PlainPanel>()));
    EXPECT_EQ(Context::eventsMap().route("mapScreen"), nullptr);
    ASSERT_NE(Context::eventsMap().route(P::ADD_LIVES_PANEL), nullptr);
    EXPECT_EQ(Context::eventsMap().route(P::ADD_LIVES_PANEL)->rule, EventsMap::Rule::NUDGED_RIGHT);
}

}  // namespace
}  // namespace dromly::testing

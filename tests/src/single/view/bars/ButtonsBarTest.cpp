// The map's buttons bar on a tablet's stage with the packaged pictures and
// the shipped layout: which buttons stand where for which player, the daily
// bonus button's countdown, the lever and what every button asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/LangManager.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "single/Context.h"
#include "single/controller/EventsMap.h"
#include "single/events/DailyBonusEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/UserModel.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/GiftsNotification.h"
#include "tests/src/single/view/bars/BarsFixture.h"

namespace dromly {
namespace {

using platform::Value;

const std::string IDENTIFIED = "1000234";

// A special offer in the store's catalogue, active or not.
Value catalogue(bool activeOffer) {
    // Without an active offer the package list is empty; the offer is absent, not present and
    // marked inactive.
    Value offers = Value::array();
    if (activeOffer)
        offers.push_back({{"id", "2001"}, {"award", {{"coins", 1000}}}, {"price", "$2.99"}});
    return {{"specialOffer", {{"packages", offers}}}};
}

// A loaded bonus with no free spin, whose countdown starts at timeOut seconds.
Value waitingBonus(double timeOut) {
    return {{"config", Value::object()},
            {"freeSpin", false},
            {"timeOut", timeOut},
            {"dailyBonusCooldown", 86400}};
}

// Puts the buttons bar on the stage for a chosen player and records what its buttons send. The bar
// depends on static switches and on shared models, so the switches are saved and restored here,
// while player() and the tests set up the models before they build a bar.
class ButtonsBarTest : public testing::BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        // Saved by position: TearDown() restores them by index in this same order, so a new switch
        // has to be added in both places.
        _switches = {ButtonsBar::ENABLE_GIFTS, ButtonsBar::ENABLE_STORY, ButtonsBar::ENABLE_DAILY_BONUS,
                     ButtonsBar::ENABLE_MORE_GAMES, ButtonsBar::ENABLE_SPECIAL_SALE};
        // The targets are marked as not built, so that a tap is judged by the event it sends and
        // not by a panel it brings up.
        for (const std::string& id : {OpenPanelEvent::GIFTS_PANEL, OpenPanelEvent::DAILY_BONUS_PANEL,
                                      OpenPanelEvent::CROSS_PROMOTION_PANEL, OpenPanelEvent::SALE_PANEL,
                                      OpenAlertEvent::SERVER_ERROR_ALERT})
            Context::eventsMap().setPanelClass(id, EventsMap::NOT_BUILT);
        // Screen changes are recorded from the start, whereas the openings join the list after
        // listenForOpenings().
        Context::dispatcher()->addEventListener(
            "changeScreen",
            platform::EventListener([this](platform::Event& e) { heard.push_back(e.type()); }));
    }
    void TearDown() override {
        // Tests that make a local bar leave this pointer empty and dispose of theirs themselves.
        if (bar)
            bar->dispose();
        bar.reset();
        ButtonsBar::ENABLE_GIFTS = _switches[0];
        ButtonsBar::ENABLE_STORY = _switches[1];
        ButtonsBar::ENABLE_DAILY_BONUS = _switches[2];
        ButtonsBar::ENABLE_MORE_GAMES = _switches[3];
        ButtonsBar::ENABLE_SPECIAL_SALE = _switches[4];
        BarsFixture::TearDown();
    }

    // The player and the store as the start-up left them.
    static void player(bool identified, bool connected, bool lifeGifts, bool activeOffer) {
        Context::userModel().setUserId(identified ? IDENTIFIED : "unidentified");
        // Connected to the social network means having a token; an empty one stands for no
        // connection.
        Context::userModel().setToken(connected ? "social-token" : "");
        HelpersModel::ENABLE_LIFE_GIFT = lifeGifts;
        ProductsModel& store = Context::productsModel();
        store.loadProducts(catalogue(activeOffer));
        // The products exist only after loadProducts(), so they are activated in this order.
        for (const auto& product : store.products())
            product->setActive(true);
    }
    // Built as the map screen builds it, placed by its layout key, on the stage.
    ButtonsBar& build() {
        bar = std::make_shared<ButtonsBar>();
        // The tap test counts on this value: it expects a startY of 130 plus the button's own
        // position.
        bar->setY(130);
        stage().addChild(bar);
        return *bar;
    }
    // The press and the release get a frame each, so the bar handles them as separate steps.
    void tapAt(platform::Point at) {
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Began, at.x, at.y);
        frames(1);
        stage().touchProcessor().enqueue(0, platform::TouchPhase::Ended, at.x, at.y);
        frames(1);
    }
    // Takes the target's bounds at the moment of the tap, so it also hits a button on a bar that
    // has slid away.
    void tap(const platform::DisplayObject& target) {
        const platform::Rectangle box = target.getBounds(nullptr);
        tapAt({box.x + box.width / 2, box.y + box.height / 2});
    }
    // What every button opens, with its input, as the bus carries it.
    void listenForOpenings() {
        for (const std::string& id : {OpenPanelEvent::GIFTS_PANEL, OpenPanelEvent::DAILY_BONUS_PANEL,
                                      OpenPanelEvent::CROSS_PROMOTION_PANEL, OpenPanelEvent::SALE_PANEL,
                                      OpenAlertEvent::SERVER_ERROR_ALERT})
            Context::dispatcher()->addEventListener(id, platform::EventListener([this](platform::Event& e) {
                                                        heard.push_back(e.type());
                                                        // The type is recorded for whatever arrives, the
                                                        // input just for events that carry one, so the two
                                                        // lists match by index as long as no other event is
                                                        // heard.
                                                        if (auto* open = dynamic_cast<OpenPopUpEvent*>(&e))
                                                            inputs.push_back(open->initObj());
                                                    }));
    }
    static std::string label(const Button* button) { return button->label().value_or("<none>"); }
    // Asks the dispatcher whether anyone still listens to the clock, which would reveal a
    // subscription left behind even if countdownRunning() says no.
    static bool countdownHeard() {
        return Context::dispatcher()->hasEventListener(DailyBonusEvent::CURRENT_TIME_UPDATE);
    }

    std::shared_ptr<ButtonsBar> bar;
    std::vector<std::string> heard;
    std::vector<Value> inputs;

private:
    std::vector<bool> _switches;
};

// One kind of player and store, and the bar expected for it. The four flags go to player() in the
// order they are declared.
struct LayoutCase {
    const char* name;
    bool identified, connected, lifeGifts, activeOffer;
    // The y of gifts, story, daily bonus, more games and sale; -1: hidden.
    std::vector<float> ys;
    // The board's height by the pitch alone: it reaches lower where the last
    // label would lie under the ice.
    float pitchHeight;
};

// The board under the buttons: BAR_OFFSET_BOTTOM below the last pitch, or
// low enough for the ice strip to leave the last button whole.
void expectBoardUnderTheButtons(const ButtonsBar& bar, float pitchHeight, const Button& last) {
    // Measured in the bar's own coordinates, the same as those of the background and the ice.
    const float lastBottom = last.getBounds(&bar).bottom();
    const float height = bar.background()->height();
    // The board is as high as the pitch asks, or higher if the last button needs it. In the second
    // case the ice starts exactly at that button's lower edge; in the first it starts there or
    // further down.
    EXPECT_FLOAT_EQ(height,
                    std::max(pitchHeight, lastBottom + ButtonsBar::ICE_OVERLAP - bar.background()->y()));
    EXPECT_FLOAT_EQ(bar.ice()->y(), bar.background()->y() + height - ButtonsBar::ICE_OVERLAP);
    EXPECT_GE(bar.ice()->y(), lastBottom) << "the ice leaves the last label whole";
}

TEST_F(ButtonsBarTest, TheShownButtonsStandFromTheTopWithoutGapsOnABoardFittedToThem) {
    // Shown buttons stand 140 apart from y 30, whichever are hidden, and the board's height by
    // pitch is 30 + n * 140 + 20: 750 for five, 610 for four, 470 for three.
    const LayoutCase cases[] = {
        {"all five", true, true, true, true, {30, 170, 310, 450, 590}, 750},
        {"no active special offer", true, true, true, false, {30, 170, 310, 450, -1}, 610},
        {"not connected to the social network", true, false, true, true, {-1, 30, 170, 310, 450}, 610},
        {"life gifts switched off by the server", true, true, false, true, {-1, 30, 170, 310, 450}, 610},
        {"unidentified: no sale", false, false, true, true, {-1, 30, 170, 310, -1}, 470},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.identified, c.connected, c.lifeGifts, c.activeOffer);
        // Never put on the stage: the positions are set by the constructor alone. It must be
        // disposed of at the end of the round, since TearDown() knows just the bar made by
        // build().
        ButtonsBar made;
        const Button* buttons[] = {made.giftsButton(), made.storyButton(), made.dailyBonusButton(),
                                   made.moreGamesButton(), made.saleButton()};
        const Button* last = nullptr;
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(buttons[i], nullptr) << "every switch is on";
            EXPECT_EQ(buttons[i]->visible(), c.ys[i] >= 0) << "button " << i;
            if (c.ys[i] < 0)
                continue;
            // Ends up as the lowest visible button, the one the board is fitted to.
            last = buttons[i];
            EXPECT_FLOAT_EQ(buttons[i]->y(), c.ys[i]) << "button " << i;
            EXPECT_FLOAT_EQ(buttons[i]->x(), 17) << "the x of its layout entry";
            EXPECT_TRUE(buttons[i]->isEnabled());
        }
        ASSERT_NE(last, nullptr);
        expectBoardUnderTheButtons(made, c.pitchHeight, *last);
        EXPECT_FLOAT_EQ(made.x(), -ButtonsBar::BAR_OFFSET_LEFT);
        made.dispose();
    }
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(ButtonsBarTest, AButtonWhoseSwitchIsOffIsNeverMadeAndMoreGamesFollowsItsSwitchOnEveryPass) {
    player(true, true, true, true);
    // The switches are set before build() because the bar decides at its construction which
    // buttons to make.
    ButtonsBar::ENABLE_GIFTS = false;
    ButtonsBar::ENABLE_SPECIAL_SALE = false;
    ButtonsBar& made = build();
    EXPECT_EQ(made.giftsButton(), nullptr);
    EXPECT_EQ(made.giftsNotification(), nullptr);
    EXPECT_EQ(made.saleButton(), nullptr);
    EXPECT_FLOAT_EQ(made.storyButton()->y(), 30);
    // Third in the row, after story at 30 and daily bonus at 170: 30 + 2 * 140 = 310, with no gap
    // left for the gifts.
    EXPECT_FLOAT_EQ(made.moreGamesButton()->y(), 310);

    // Switched off after the bar was made, so the button exists and is hidden by the next
    // updateButtons(); it is not removed.
    ButtonsBar::ENABLE_MORE_GAMES = false;
    made.updateButtons();
    EXPECT_FALSE(made.moreGamesButton()->visible());
    // Two buttons remain, story and daily bonus, which gives a pitch height of 330.
    expectBoardUnderTheButtons(made, 30 + 2 * 140 + 20, *made.dailyBonusButton());
}

TEST_F(ButtonsBarTest, TheDailyBonusButtonIsReadyWithAFreeSpinAndElseWaitsForTheCountdown) {
    player(true, false, false, false);
    Context::dailyBonusModel().loadDailyBonus(
        {{"config", Value::object()}, {"freeSpin", true}, {"timeOut", 0}, {"dailyBonusCooldown", 86400}});
    ButtonsBar& made = build();
    EXPECT_EQ(label(made.dailyBonusButton()), Context::langManager().getLang("button_dailyBonus"));
    EXPECT_TRUE(made.dailyBonusNotification()->txtGifts()->visible());
    EXPECT_EQ(made.dailyBonusNotification()->txtGifts()->text(), "1");
    EXPECT_FALSE(made.countdownRunning());

    // Loading the model does not redraw the button by itself here; updateButtons() makes the bar
    // read the new state.
    Context::dailyBonusModel().loadDailyBonus(waitingBonus(3600));
    made.updateButtons();
    EXPECT_EQ(label(made.dailyBonusButton()), " ") << "blank until the first tick";
    EXPECT_FALSE(made.dailyBonusNotification()->bubble()->visible());
    EXPECT_TRUE(made.countdownRunning());
    EXPECT_TRUE(made.dailyBonusButton()->isEnabled());

    // A second waiting pass keeps the one subscription: a ready pass then
    // leaves nobody on the clock.
    made.updateButtons();
    Context::dailyBonusModel().loadDailyBonus(
        {{"config", Value::object()}, {"freeSpin", true}, {"timeOut", 0}, {"dailyBonusCooldown", 86400}});
    made.updateButtons();
    EXPECT_FALSE(countdownHeard());
    EXPECT_EQ(label(made.dailyBonusButton()), Context::langManager().getLang("button_dailyBonus"));
}

TEST_F(ButtonsBarTest, AnUnidentifiedPlayerOrAnUnloadedModelWaitsWithABlankLabel) {
    player(false, false, false, false);
    // A free spin is there, yet the button waits: the player's not being identified outweighs it.
    Context::dailyBonusModel().loadDailyBonus(
        {{"config", Value::object()}, {"freeSpin", true}, {"timeOut", 0}, {"dailyBonusCooldown", 86400}});
    ButtonsBar& made = build();
    EXPECT_EQ(label(made.dailyBonusButton()), " ");
    EXPECT_TRUE(made.countdownRunning());
    EXPECT_TRUE(made.dailyBonusButton()->visible());
}

TEST_F(ButtonsBarTest, TheCountdownReadsTheTimeLeftAndGivesTheFreeSpinBackAtZero) {
    player(true, false, false, false);
    DailyBonusModel& bonus = Context::dailyBonusModel();
    // The model's first tick takes exactly one second off.
    bonus.loadDailyBonus(waitingBonus(3726));
    ButtonsBar& made = build();
    seconds(1);
    EXPECT_EQ(label(made.dailyBonusButton()), "01:02:05");
    // Loaded while the bar is already counting, so the next tick picks up the new time without
    // updateButtons(). 66.5 less one is 65.5, shown as 01:05 with the fraction dropped.
    bonus.loadDailyBonus(waitingBonus(66.5));
    seconds(1);
    EXPECT_EQ(label(made.dailyBonusButton()), "01:05") << "minutes and seconds below an hour";
    bonus.loadDailyBonus(waitingBonus(6));
    seconds(1);
    EXPECT_EQ(label(made.dailyBonusButton()), "05");
    EXPECT_FALSE(bonus.freeSpin());

    // Less than one tick is left, so the first second takes the time past zero and the bar goes
    // back to ready.
    bonus.loadDailyBonus(waitingBonus(0.3));
    seconds(1);
    EXPECT_EQ(label(made.dailyBonusButton()), Context::langManager().getLang("button_dailyBonus"));
    EXPECT_TRUE(bonus.freeSpin()) << "the bar gives the free spin back";
    EXPECT_EQ(made.dailyBonusNotification()->txtGifts()->text(), "1");
    EXPECT_TRUE(made.dailyBonusNotification()->bubble()->visible());
    EXPECT_TRUE(made.dailyBonusButton()->isEnabled());
    EXPECT_FALSE(made.countdownRunning());
    EXPECT_FALSE(countdownHeard()) << "the countdown stops with the time run out";
}

TEST_F(ButtonsBarTest, TheLeverSlidesTheBarAwayLeavingExactlyItsWidthAndBackToItsRest) {
    player(true, true, true, true);
    ButtonsBar& made = build();
    // The rest position of the hidden bar is worked out from this width: at x = -width +
    // leverWidth the bar's right edge lies at leverWidth.
    const float leverWidth = made.lever()->width();
    ASSERT_GT(leverWidth, 0);
    EXPECT_FALSE(made.toggleButton()->isSelected());
    tap(*made.toggleButton());
    EXPECT_TRUE(made.hidden());
    EXPECT_TRUE(made.toggleButton()->isSelected());
    // Eighteen frames in, the bar must lie strictly between its two resting places, which shows
    // that it slides and does not jump.
    seconds(0.3);
    EXPECT_LT(made.x(), -ButtonsBar::BAR_OFFSET_LEFT) << "on its way";
    EXPECT_GT(made.x(), -made.width() + leverWidth);
    // With 0.6 seconds gone the slide is over and the position can be compared exactly.
    seconds(0.3);
    EXPECT_FLOAT_EQ(made.x(), -made.width() + leverWidth);
    const platform::Rectangle onStage = made.getBounds(nullptr);
    EXPECT_FLOAT_EQ(onStage.right(), leverWidth) << "only the lever stays on the screen";
    EXPECT_FLOAT_EQ(made.lever()->getBounds(nullptr).x, 0) << "the lever whole at the edge";

    tap(*made.toggleButton());
    seconds(0.6);
    EXPECT_FALSE(made.hidden());
    EXPECT_FLOAT_EQ(made.x(), -ButtonsBar::BAR_OFFSET_LEFT);
    EXPECT_FALSE(made.toggleButton()->isSelected());
}

TEST_F(ButtonsBarTest, TheLeverAnswersATapBesideItsArrowWithinThreeTimesItsWidthAndTwiceItsHeight) {
    player(true, false, false, false);
    ButtonsBar& made = build();
    const platform::Rectangle arrow = made.toggleButton()->support()->getBounds(nullptr);
    // The area reaches a quarter of the arrow's width to the left and a
    // quarter of its height above it.
    tapAt({arrow.x + arrow.width * 2.9f, arrow.y + arrow.height / 2});
    EXPECT_FALSE(made.hidden()) << "beyond the area";
    // Misses on the other side: 0.4 of a width is further left than the quarter the area reaches.
    tapAt({arrow.x - arrow.width * 0.4f, arrow.y + arrow.height / 2});
    EXPECT_FALSE(made.hidden()) << "left of the area";
    // Inside on both axes: 2.6 is below 2.75 widths, and 0.2 of the height above the arrow is
    // within the quarter.
    tapAt({arrow.x + arrow.width * 2.6f, arrow.y - arrow.height * 0.2f});
    EXPECT_TRUE(made.hidden()) << "right of the arrow and above it";
    seconds(0.6);
    // The x is read again because the arrow has moved with the bar; the y of the old box still
    // holds, as the slide is sideways. The area ends at 1.75 heights, so 1.7 is just inside.
    tapAt({made.toggleButton()->support()->getBounds(nullptr).x - arrow.width * 0.2f,
           arrow.y + arrow.height * 1.7f});
    EXPECT_FALSE(made.hidden()) << "left of it and below it, the area brings it back";
}

// The button is named by a pointer to its getter, so the table can be written without a bar. zooms
// marks the panels whose input carries the button's centre as their starting point.
struct TapCase {
    const char* name;
    Button* (ButtonsBar::*button)() const;
    std::string opens;
    bool zooms;
};

TEST_F(ButtonsBarTest, EachButtonOpensItsPanelOnlineAndTheOfflineAlertOffline) {
    player(true, true, true, true);
    ButtonsBar& made = build();
    listenForOpenings();
    const TapCase cases[] = {
        {"gifts", &ButtonsBar::giftsButton, OpenPanelEvent::GIFTS_PANEL, true},
        {"daily bonus", &ButtonsBar::dailyBonusButton, OpenPanelEvent::DAILY_BONUS_PANEL, false},
        {"more games", &ButtonsBar::moreGamesButton, OpenPanelEvent::CROSS_PROMOTION_PANEL, false},
        {"sale", &ButtonsBar::saleButton, OpenPanelEvent::SALE_PANEL, true},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Button& button = *(made.*c.button)();
        heard.clear();
        inputs.clear();
        device.setReachable(true);
        tap(button);
        // Fatal, so that inputs[0] below is not read from an empty list.
        ASSERT_EQ(heard, std::vector<std::string>{c.opens});
        if (c.zooms) {
            // The expected point is in stage coordinates: the bar's position plus the button's,
            // plus half the button's size.
            EXPECT_FLOAT_EQ(inputs[0]["startX"].get<float>(), made.x() + button.x() + button.width() / 2);
            EXPECT_FLOAT_EQ(inputs[0]["startY"].get<float>(), 130 + button.y() + button.height() / 2);
        } else if (c.opens == OpenPanelEvent::CROSS_PROMOTION_PANEL) {
            EXPECT_EQ(inputs[0], Value({{"slot", "more_games"}}));
        } else {
            EXPECT_TRUE(inputs[0].is_null());
        }

        heard.clear();
        inputs.clear();
        // The same button is tapped again without a network: the error must replace the panel, not
        // come in addition to it.
        device.setReachable(false);
        tap(button);
        ASSERT_EQ(heard, std::vector<std::string>{OpenAlertEvent::SERVER_ERROR_ALERT}) << "and nothing else";
        EXPECT_EQ(inputs[0], Value({{"type", "simpleError"}, {"error", "alert_serverError_offline"}}));
    }
    heard.clear();
    // The device is still unreachable from the last round, which is what makes this check
    // meaningful.
    tap(*made.storyButton());
    EXPECT_EQ(heard, std::vector<std::string>{"changeScreen"}) << "the story needs no network";
}

TEST_F(ButtonsBarTest, TheGiftsBadgeCountsTheGiftsNotYetAcceptedAndTheDailyBonusBadgeIgnoresThem) {
    player(true, true, true, false);
    const Value requests = Value::parse(R"([
        {"id": "r1", "to": {"id": "me"}, "from": {"id": "fbA", "name": "Al"}, "data": {"gift": "life", "qty": "1"}},
        {"id": "r2", "to": {"id": "me"}, "from": {"id": "fbB", "name": "Bea"}, "data": {"gift": "hammer", "qty": "1"}},
        {"id": "r3", "to": {"id": "me"}, "from": {"id": "fbC", "name": "Cy"}, "data": {"gift": "stripes", "qty": "1"}}
    ])");
    // Registered before the bar is built, so the badge has to count what is already waiting.
    Context::helpersModel().registerMessages(requests);
    ButtonsBar& made = build();
    GiftsNotification& gifts = *made.giftsNotification();
    EXPECT_EQ(gifts.txtGifts()->text(), "3") << "counted at once";
    EXPECT_TRUE(gifts.bubble()->visible());
    EXPECT_FALSE(made.dailyBonusNotification()->bubble()->visible()) << "the passive badge starts at 0";

    Context::helpersModel().acceptGift("hammer", "r2");
    // After accepting a gift the test sends the change itself, and the badge recounts on hearing
    // it: three requests less the accepted hammer leave two.
    HelperEvent change(HelperEvent::MESSAGES_CHANGE);
    Context::dispatcher()->dispatchEvent(change);
    EXPECT_EQ(gifts.txtGifts()->text(), "2") << "an accepted gift is not counted";
    EXPECT_EQ(made.dailyBonusNotification()->txtGifts()->text(), "0");
    EXPECT_FALSE(made.dailyBonusNotification()->bubble()->visible());

    // No event is sent by hand this time: registering the empty list is enough for the badge to
    // drop to 0 and hide.
    Context::helpersModel().registerMessages(Value::array());
    EXPECT_EQ(gifts.txtGifts()->text(), "0");
    EXPECT_FALSE(gifts.bubble()->visible());
    EXPECT_FALSE(gifts.txtGifts()->visible());
}

}  // namespace
}  // namespace dromly

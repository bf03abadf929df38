// The map lock's panel, asked for by its id in the running game, as a build
// that puts locks on its map would ask for it.

#include <gtest/gtest.h>

#include <string>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "single/view/panels/UnlockItem.h"
#include "single/view/panels/UnlockPanel.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Checks how the value a lock still misses becomes friend slots, slot prices and a total in coins,
// and what paying them does. The fixture starts the game on the map and fixes the two price values
// in the config, so the expected numbers can be worked out by hand. Each panel test then goes
// through openLock, which sets the player's value and coins before it dispatches the open event
// and hands back the panel on show. The last test feeds the same arithmetic to
// UnlockPanel::priceOf directly, without a running game.
class UnlockPanelInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        platform::Value config = Context::config();
        config["FRIEND_VALUE"] = 30;
        config["CURRENCY_VALUE"] = 10;
        Context::registerConfig(config);
        record({UserEvent::USER_LOCK_REMOVED, OpenAlertEvent::NO_CURRENCY_ALERT});
    }
    virtual Options::WindowSize window() const { return {768, 1024}; }

    // The player `missing` value short of the lock, with these coins.
    std::shared_ptr<UnlockPanel> openLock(int32_t missing, int32_t coins) {
        // The value is pinned at 1000 and the lock set at 1000 + missing, so only the difference
        // matters to a test. The result is null when no panel is left on show after the 60 frames,
        // as with missing at 0.
        UserVO& user = *Context::userModel().user();
        user.setValue(1000);
        user.setCoins(coins);
        OpenPanelEvent open(OpenPanelEvent::UNLOCK_PANEL, {{"initObj", {{"value", 1000 + missing}}}});
        Context::dispatcher()->dispatchEvent(open);
        frames(60);
        return shown<UnlockPanel>();
    }
    static std::string slots(const UnlockPanel& panel) {
        std::string text;
        // Each slot adds a trailing space, which the expected strings must carry too.
        for (int i = 0; i < UnlockPanel::REQUIRED_FRIENDS_NO; ++i)
            text += panel.item(i).solved() ? "solved " : std::to_string(panel.item(i).cost()) + " ";
        return text;
    }
};

// SetUp calls the virtual window(), so overriding it is enough to start the same game on a phone's
// stage.
class UnlockPanelOnAPhone : public UnlockPanelInTheGame {
protected:
    Options::WindowSize window() const override { return {450, 800}; }
};

TEST_F(UnlockPanelInTheGame, TheSlotsAndTheTotalFollowWhatTheLockStillMisses) {
    struct Case {
        int32_t missing;
        const char* slots;
        const char* total;
    };
    // With 40 missing, 40 / 30 needs two friends, so two of the four slots start solved; the other
    // two carry 20 each, 2 coins at 10 a coin, and the total is 4. With 25 missing one slot is
    // left, and 2.5 coins are charged as 3.
    for (const Case& c : {Case{100, "3 3 3 3 ", "10"}, Case{40, "solved solved 2 2 ", "4"},
                          Case{25, "solved solved solved 3 ", "3"}}) {
        std::shared_ptr<UnlockPanel> panel = openLock(c.missing, 500);
        ASSERT_TRUE(panel) << c.missing;
        EXPECT_EQ(slots(*panel), c.slots) << c.missing;
        EXPECT_EQ(panel->totalCostText().text(), c.total) << c.missing;
        Context::popUpManager().closeAllPanels();
        frames(60);
    }
}

TEST_F(UnlockPanelInTheGame, BuyingASlotChangesOnlyTheTotalAndTheButtonBuysWhatIsMissing) {
    std::shared_ptr<UnlockPanel> panel = openLock(100, 500);
    ASSERT_TRUE(panel);
    // The slot's 3 coins are worth 30 of the 100 missing. The 70 left cost 7 coins, although the
    // three open slots still add up to 9, so the unlock button takes the coins from 497 to 490.
    tap(*panel->item(3).buyButton());
    EXPECT_EQ(Context::userModel().coins(), 497);
    EXPECT_EQ(slots(*panel), "3 3 3 solved ") << "the other slots stay as they were laid out";
    EXPECT_EQ(panel->totalCostText().text(), "7") << "70 missing now";
    tap(*panel->unlockButton());
    EXPECT_EQ(Context::userModel().coins(), 490);
    EXPECT_EQ(count(UserEvent::USER_LOCK_REMOVED), 1);
    frames(60);
    EXPECT_FALSE(shown<UnlockPanel>()) << "the lock is reached: the panel closes";
}

TEST_F(UnlockPanelInTheGame, ALockAlreadyReachedClosesThePanelAtOnce) {
    openLock(0, 500);
    EXPECT_EQ(count(UserEvent::USER_LOCK_REMOVED), 1);
    EXPECT_FALSE(shown<UnlockPanel>());
}

TEST_F(UnlockPanelInTheGame, ShortOfTheLocksCurrencyThePlayerIsToldToGetCoins) {
    std::shared_ptr<UnlockPanel> panel = openLock(100, 5);
    ASSERT_TRUE(panel);
    std::string asked;
    Context::dispatcher()->addEventListener(OpenAlertEvent::NO_CURRENCY_ALERT,
                                            platform::EventListener([&](platform::Event& e) {
                                                // The dump of a JSON string keeps its quotes, hence
                                                // the escaped ones expected below; if the cast
                                                // failed, asked would stay empty and the comparison
                                                // would fail.
                                                if (auto* open = dynamic_cast<OpenPopUpEvent*>(&e))
                                                    asked = open->initObj().dump();
                                            }));
    tap(*panel->unlockButton());
    EXPECT_EQ(count(OpenAlertEvent::NO_CURRENCY_ALERT), 1);
    EXPECT_EQ(asked, "\"coins\"") << "the locks are paid in coins in this game";
    EXPECT_EQ(Context::userModel().coins(), 5) << "nothing charged";
}

TEST_F(UnlockPanelInTheGame, OnATabletThePanelStandsWhole) {
    // 40 missing puts solved and buyable slots side by side in the picture.
    std::shared_ptr<UnlockPanel> panel = openLock(40, 500);
    ASSERT_TRUE(panel);
    screenshot("unlock_panel_tablet.png");
    expectOnTheStage(*panel);
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(UnlockPanelOnAPhone, OnAPhoneThePanelStandsWhole) {
    std::shared_ptr<UnlockPanel> panel = openLock(40, 500);
    ASSERT_TRUE(panel);
    screenshot("unlock_panel_phone.png");
    expectOnTheStage(*panel);
    EXPECT_FALSE(logged("missing texture"));
}

TEST(UnlockPrice, MissingValueDividesIntoFriendsAndCurrency) {
    struct Case {
        int32_t missing;
        double friendValue, currencyValue;
        int32_t friends, perFriend, total, slotCost;
    };
    // With 500 missing the friends stop at the four slots, so each carries 125 and a slot costs 13
    // coins for 12.5.
    for (const Case& c :
         {Case{100, 30, 10, 4, 25, 10, 3}, Case{40, 30, 10, 2, 20, 4, 2}, Case{500, 30, 10, 4, 125, 50, 13},
          // Without the values the game data should carry: every slot needed, 1:1.
          Case{40, 0, 0, 4, 10, 40, 10}}) {
        const UnlockPanel::Price price = UnlockPanel::priceOf(c.missing, c.friendValue, c.currencyValue);
        EXPECT_EQ(price.friends, c.friends) << c.missing;
        EXPECT_EQ(price.perFriend, c.perFriend) << c.missing;
        EXPECT_EQ(price.total, c.total) << c.missing;
        EXPECT_EQ(price.slotCost, c.slotCost) << c.missing;
    }
}

}  // namespace
}  // namespace dromly

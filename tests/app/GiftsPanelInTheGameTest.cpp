// The gifts panel as a player signed in with the social network meets it on
// the map: opened from the buttons bar's gifts button, its send tab with the
// life gift, its inbox with one row per received gift and the button that
// takes it, and the count bubbles. The pictures stay in build/screenshots/
// (gifts_panel_*.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/ScrollContainer.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "single/Context.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/MessageVO.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/GiftItem.h"
#include "single/view/components/GiftsNotification.h"
#include "single/view/components/GiftsToolTip.h"
#include "single/view/components/MessageItem.h"
#include "single/view/panels/GiftsPanel.h"
#include "single/view/screens/MapScreen.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// A life from each of these friends, in this order.
Value lifeGifts(const std::vector<std::string>& senders) {
    // Ids are derived from the names, so "Anna" becomes request "req-Anna" from friend "fb-Anna".
    // signedIn() registers its friends under the same "fb-" ids, and tests pass the "req-" ids to
    // the model. A name given twice would yield two requests with the same id.
    Value requests = Value::array();
    for (const std::string& sender : senders)
        requests.push_back({{"id", "req-" + sender},
                            {"to", {{"id", "me"}, {"name", "Me"}}},
                            {"from", {{"id", "fb-" + sender}, {"name", sender}}},
                            {"data", {{"gift", "life"}, {"qty", "1"}}}});
    return requests;
}

// Starts the game on the map with the network, then records the panels that the gifts panel asks
// for, so a test can check a tap by the request it causes. Tests call signedIn() first, then open
// the panel, then switch tabs.
class GiftsPanelInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        // window() is virtual and called from SetUp(), not from a constructor, so a derived
        // fixture's size takes effect here. The assertion ends SetUp() when the start fails, as
        // the lines below need a running game.
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        frames(30);
        Context::dispatcher()->addEventListener(
            OpenPanelEvent::INVITE_FRIENDS_PANEL, platform::EventListener([this](platform::Event& e) {
                // The request is stored as its type, a space and the init object as JSON, so a
                // test can compare the payload too. The cast relies on events of this type being
                // OpenPanelEvents.
                opened.push_back(OpenPanelEvent::INVITE_FRIENDS_PANEL + " " +
                                 static_cast<OpenPanelEvent&>(e).initObj().dump());
            }));
        Context::dispatcher()->addEventListener(
            OpenPanelEvent::SEND_LIVES_PANEL,
            platform::EventListener([this](platform::Event& e) { opened.push_back(e.type()); }));
    }
    virtual Options::WindowSize window() const { return {450, 800}; }

    // Signed in with the social network, life gifts on, the senders known as
    // game friends and the lives at `lives` of 5.
    void signedIn(double lives, const std::vector<std::string>& senders) {
        // The token is what makes the player connected for the gifts panel; a test that wants him
        // disconnected clears it after this call.
        Context::userModel().setToken("social-token");
        // The flag is static and set on again by each call, so a test that wants life gifts off
        // has to turn it off after signedIn(), not before.
        HelpersModel::ENABLE_LIFE_GIFT = true;
        Value friends = Value::array();
        for (const std::string& sender : senders)
            friends.push_back({{"userId", "fb-" + sender}, {"username", sender}});
        Context::friendsModel().loadGameFriends(friends);
        // The number of lives decides what the rows offer: 3 of 5 leaves room for two more gifts,
        // while 5 of 5 blocks them all.
        Context::livesModel().loadLives({{"lives", lives}, {"lifeSlots", 5}, {"freeLives", 0}});
        Context::helpersModel().registerMessages(lifeGifts(senders));
        // The map was already up before the models were filled, so its buttons are brought up to
        // date by hand and given two frames before a test reads them.
        map().updateButtons();
        frames(2);
    }
    // Opened as the player opens it: a tap on the gifts button.
    std::shared_ptr<GiftsPanel> openFromTheBar() {
        // ASSERT macros need a void function, so a missing button is reported by EXPECT and
        // answered with a null pointer. Callers therefore check the result before using it.
        Button* button = map().buttonsBar()->giftsButton();
        EXPECT_TRUE(button && button->visible());
        if (!button)
            return nullptr;
        tap(*button);
        // The panel zooms out of the button, and the second lets that finish before anything on it
        // is tapped or measured.
        seconds(1);
        return shown<GiftsPanel>();
    }
    void showReceived(GiftsPanel& panel) {
        tap(*panel.receivedTab());
        seconds(0.2);
    }
    // A button without a label reads as an empty text, so a comparison fails normally instead of
    // throwing.
    static std::string label(const MessageItem& row) { return row.actionButton()->label().value_or(""); }
    static std::string text(const std::string& key) { return Context::langManager().getLang(key); }

    // In order of dispatch. Tests compare the whole vector, so a second, unwanted request fails
    // them as well.
    std::vector<std::string> opened;
};

// The same start on a larger window; overriding window() is enough because SetUp() asks for the
// size.
class GiftsPanelOnATablet : public GiftsPanelInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

TEST_F(GiftsPanelInTheGame, TheGiftsButtonOpensThePanelOnItsSendTabWithTheLifeGiftAmongItsDecorations) {
    signedIn(3, {"Anna", "Bob"});
    EXPECT_EQ(map().buttonsBar()->giftsNotification()->txtGifts()->text(), "2");
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->initObj.contains("startX")) << "it zooms out of the button";
    EXPECT_EQ(panel->radioGroup()->selectedIndex(), GiftsPanel::SEND_TAB);
    // Asserted rather than expected, because the lines below index the first gift.
    ASSERT_EQ(panel->giftItems().size(), 1u);
    EXPECT_EQ(panel->giftItems()[0]->name(), "life");
    EXPECT_TRUE(panel->giftsGroup()->visible());
    ASSERT_NE(panel->lifeDecorations(), nullptr);
    EXPECT_EQ(panel->lifeDecorations()->numChildren(), 8) << "six shadows of lives and two puffs";
    EXPECT_FALSE(panel->messagesList()->visible());
    EXPECT_FALSE(panel->toolTip()->visible());
    EXPECT_EQ(panel->tabNotification()->txtGifts()->text(), "2");
    screenshot("gifts_panel_send_phone.png");
    expectOnTheStage(*panel);
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);

    tap(*panel->giftItems()[0]->sendButton());
    EXPECT_EQ(opened, std::vector<std::string>{OpenPanelEvent::SEND_LIVES_PANEL});
    // Compares pointers, so a panel closed and opened anew would fail here too.
    EXPECT_EQ(shown<GiftsPanel>(), panel) << "the panel stays beneath the picker";
}

// A pointer over the gift (a hover: touch screens have none) shows what it
// is on the gifts panel's own bubble, pointing at the gift; leaving hides it.
TEST_F(GiftsPanelInTheGame, APointerOverTheGiftShowsItsTooltipAndLeavingHidesIt) {
    signedIn(3, {"Anna"});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    GiftItem& gift = *panel->giftItems()[0];
    const platform::Point over = centreOf(gift);
    // A hover without a Began phase is no tap, so the gift is not sent.
    touch(platform::TouchPhase::Hover, over.x, over.y);
    GiftsToolTip& tip = *panel->toolTip();
    ASSERT_TRUE(tip.visible());
    EXPECT_EQ(tip.txtTitle()->text(), text("helper_life"));
    EXPECT_EQ(tip.support()->texture(),
              Context::assetsManager().getTexture(GiftsToolTip::GIFTS_SUPPORT_TEXTURE));
    EXPECT_FALSE(tip.touchable()) << "the gift keeps its taps";
    // The bounds are taken in the panel's coordinates to match the tooltip's position. For a gift
    // at x 100, y 200 and 60 wide, the tooltip must stand at x 130 and at y 206 to 208.
    const platform::Rectangle item = gift.getBounds(panel.get());
    EXPECT_FLOAT_EQ(tip.x(), item.x + item.width / 2) << "the pointer at the gift's centre";
    EXPECT_NEAR(tip.y(), item.y + 7, 1) << "a little below its top";
    screenshot("gifts_panel_tooltip_phone.png");
    touch(platform::TouchPhase::Hover, 5, 5);
    EXPECT_FALSE(tip.visible());
}

TEST_F(GiftsPanelInTheGame, WithLifeGiftsOffTheSendTabOffersNothing) {
    signedIn(3, {});
    // Turned off after signedIn(), which turns it on, and before the panel opens, so the panel is
    // built without the gift.
    HelpersModel::ENABLE_LIFE_GIFT = false;
    OpenPanelEvent open(OpenPanelEvent::GIFTS_PANEL);
    Context::dispatcher()->dispatchEvent(open);
    seconds(1);
    auto panel = shown<GiftsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->giftItems().empty());
    EXPECT_EQ(panel->giftsGroup()->numChildren(), 0);
    // Null, not just hidden: with no life gift there are no decorations at all, whereas on the
    // received tab they exist but are invisible.
    EXPECT_EQ(panel->lifeDecorations(), nullptr);
}

TEST_F(GiftsPanelInTheGame, TheReceivedTabListsTheGiftsAndAcceptTakesOne) {
    signedIn(3, {"Anna", "Bob", "Cleo"});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    showReceived(*panel);
    EXPECT_EQ(panel->radioGroup()->selectedIndex(), GiftsPanel::RECEIVED_TAB);
    EXPECT_FALSE(panel->giftsGroup()->visible());
    EXPECT_FALSE(panel->lifeDecorations()->visible());
    ASSERT_TRUE(panel->messagesList()->visible());
    // The rows are plain pointers into the panel. They are read again after the accept below, so
    // accepting a gift has to keep the row objects in place.
    auto rows = panel->messageItems();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(panel->txtNoMessages()->visible());
    EXPECT_FALSE(panel->askButton()->visible());
    for (MessageItem* row : rows) {
        EXPECT_EQ(label(*row), text("button_accept"));
        EXPECT_TRUE(row->actionButton()->isEnabled());
    }
    EXPECT_EQ(rows[0]->txtMessage()->text(), "Anna sent you: " + text("helper_life"));
    screenshot("gifts_panel_received_phone.png");
    expectOnTheStage(*panel);

    GiftsNotification& bar = *map().buttonsBar()->giftsNotification();
    EXPECT_EQ(bar.txtGifts()->text(), "3");
    EXPECT_EQ(panel->tabNotification()->txtGifts()->text(), "3");
    // The accept takes the lives from 3 to 4 and leaves two of the three gifts unaccepted, hence
    // the 2 in both bubbles. The row itself stays and turns to Send back.
    tap(*rows[0]->actionButton());
    EXPECT_EQ(Context::livesModel().fullLives(), 4) << "the life is taken";
    EXPECT_TRUE(rows[0]->message()->accepted());
    EXPECT_EQ(rows[0]->state(), MessageItem::State::SendBack);
    EXPECT_EQ(label(*rows[0]), text("button_sendBack"));
    EXPECT_EQ(bar.txtGifts()->text(), "2") << "both bubbles recount at once";
    EXPECT_EQ(panel->tabNotification()->txtGifts()->text(), "2");
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
}

// The table, first match wins: each row's button is read from the models
// whenever they change.
TEST_F(GiftsPanelInTheGame, TheRowsButtonFollowsTheLivesAndTheLifeCooldown) {
    // All five slots are full from the start, so both rows begin blocked by the lives and not by a
    // cooldown.
    signedIn(5, {"Anna", "Bob"});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    showReceived(*panel);
    auto rows = panel->messageItems();
    ASSERT_EQ(rows.size(), 2u);
    for (MessageItem* row : rows) {
        EXPECT_EQ(row->state(), MessageItem::State::MaxReached) << "every life slot is full";
        EXPECT_EQ(label(*row), text("button_maxReached"));
        EXPECT_FALSE(row->actionButton()->isEnabled());
    }
    tap(*rows[1]->actionButton());
    EXPECT_EQ(Context::livesModel().fullLives(), 5) << "a disabled button takes nothing";

    // Two lives go, not one: from 3 the accept below leads to 4 of 5, so a slot stays free and the
    // second row can show the cooldown instead of full lives.
    Context::livesModel().removeLife();
    Context::livesModel().removeLife();
    frames(2);
    EXPECT_EQ(label(*rows[0]), text("button_accept")) << "a life used makes room";
    EXPECT_TRUE(rows[0]->actionButton()->isEnabled());

    tap(*rows[0]->actionButton());
    EXPECT_EQ(rows[0]->state(), MessageItem::State::SendBack);
    EXPECT_TRUE(rows[0]->actionButton()->isEnabled()) << "Anna may be sent a life";
    // The cooldown belongs to the life helper, not to a sender, so taking Anna's life makes Bob's
    // wait as well. 30:00 is 1800 seconds.
    EXPECT_EQ(rows[1]->state(), MessageItem::State::Cooldown);
    EXPECT_EQ(label(*rows[1]), "30:00");
    EXPECT_FALSE(rows[1]->actionButton()->isEnabled());
    // The wait ends as soon as the label changes, so the next line sees the first value after
    // 30:00; a skipped second would show there.
    ASSERT_TRUE(until([&] { return label(*rows[1]) != "30:00"; }, 70)) << "it counts down";
    EXPECT_EQ(label(*rows[1]), "29:59") << "one second at a time";
    // Cuts the half hour to one second; the extra 0.05 seconds carries the clock past its end.
    // With 4 of 5 lives the row then falls back to Accept.
    Context::helpersModel().getHelper("life")->setCooldown(1);
    seconds(1.05);
    EXPECT_EQ(rows[1]->state(), MessageItem::State::Accept);
    EXPECT_EQ(label(*rows[1]), text("button_accept"));
    EXPECT_TRUE(rows[1]->actionButton()->isEnabled());
}

TEST_F(GiftsPanelInTheGame, AnAcceptedLifeWhoseSenderWaitsCannotBeSentBackAndSendingBackLeavesTheCountAlone) {
    // Two lives leave room for both accepts below, which end at 4 of 5, so full lives do not
    // interfere.
    signedIn(2, {"Anna", "Bob", "Cleo"});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    showReceived(*panel);
    auto rows = panel->messageItems();
    ASSERT_EQ(rows.size(), 3u);
    // Set before the tap, so Bob is already waiting when his row turns to Send back. This is the
    // friend's own cooldown, separate from the helper's one that limits taking lives.
    Context::friendsModel().getFriendById("fb-Bob")->setSendLifeCooldown(3600);
    tap(*rows[1]->actionButton());
    EXPECT_EQ(label(*rows[1]), text("button_sendBack"));
    EXPECT_FALSE(rows[1]->actionButton()->isEnabled()) << "Bob waits for his next life";
    EXPECT_NE(Context::popUpManager().getToolTip(rows[1]->actionButton()), nullptr) << "the button tells why";

    // The wait for the next life ends, so Anna's can be taken too.
    Context::helpersModel().getHelper("life")->setCooldown(0);
    // Makes the row read the cleared cooldown at once, since the tap that follows needs an enabled
    // Accept button.
    rows[0]->updateButton();
    tap(*rows[0]->actionButton());
    ASSERT_EQ(label(*rows[0]), text("button_sendBack"));
    ASSERT_TRUE(rows[0]->actionButton()->isEnabled()) << "Anna may be sent a life";
    GiftsNotification& bar = *map().buttonsBar()->giftsNotification();
    EXPECT_EQ(bar.txtGifts()->text(), "1");
    // The same button as before, but the row is now at Send back, so this tap returns a life
    // instead of taking one.
    tap(*rows[0]->actionButton());
    // Fetched again because the list has changed: the old pointer to Anna's row must not be used
    // any more, and Bob's row moves up to index 0.
    rows = panel->messageItems();
    ASSERT_EQ(rows.size(), 2u) << "the row sent back leaves the inbox";
    EXPECT_EQ(rows[0]->message()->senderName(), "Bob");
    // Bob's accepted gift and Cleo's open one remain. Anna's was already out of the count when it
    // was accepted, so removing her row still leaves 1.
    EXPECT_EQ(bar.txtGifts()->text(), "1") << "sending back changes no count";
    EXPECT_EQ(panel->tabNotification()->txtGifts()->text(), "1");
}

TEST_F(GiftsPanelInTheGame, TheBubblesCountUnacceptedGiftsAndThePassiveOneIgnoresTheInbox) {
    signedIn(1, {"Anna", "Bob", "Cleo"});
    ButtonsBar& bar = *map().buttonsBar();
    // Created after signedIn(), so it has not seen the inbox being filled; the event dispatched
    // below gives it a change to ignore.
    GiftsNotification passive(false);
    EXPECT_FALSE(passive.bubble()->visible()) << "the passive bubble starts hidden";
    EXPECT_EQ(bar.giftsNotification()->txtGifts()->text(), "3");
    // Goes straight to the model with no panel open, so the bar's bubble has to follow the model
    // and not a row's tap.
    Context::helpersModel().acceptGift("life", "req-Anna");
    EXPECT_EQ(bar.giftsNotification()->txtGifts()->text(), "2") << "at once, without an inbox change";
    HelperEvent change(HelperEvent::MESSAGES_CHANGE);
    Context::dispatcher()->dispatchEvent(change);
    EXPECT_EQ(passive.txtGifts()->text(), "0");
    EXPECT_FALSE(passive.bubble()->visible());
    // The new list replaces the old one, so an empty array empties the inbox and the count drops
    // from 2 to 0.
    Context::helpersModel().registerMessages(Value::array());
    EXPECT_FALSE(bar.giftsNotification()->bubble()->visible()) << "0 hides the bubble";
    EXPECT_FALSE(bar.giftsNotification()->txtGifts()->visible());
}

TEST_F(GiftsPanelInTheGame, NotConnectedTheReceivedTabStaysBlank) {
    signedIn(3, {"Anna"});
    // Cleared after Anna's gift is in the model, so the tab is blank for want of a connection and
    // not for want of gifts.
    Context::userModel().setToken("");
    OpenPanelEvent open(OpenPanelEvent::GIFTS_PANEL);
    Context::dispatcher()->dispatchEvent(open);
    seconds(1);
    auto panel = shown<GiftsPanel>();
    ASSERT_NE(panel, nullptr);
    showReceived(*panel);
    // Neither rows nor the empty inbox's text and button may show. It runs twice, because a change
    // of the inbox while the tab is open must not fill it either.
    auto blank = [&] {
        EXPECT_TRUE(panel->messageItems().empty());
        EXPECT_FALSE(panel->txtNoMessages()->visible());
        EXPECT_FALSE(panel->askButton()->visible());
    };
    blank();
    Context::helpersModel().registerMessages(lifeGifts({"Bob"}));
    blank();
}

TEST_F(GiftsPanelInTheGame, AnEmptyInboxAsksFriendsForGiftsThroughThePicker) {
    // No senders means no requests but still a token, which separates the empty inbox from the
    // blank tab of a disconnected player.
    signedIn(3, {});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    showReceived(*panel);
    EXPECT_TRUE(panel->messageItems().empty());
    ASSERT_TRUE(panel->txtNoMessages()->visible());
    EXPECT_EQ(panel->txtNoMessages()->text(), text("panel_gifts_noMessages"));
    ASSERT_TRUE(panel->askButton()->visible());
    screenshot("gifts_panel_empty_phone.png");
    tap(*panel->askButton());
    // The JSON is compared as text, so a further field in the init object would fail here, as
    // would a second request.
    EXPECT_EQ(opened, std::vector<std::string>{OpenPanelEvent::INVITE_FRIENDS_PANEL + " {\"askGift\":true}"});
    EXPECT_EQ(shown<GiftsPanel>(), panel);
}

TEST_F(GiftsPanelInTheGame, TheNetworkGoneWhileTheMapShowsClosesThePanel) {
    signedIn(3, {"Anna"});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    // The shared pointer taken above keeps the panel object alive after it closes, which is what
    // allows asking it below whether it was disposed.
    game->device().setNetworkOverride(false);
    seconds(1);
    EXPECT_EQ(shown<GiftsPanel>(), nullptr);
    EXPECT_TRUE(panel->disposed());
}

TEST_F(GiftsPanelOnATablet, BothTabsStandWholeOnTheTablet) {
    // Five rows are chosen to overflow the list on this window; the drag below depends on it.
    signedIn(3, {"Anna", "Bob", "Cleo", "Dora", "Emil"});
    auto panel = openFromTheBar();
    ASSERT_NE(panel, nullptr);
    screenshot("gifts_panel_send_tablet.png");
    expectOnTheStage(*panel);
    showReceived(*panel);
    auto rows = panel->messageItems();
    ASSERT_EQ(rows.size(), 5u);
    screenshot("gifts_panel_received_tablet.png");
    expectOnTheStage(*panel);

    // More rows than the window holds: a finger drags the list up.
    ScrollContainer& list = *panel->messagesList();
    // If all rows fitted, the scroll range would be empty and the position check below would pass
    // without any scrolling.
    ASSERT_TRUE(list.canScroll());
    const platform::Point from = centreOf(*rows[1]->txtMessage());
    touch(platform::TouchPhase::Began, from.x, from.y);
    // Ten steps of 20 move the finger from 20 to 200 above its start, and the release is at the
    // last point, so it adds no movement. The drag must cover the whole scroll range; with many
    // more rows it would have to be longer.
    for (int step = 1; step <= 10; ++step)
        touch(platform::TouchPhase::Moved, from.x, from.y - 20 * step);
    touch(platform::TouchPhase::Ended, from.x, from.y - 200);
    EXPECT_DOUBLE_EQ(list.verticalScrollPosition(), list.maxVerticalScrollPosition())
        << "to its end, no further";
    for (MessageItem* row : rows)
        EXPECT_FALSE(row->message()->accepted()) << "a drag takes nothing";
    screenshot("gifts_panel_scrolled_tablet.png");
    EXPECT_FALSE(logged("missing texture")) << ::testing::PrintToString(console);
}

}  // namespace
}  // namespace dromly

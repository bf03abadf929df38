// The friends picker and the send-lives picker as the player meets them on
// the map: opened through the bus as their openers open them, browsed,
// searched, ticked by taps that are told from drags, and sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/ScrollContainer.h"
#include "core/ui/TextInput.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/TextInputEvent.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/components/friends/InviteFriendItem.h"
#include "single/view/components/friends/SendLifeItem.h"
#include "single/view/panels/InviteFriendsPanel.h"
#include "single/view/panels/SendLivesPanel.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShownTexts.h"

namespace dromly {
namespace {

using platform::Value;

// Friends as the start-up reply lists them: "Friend 000" to "Friend N-1",
// ids "f0" on, each waiting `cooldown` seconds before a life.
Value friendsNamed(const std::vector<std::string>& names, int cooldown = 0) {
    // Starting from an array keeps the result a list even for no names. The ids follow the
    // position in `names`, not the sorted order the pickers show, so tests read "f1" as the second
    // name passed in.
    Value list = Value::array();
    for (std::size_t i = 0; i < names.size(); ++i)
        list.push_back({{"userId", "f" + std::to_string(i)},
                        {"username", names[i]},
                        {"photoPath", ""},
                        {"sendLifeCooldown", cooldown}});
    return list;
}

// Pads the number to three digits so that order by character codes is also order by number: 7
// gives "Friend 007", and 120 friends end at "Friend 119".
std::vector<std::string> numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string digits = std::to_string(i);
        // The digits are counted as at most three, because the subtraction is unsigned: a
        // four-digit number would otherwise wrap round to a huge count of zeros.
        names.push_back("Friend " + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits);
    }
    return names;
}

// Keeps the order of the grid, so comparing the result with a list checks the sorting as well as
// which rows are shown.
std::vector<std::string> namesOf(const FriendsPickerPanel& panel) {
    std::vector<std::string> names;
    for (FriendPickItem* row : panel.shownItems())
        names.push_back(row->username());
    return names;
}

// Starts each test on the map with two static switches set to known values. The switches outlive a
// test, so they are saved and put back; tests that need another select-all mode set it before they
// open the picker.
class FriendsPickersInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        // The old values have to be read before the lines below overwrite them, since TearDown
        // writes them back for whatever test runs next in this process.
        _mode = FriendsModel::SELECT_ALL_FRIENDS_MODE;
        _lifeGift = HelpersModel::ENABLE_LIFE_GIFT;
        HelpersModel::ENABLE_LIFE_GIFT = true;
        FriendsModel::SELECT_ALL_FRIENDS_MODE = FriendsModel::SELECT_ALL_UNCHECKED;
    }
    void TearDown() override {
        FriendsModel::SELECT_ALL_FRIENDS_MODE = _mode;
        HelpersModel::ENABLE_LIFE_GIFT = _lifeGift;
        GameRunFixture::TearDown();
    }
    // SetUp asks for the size, and it runs after construction, so an override in a derived fixture
    // takes effect.
    virtual Options::WindowSize window() const { return {450, 800}; }

    // A null `input` sends an empty object with no "initObj" key at all; anything else travels
    // under that key. The game then runs for 0.8 seconds, so callers can look for the panel as
    // soon as this returns.
    void open(const std::string& id, const Value& input = nullptr) {
        OpenPanelEvent event(id, input.is_null() ? Value::object() : Value{{"initObj", input}});
        Context::dispatcher()->dispatchEvent(event);
        seconds(0.8);
    }
    // Returns null when the panel did not open. The expectation here does not stop the test, so
    // callers assert on the pointer before they use it.
    std::shared_ptr<InviteFriendsPanel> openPicker(const Value& input = nullptr) {
        open(OpenPanelEvent::INVITE_FRIENDS_PANEL, input);
        auto panel = shown<InviteFriendsPanel>();
        EXPECT_NE(panel, nullptr) << "the friends picker opens";
        return panel;
    }
    std::shared_ptr<SendLivesPanel> openSendLives() {
        open(OpenPanelEvent::SEND_LIVES_PANEL);
        auto panel = shown<SendLivesPanel>();
        EXPECT_NE(panel, nullptr) << "the send-lives picker opens";
        return panel;
    }
    // The second of game time after closing matters to the loops that open the same kind of panel
    // again for their next case.
    void closeAll() {
        Context::popUpManager().closeAllPanels();
        seconds(1);
    }
    // The player taps beside the search field, then on it (which empties
    // it), and types, key by key; the grid follows the refresh after the
    // last one.
    void search(InviteFriendsPanel& panel, const std::string& text) {
        // Each search thus starts from an empty field. Were the old letters kept, "AN" typed after
        // "an" would search for "anAN".
        tapOn(*panel.txtSubtitle());
        tapOn(*panel.searchInput());
        // Sends one event per byte, so `text` has to be plain ASCII: a letter such as "é" takes
        // two bytes in UTF-8 and would arrive in halves.
        for (char c : text) {
            platform::TextInputEvent typed(std::string(1, c));
            game->stage().dispatchEvent(typed);
        }
        // Longer than the refresh delay of a thirtieth of a second, so the grid already shows the
        // new matches when this returns.
        seconds(0.1);
    }
    // Removes one character and does not run the clock. The search text changes at once, but
    // callers must let time pass before they read the grid.
    void backspace() {
        platform::KeyboardEvent key(platform::KeyboardEvent::KEY_DOWN, 0, false, false,
                                    platform::KeyboardEvent::BACKSPACE);
        game->stage().dispatchEvent(key);
    }
    // A finger down on the row's middle and up `distance` units (of the
    // row's own space) to its right.
    void touchRow(FriendPickItem& row, float distance) {
        // Both ends are converted from the row's space to the stage, so a given `distance` means
        // the same movement for the row at any window scale. No move is sent in between: the row
        // has the two end points to tell a tap from a drag.
        const platform::Point from = row.localToGlobal({row.width() / 2 - 10, row.height() / 2});
        const platform::Point to = row.localToGlobal({row.width() / 2 - 10 + distance, row.height() / 2});
        touch(platform::TouchPhase::Began, from.x, from.y);
        touch(platform::TouchPhase::Ended, to.x, to.y);
    }
    // Looks through the shown rows, so a friend hidden by the search is not found. A reference has
    // to be returned, so a missing name marks the test as failed and hands back the first row; the
    // grid must therefore hold at least one.
    static FriendPickItem& rowNamed(const FriendsPickerPanel& panel, const std::string& name) {
        for (FriendPickItem* row : panel.shownItems())
            if (row->username() == name)
                return *row;
        ADD_FAILURE() << name << " is not shown";
        return *panel.shownItems().front();
    }

    // Both pickers whole on the stage with their art, at rest and while the
    // friends' grid is dragged; the pictures are kept for a reader who asks.
    void showBothPickers(const std::string& size) {
        // Long, short and accented names try the labels, and eighteen friends give the grid enough
        // rows to be dragged further down.
        Context::friendsModel().loadInvitableFriends(
            friendsNamed({"Astrid Lindqvist", "Bartholomew Okonkwo-Smith", "Chloé Martin", "Dmitri",
                          "Elif Yılmaz", "Fatima Zahra", "Giorgos Papadopoulos", "Hana", "Ingrid Berg",
                          "Jamal Carter", "Kofi Mensah", "Lena Vogel", "Mateo Rossi", "Nora", "Oskar Nilsson",
                          "Priya Raman", "Quentin Blake", "Rosa Díaz"}));
        Value players =
            friendsNamed({"Ada Lovelace", "Bo", "Carla Gómez", "Daan de Vries", "Emma", "Finn", "Greta"});
        // Bo and Finn wait an hour, so the send-lives picker has faded rows to show next to the
        // ones that can receive.
        players[1]["sendLifeCooldown"] = 3600;
        players[5]["sendLifeCooldown"] = 3600;
        Context::friendsModel().loadGameFriends(players);
        // Asking without a "gift" lists the invitable friends loaded above, not the players.
        auto picker = openPicker({{"askGift", true}});
        ASSERT_NE(picker, nullptr);
        expectOnTheStage(*picker);
        // Ticks one row so that the picture holds both ticked and unticked ones.
        touchRow(*picker->shownItems()[1], 0);
        keepPicture("pickers_ask_" + size + ".png");
        // Dragged half way down the grid, the finger still on it.
        const platform::Point from = centreOf(*picker->list());
        touch(platform::TouchPhase::Began, from.x, from.y);
        // Six steps of 30 take the finger 180 units up the stage, which scrolls the grid down. The
        // finger stays down until the checks and the picture are done, because the thumb is
        // expected while the grid moves; it is then lifted at the same 180, adding no movement.
        for (int step = 1; step <= 6; ++step)
            touch(platform::TouchPhase::Moved, from.x, from.y - 30.0f * static_cast<float>(step));
        EXPECT_TRUE(picker->list()->thumbShown()) << "the thumb floats while the grid moves";
        EXPECT_GT(picker->list()->verticalScrollPosition(), 0);
        keepPicture("pickers_ask_dragged_" + size + ".png");
        touch(platform::TouchPhase::Ended, from.x, from.y - 180);
        // Matches the start of one name, Elif's, so the picture shows a grid that is nearly empty.
        search(*picker, "el");
        keepPicture("pickers_ask_search_" + size + ".png");
        closeAll();
        auto lives = openSendLives();
        ASSERT_NE(lives, nullptr);
        expectOnTheStage(*lives);
        // The first row can be ticked because the receivable rows come before the faded ones.
        touchRow(*lives->shownItems()[0], 0);
        keepPicture("pickers_sendLives_" + size + ".png");
        // The faded rows stand at the end of the list, so it is scrolled to the bottom to bring
        // them into the picture.
        lives->list()->setVerticalScrollPosition(lives->list()->maxVerticalScrollPosition());
        frames(1);
        keepPicture("pickers_sendLives_faded_" + size + ".png");
        closeAll();
        // Read last, once both pickers have been drawn in all their states, so that a complaint
        // about anything they needed is among the lines.
        for (const std::string& line : console)
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }

private:
    // What the two static switches held before SetUp changed them.
    int32_t _mode = 0;
    bool _lifeGift = false;
};

TEST_F(FriendsPickersInTheGame, AnEmptySearchShowsARandomFiftyInTheOrderOfCharacterCodes) {
    Context::friendsModel().loadInvitableFriends(friendsNamed(numbered(120)));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> first = namesOf(*panel);
    EXPECT_EQ(first.size(), 50u);
    // Compares bytes, the same order the panel is expected to use; the zero-padded names make it
    // the order of the numbers too.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_EQ(panel->allItems().size(), 120u) << "every friend has a row, shown or not";
    panel->update();
    const std::vector<std::string> second = namesOf(*panel);
    EXPECT_EQ(second.size(), 50u);
    // Both lists are sorted, so they differ only if different friends were drawn. Two draws of 50
    // out of 120 could match by chance, but the odds are negligible.
    EXPECT_NE(first, second) << "every refresh draws anew";
    EXPECT_GT(panel->list()->maxVerticalScrollPosition(), 0) << "thirteen rows of tiles scroll";
    closeAll();

    // Five friends are fewer than fifty, so all are shown and the order alone is tested.
    Context::friendsModel().loadInvitableFriends(friendsNamed({"anna", "Bob", "Anna", "ANDY", "Zoe"}));
    panel = openPicker();
    // Capitals have lower codes than small letters: "ANDY" precedes "Anna" because N comes before
    // n, and "anna" falls behind even "Zoe".
    EXPECT_EQ(namesOf(*panel), (std::vector<std::string>{"ANDY", "Anna", "Bob", "Zoe", "anna"}));
}

TEST_F(FriendsPickersInTheGame, TheSearchMatchesTheStartOfTheNameInAnyCase) {
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna B", "ANDY", "Joanna", "Bo", "andré"}));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    struct Case {
        std::string typed;
        std::vector<std::string> shown;
    };
    // "Joanna" contains "an" but does not start with it, so it appears for "jo" alone. The
    // matching ignores case while the sorting does not, which puts "andré" after "Anna B".
    for (const Case& c : {Case{"an", {"ANDY", "Anna B", "andré"}}, Case{"AN", {"ANDY", "Anna B", "andré"}},
                          Case{"anna", {"Anna B"}}, Case{"jo", {"Joanna"}}, Case{"x", {}}}) {
        search(*panel, c.typed);
        EXPECT_EQ(panel->searchText(), c.typed) << "tapping the field emptied it first";
        EXPECT_EQ(namesOf(*panel), c.shown) << c.typed;
    }
    // Backspace: "x" gone, every friend is back once the refresh ran.
    backspace();
    // The text is already empty here, while the grid still waits for its refresh; hence the pause
    // before the rows are counted.
    EXPECT_EQ(panel->searchText(), "");
    seconds(0.1);
    EXPECT_EQ(namesOf(*panel).size(), 5u);
}

TEST_F(FriendsPickersInTheGame, TheRefreshComesAThirtiethOfASecondAfterTheChange) {
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna", "Bo"}));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    // Types by hand instead of calling search(), which would run the clock past the very delay
    // this test looks at.
    tapOn(*panel->searchInput());
    platform::TextInputEvent typed("b");
    game->stage().dispatchEvent(typed);
    EXPECT_EQ(namesOf(*panel).size(), 2u) << "not yet";
    // Three frames make 0.05 seconds, clearly past the delay of about 0.033. Two frames would end
    // right on it, where rounding could decide the result.
    frames(3);  // 0.05 s
    EXPECT_EQ(namesOf(*panel), std::vector<std::string>{"Bo"});
}

TEST_F(FriendsPickersInTheGame, ATouchIsATapUpToSixteenUnitsOfMovement) {
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna", "Bo"}));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    struct Case {
        float distance;
        bool ticks;
    };
    // The two middle cases close in on the limit: 16.9 still counts as sixteen and ticks, 17 is a
    // drag.
    for (Case c : {Case{0, true}, Case{16.9f, true}, Case{17, false}, Case{40, false}}) {
        FriendPickItem& row = rowNamed(*panel, "Anna");
        // Clears the tick left by the case before, since a tap flips the row: without this the
        // second tap would untick it and look like a drag.
        row.setIsSelected(false);
        touchRow(row, c.distance);
        EXPECT_EQ(row.isSelected(), c.ticks) << c.distance << " units";
    }
}

TEST_F(FriendsPickersInTheGame, WithEverythingTickedUntickingOneRowUnticksTheToggle) {
    // Set before the picker opens, because the mode decides the ticks its rows start with.
    FriendsModel::SELECT_ALL_FRIENDS_MODE = FriendsModel::SELECT_ALL_CHECKED;
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna", "Bo", "Cy"}));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    Button& toggle = *panel->selectAllButton();
    EXPECT_TRUE(toggle.visible());
    EXPECT_TRUE(toggle.isSelected());
    // The ids come from the order of the names above: Anna is "f0", Bo "f1" and Cy "f2".
    EXPECT_EQ(panel->selectedFriends(), (std::vector<std::string>{"f0", "f1", "f2"}));
    touchRow(rowNamed(*panel, "Bo"), 0);
    EXPECT_FALSE(toggle.isSelected());
    EXPECT_EQ(panel->selectedFriends(), (std::vector<std::string>{"f0", "f2"}));
    // Ticking the last open row by hand is enough to tick the toggle again; it follows the rows as
    // well as driving them.
    touchRow(rowNamed(*panel, "Bo"), 0);
    EXPECT_TRUE(toggle.isSelected());
    tapOn(toggle);
    EXPECT_FALSE(toggle.isSelected());
    EXPECT_TRUE(panel->selectedFriends().empty()) << "the toggle unticks every shown row";
}

TEST_F(FriendsPickersInTheGame, TheSelectAllModeDecidesTheToggleAndTheFirstTicks) {
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna", "Bo"}));
    struct Case {
        int32_t mode;
        bool visible;
        bool ticked;
    };
    // Mode 0 hides the toggle, 1 shows it unticked, and 2 shows it ticked together with both rows.
    // The confirm button is enabled exactly in the case that starts with a selection.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        FriendsModel::SELECT_ALL_FRIENDS_MODE = c.mode;
        auto panel = openPicker();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->selectAllButton()->visible(), c.visible) << "mode " << c.mode;
        EXPECT_EQ(panel->selectAllButton()->isSelected(), c.ticked) << "mode " << c.mode;
        EXPECT_EQ(panel->selectedFriends().size(), c.ticked ? 2u : 0u) << "mode " << c.mode;
        EXPECT_EQ(panel->confirmButton()->isEnabled(), c.ticked) << "mode " << c.mode;
        closeAll();
    }
    // No friend at all: the toggle ends ticked, the confirm disabled.
    FriendsModel::SELECT_ALL_FRIENDS_MODE = FriendsModel::SELECT_ALL_UNCHECKED;
    Context::friendsModel().loadInvitableFriends(Value::array());
    auto empty = openPicker();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->shownItems().empty());
    // Ticked in spite of the unchecked mode, as a grid without rows has none left unticked. The
    // confirm button goes by the selection, which is empty.
    EXPECT_TRUE(empty->selectAllButton()->isSelected());
    EXPECT_FALSE(empty->confirmButton()->isEnabled());
}

TEST_F(FriendsPickersInTheGame, ARowTheSearchHidesIsNotSelectedUntilItShowsAgain) {
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna", "Bo", "Cy"}));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    touchRow(rowNamed(*panel, "Bo"), 0);
    EXPECT_EQ(panel->selectedFriends(), std::vector<std::string>{"f1"});
    search(*panel, "an");
    EXPECT_EQ(namesOf(*panel), std::vector<std::string>{"Anna"});
    // Bo's row keeps its tick, but the selection counts ticked rows that are shown, so a friend
    // out of sight is not among the chosen.
    EXPECT_TRUE(panel->selectedFriends().empty());
    // One key for each letter of "an"; the grid is read after the pause that follows.
    backspace();
    backspace();
    seconds(0.1);
    EXPECT_EQ(namesOf(*panel).size(), 3u);
    EXPECT_TRUE(rowNamed(*panel, "Bo").isSelected()) << "the tick survived the search";
    EXPECT_EQ(panel->selectedFriends(), std::vector<std::string>{"f1"});
}

TEST_F(FriendsPickersInTheGame, ListsReloadedWhileOpenRebuildTheGrid) {
    FriendsModel::SELECT_ALL_FRIENDS_MODE = FriendsModel::SELECT_ALL_CHECKED;
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Anna", "Bo"}));
    auto panel = openPicker();
    ASSERT_NE(panel, nullptr);
    // Unticks the toggle first, so that finding it ticked after the reload proves the mode was
    // applied anew and not just left over.
    touchRow(rowNamed(*panel, "Bo"), 0);
    ASSERT_FALSE(panel->selectAllButton()->isSelected());
    // The new friends reuse the ids "f0" and "f1", so a tick state carried over from the old rows
    // would show: Di has Bo's id and would come up unticked.
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Cy", "Di", "Ed"}));
    frames(2);
    EXPECT_EQ(namesOf(*panel), (std::vector<std::string>{"Cy", "Di", "Ed"}));
    EXPECT_EQ(panel->allItems().size(), 3u);
    EXPECT_TRUE(panel->selectAllButton()->isSelected()) << "the mode applied again";
    EXPECT_EQ(panel->selectedFriends().size(), 3u);
}

// The three modes from the opener's input; the confirm button is made for
// each, labelled and wired, and never shown.
TEST_F(FriendsPickersInTheGame, TheModesTakeTheirListsAndTextsAndKeepTheConfirmHidden) {
    Context::friendsModel().loadInvitableFriends(friendsNamed({"Ivy"}));
    Context::friendsModel().loadGameFriends(friendsNamed({"Gus", "Pam"}));
    struct Case {
        Value input;
        std::string title;
        std::string confirm;
        std::vector<std::string> shown;
    };
    // The two inputs work separately: "gift" picks the list, players instead of invitable friends,
    // and "askGift" picks the texts, even when both are given, as in the last case.
    const std::vector<Case> cases = {
        {nullptr, "panel_inviteFriends_title", "button_inviteAll", {"Ivy"}},
        {{{"gift", "booster1"}}, "panel_sendGift_title", "button_sendGiftAll", {"Gus", "Pam"}},
        {{{"askGift", true}}, "panel_askGift_title", "button_askGift", {"Ivy"}},
        {{{"gift", "booster1"}, {"askGift", true}}, "panel_askGift_title", "button_askGift", {"Gus", "Pam"}},
    };
    LangManager& lang = Context::langManager();
    for (const Case& c : cases) {
        auto panel = openPicker(c.input);
        ASSERT_NE(panel, nullptr);
        // Expected texts are looked up by key, so the test holds whatever the wording; the dumped
        // input names the case that failed.
        EXPECT_EQ(panel->txtTitle()->text(), lang.getLang(c.title)) << c.input.dump();
        EXPECT_EQ(panel->confirmButton()->label(), lang.getLang(c.confirm)) << c.input.dump();
        EXPECT_FALSE(panel->confirmButton()->visible()) << c.input.dump();
        EXPECT_EQ(namesOf(*panel), c.shown) << c.input.dump();
        closeAll();
    }
}

// Receivable rows first, the cap tested after each row is taken.
TEST_F(FriendsPickersInTheGame, TheSendLivesPickerCapsItsRows) {
    struct Case {
        int friends;
        Value cap;
        std::size_t rows;
    };
    // A null cap means the setting is absent, and 80 friends then stop at 50 rows. A cap of 0
    // still gives one row, because the count is compared after the row has been added.
    for (const Case& c : {Case{30, 10, 10}, Case{30, nullptr, 30}, Case{80, nullptr, 50}, Case{5, 0, 1},
                          Case{0, nullptr, 0}}) {
        Value config = Context::config();
        if (c.cap.is_null())
            config.erase(SendLivesPanel::MAX_FRIENDS_CONFIG);
        else
            config[SendLivesPanel::MAX_FRIENDS_CONFIG] = c.cap;
        Context::registerConfig(config);
        // Every third friend waits before a life.
        Value list = friendsNamed(numbered(c.friends));
        // Starts at the first friend, so 10 of 30 wait and 20 can receive; of 80, 27 wait and 53
        // can receive.
        for (std::size_t i = 0; i < list.size(); i += 3)
            list[i]["sendLifeCooldown"] = 3600;
        Context::friendsModel().loadGameFriends(list);
        auto panel = openSendLives();
        ASSERT_NE(panel, nullptr);
        const std::vector<FriendPickItem*> rows = panel->shownItems();
        EXPECT_EQ(rows.size(), c.rows) << c.friends << " friends, cap " << c.cap.dump();
        // The cast is unchecked and relies on this picker filling its list with SendLifeItem rows.
        const auto faded = [](FriendPickItem* row) { return static_cast<SendLifeItem*>(row)->disabled(); };
        // Holds for an empty list as well, so the case without friends needs no exception.
        EXPECT_TRUE(std::is_partitioned(rows.begin(), rows.end(), [&](auto* row) { return !faded(row); }))
            << "the faded rows come last";
        // Picks out the capped case: ten places are filled from the twenty receivable friends
        // before any waiting one gets a turn.
        if (c.rows == 10) {
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(), faded), 0) << "20 can receive: none faded";
        }
        EXPECT_EQ(panel->txtNoFriends()->visible(), c.friends == 0);
        EXPECT_FALSE(panel->inviteButton()->visible());
        closeAll();
    }
}

TEST_F(FriendsPickersInTheGame, TheToggleTicksTheReceivableRowsAndSendingHandsOverTheirIds) {
    platform::SandboxSocialNetwork& social = services.natives().socialNetwork();
    const std::vector<std::string> names = {"Ann", "Ben", "Cat", "Dan", "Eve"};
    platform::SandboxSocialNetwork::Account account = social.account();
    // Gives the signed-in account friends with the same ids as the rows loaded below, so the
    // request's recipients can be compared with them.
    for (std::size_t i = 0; i < names.size(); ++i)
        account.friends.push_back({"f" + std::to_string(i), names[i], true});
    social.setAccount(account);
    social.setSignedIn(true);
    Value list = friendsNamed(names);
    // Ben and Dan, "f1" and "f3", have to wait and will be the faded rows.
    list[1]["sendLifeCooldown"] = 3600;
    list[3]["sendLifeCooldown"] = 3600;
    Context::friendsModel().loadGameFriends(list);
    auto panel = openSendLives();
    ASSERT_NE(panel, nullptr);
    Button& toggle = *panel->selectAllButton();
    EXPECT_FALSE(toggle.isSelected());
    EXPECT_FALSE(panel->confirmButton()->isEnabled());
    const std::vector<std::string> order = namesOf(*panel);
    ASSERT_EQ(order.size(), 5u);
    // Puts the last two names in alphabetical order before comparing, so the test does not depend
    // on how the faded rows are ordered between themselves.
    EXPECT_EQ((std::vector<std::string>{std::min(order[3], order[4]), std::max(order[3], order[4])}),
              (std::vector<std::string>{"Ben", "Dan"}))
        << "the faded rows come last";
    for (const char* name : {"Ben", "Dan"}) {
        auto& row = static_cast<SendLifeItem&>(rowNamed(*panel, name));
        EXPECT_TRUE(row.disabled()) << name;
        EXPECT_FALSE(row.life()->visible()) << name;
        EXPECT_NE(Context::popUpManager().getToolTip(&row), nullptr) << name << " tells why";
        // The same tap without movement ticks a receivable row, so the row's own state is what
        // refuses it here.
        touchRow(row, 0);
        EXPECT_FALSE(row.isPicked()) << "a faded row cannot be ticked";
    }
    // The toggle passes over the faded rows and still ends ticked: with Ben and Dan left out, the
    // selection is Ann, Cat and Eve.
    tapOn(toggle);
    EXPECT_TRUE(toggle.isSelected());
    EXPECT_TRUE(panel->confirmButton()->isEnabled());
    std::vector<std::string> ids = panel->selectedFriends();
    // Sorted because the test expects a set of ids and not the order in which the rows stand.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"f0", "f2", "f4"}));
    // Counted beforehand so that requests already in the sandbox's record do not matter. The
    // assertion after sending also makes sure that back() is the new one.
    const std::size_t before = social.sentRequests().size();
    tapOn(*panel->confirmButton());
    seconds(1);
    ASSERT_EQ(social.sentRequests().size(), before + 1) << "one game request for the lives";
    std::vector<std::string> sent = social.sentRequests().back().request.recipients;
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"f0", "f2", "f4"}));
    EXPECT_EQ(shown<SendLivesPanel>(), nullptr) << "the picker closes after sending";
}

// Changes nothing but the window size. The tests of the base fixture are not repeated on the
// tablet, since googletest ties each test to the fixture it names.
class FriendsPickersOnATablet : public FriendsPickersInTheGame {
protected:
    Options::WindowSize window() const override { return {768, 1024}; }
};

// A failed assertion inside showBothPickers returns from that helper alone, so the call stands
// last, with nothing after it that would run on a broken state.
TEST_F(FriendsPickersInTheGame, BothPickersStandWholeOnAPhone) {
    showBothPickers("phone");
}

TEST_F(FriendsPickersOnATablet, BothPickersStandWholeOnATablet) {
    showBothPickers("tablet");
}

}  // namespace
}  // namespace dromly

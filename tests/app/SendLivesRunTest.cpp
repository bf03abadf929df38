// Two sandbox players, friends on the social network, on one development
// server: Anna sends Bruno a life from the send-lives picker the gifts panel
// opens, and Bruno's next launch finds it behind the gifts button. The
// pictures stay in build/screenshots/ (send_lives_run_*.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "single/Context.h"
#include "single/model/FriendsModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/components/GiftItem.h"
#include "single/view/components/friends/SendLifeItem.h"
#include "single/view/panels/GiftsPanel.h"
#include "single/view/panels/InviteFriendsPanel.h"
#include "single/view/panels/SendLivesPanel.h"
#include "tests/support/RunAccount.h"
#include "tests/support/SocialServerRun.h"
#include "tests/tools/dromly-server/ReturningPlayer.h"

namespace dromly {
namespace {

using platform::Value;

// These ids tie the set-up together: the same constants go into Bruno's sandbox file, the server's
// accounts, its seeded players and Anna's own sandbox account. An id that differed in one of them
// would break the friendship the tests rely on.
const std::string ANNA = "100000000000001";
const std::string BRUNO = "100000000000002";
// A friend of Anna's on the network who has never played here.
const std::string CARLA = "100000000000003";

// The server knows both as social accounts and friends; each has played two
// levels there, and Bruno has used two lives.
class SendLivesRun : public testing::SocialServerRun {
protected:
    void SetUp() override {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // well before Bruno's process reads the file.
        std::ofstream(folder.path() / "bruno.json")
            << Value{{"social",
                      {{"signedIn", true},
                       {"account",
                        {{"userId", BRUNO},
                         {"name", "Bruno Player"},
                         {"friends", {{{"id", ANNA}, {"name", "Anna Player"}}}}}}}}};
        // Carla has an account here but no entry in the second list, the one of players with their
        // levels and used lives. That keeps her a friend who does not play, so Anna has two
        // friends on the network but one in the game.
        ASSERT_NO_FATAL_FAILURE(
            startServer(Value{{{"id", ANNA}, {"name", "Anna Player"}, {"friends", {BRUNO, CARLA}}},
                              {{"id", BRUNO}, {"name", "Bruno Player"}},
                              {{"id", CARLA}, {"name", "Carla Friend"}}},
                        {{ANNA, 2}, {BRUNO, 2, 2}}));
    }
    // Anna in this process, signed in with the sandbox, on the map.
    void startAnna() {
        // This repeats on the client the friendships the server was given. The last value of each
        // friend must agree with the server's players: true for Bruno, false for Carla.
        platform::SandboxSocialNetwork::Account anna;
        anna.userId = ANNA;
        anna.name = "Anna Player";
        anna.friends = {{BRUNO, "Bruno Player", true}, {CARLA, "Carla Friend", false}};
        ASSERT_NO_FATAL_FAILURE(startSignedIn(anna, {450, 800}));
    }
    // Runs the game as a separate process on the same server, with a storage folder of its own so
    // that nothing of Anna's local state reaches it. The caller's options are appended as they
    // are, so paths in them need their own quotes.
    testing::BinaryRun runBruno(const std::string& more) {
        return runBinary("--headless --seed 1 --server '" + server.url() + "' --window 450x800 --storage '" +
                         (folder.path() / "bruno").string() + "' --sandbox '" +
                         (folder.path() / "bruno.json").string() + "' " + more);
    }
    // Reads the server's database directly, so a check does not depend on what the client
    // believes.
    std::vector<std::vector<std::string>> query(const std::string& sql) const {
        return servertest::rows(server.database(), sql);
    }
    static std::string shot(const std::string& name) { return (BUILD / "screenshots" / name).string(); }
};

TEST_F(SendLivesRun, AnnaSendsBrunoALifeFromThePickerAndHisNextLaunchShowsIt) {
    ASSERT_NO_FATAL_FAILURE(startAnna());
    ASSERT_EQ(Context::friendsModel().gameFriends().size(), 1u) << "the server lists Bruno among her friends";
    ASSERT_TRUE(Context::friendsModel().canSendLife(Context::friendsModel().gameFriends()[0]));
    Button* gifts = map().buttonsBar()->giftsButton();
    ASSERT_TRUE(gifts && gifts->visible()) << "the gifts button of a signed-in player";
    tapOn(*gifts);
    seconds(1);
    auto panel = shown<GiftsPanel>();
    ASSERT_NE(panel, nullptr) << "the gifts button opens the gifts panel";
    ASSERT_FALSE(panel->giftItems().empty());
    ASSERT_EQ(panel->giftItems()[0]->name(), "life");
    tapOn(*panel->giftItems()[0]->sendButton());
    seconds(1);
    auto picker = shown<SendLivesPanel>();
    ASSERT_NE(picker, nullptr) << "the life gift opens the send-lives picker";
    ASSERT_EQ(picker->shownItems().size(), 1u);
    // Used up to the confirm tap and not after it, since sending closes the picker that holds this
    // item.
    FriendPickItem& bruno = *picker->shownItems()[0];
    EXPECT_EQ(bruno.username(), "Bruno Player");
    tapOn(bruno);
    EXPECT_TRUE(bruno.isPicked());
    screenshot("send_lives_run_picker_phone.png");
    tapOn(*picker->confirmButton());
    // The gift is recorded some time after the tap, so the test polls for it. The wait means
    // something because no gift is seeded: the first row can come from this sending alone.
    ASSERT_TRUE(until([&] { return !query("SELECT id FROM gifts").empty(); }, 600))
        << "the network's confirmation records the gift on the server\n"
        << ::testing::PrintToString(console);
    // The row may appear before the client has handled the answer; the pause lets the picker close
    // and the friend's state change.
    seconds(1);
    EXPECT_EQ(shown<SendLivesPanel>(), nullptr) << "the picker closed after sending";
    EXPECT_FALSE(Context::friendsModel().canSendLife(Context::friendsModel().gameFriends()[0]))
        << "Bruno's wait for the next life started";
    // Anna's game ends before Bruno's starts, while the server keeps running, so the life can
    // reach him through the server alone.
    stopGame();

    const std::string map = shot("send_lives_run_bruno_map_phone.png");
    const std::string received = shot("send_lives_run_bruno_received_phone.png");
    // The order of frames matters: the map is pictured at 290, before the tap at 300 opens the
    // gifts; the tap at 400 comes next, its result is pictured at 460, and the run ends at 480. An
    // x of 506 exceeds the window's width of 450, so taps are not in window pixels.
    const testing::BinaryRun run =
        runBruno("--frames 480 --screenshot '" + map +
                 "@290' --tap 67,220@300 --tap 506,493@400 --screenshot '" + received + "@460'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
    const std::string onTheMap = testing::shownWith(run.err, map);
    // The label and the count must follow each other in the texts logged for this picture, so a
    // "1" elsewhere on the map does not satisfy the check.
    EXPECT_NE(onTheMap.find("\"Gifts\" \"1\""), std::string::npos) << "the button counts Anna's life\n"
                                                                   << run.err;
    const std::string inbox = testing::shownWith(run.err, received);
    EXPECT_NE(inbox.find("\"Anna Player sent you: Extra life\" \"Take your gift?\" \"Accept\""),
              std::string::npos)
        << run.err;
}

// With nothing received, the inbox's ask button opens the friends picker in
// its ask mode over the friends who do not play yet.
TEST_F(SendLivesRun, TheEmptyInboxAsksTheFriendsWhoDoNotPlayYet) {
    ASSERT_NO_FATAL_FAILURE(startAnna());
    tapOn(*map().buttonsBar()->giftsButton());
    seconds(1);
    auto panel = shown<GiftsPanel>();
    ASSERT_NE(panel, nullptr);
    tapOn(*panel->receivedTab());
    frames(10);
    ASSERT_TRUE(panel->askButton()->visible()) << "an empty inbox offers to ask";
    tapOn(*panel->askButton());
    seconds(1);
    auto picker = shown<InviteFriendsPanel>();
    ASSERT_NE(picker, nullptr) << "the ask button opens the friends picker";
    EXPECT_TRUE(picker->askGift());
    EXPECT_EQ(picker->txtTitle()->text(), "Ask for gifts");
    // Of Anna's two friends Bruno already plays, which leaves Carla alone in this list; the
    // send-lives picker shows the opposite half.
    ASSERT_EQ(picker->shownItems().size(), 1u);
    EXPECT_EQ(picker->shownItems()[0]->userId(), CARLA);
    // Nobody has been picked at this point.
    EXPECT_FALSE(picker->confirmButton()->visible());
    EXPECT_NE(shown<GiftsPanel>(), nullptr) << "the gifts panel stays beneath";
    screenshot("send_lives_run_ask_phone.png");
}

}  // namespace
}  // namespace dromly

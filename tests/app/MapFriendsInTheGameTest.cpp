// The friends' frames at their houses as the player meets them on the map:
// the send-life button or the max-lives mark, their tooltip, a touch on the
// photo that sends a life through the social network, and the refresh when
// a friend's wait runs out.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/ui/ToolTip.h"
#include "platform/display/EventListener.h"
#include "platform/native/DesktopNativeServices.h"
#include "single/Context.h"
#include "single/events/MapEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/components/map/MapFriend.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

using platform::Value;

// A game friend whose furthest level is `level`, waiting `cooldown` seconds
// before the next life.
Value friendAt(const std::string& id, const std::string& name, int level, int cooldown) {
    // The number of scores is what sets the furthest level: level 5 gives five entries of 1000,
    // and level 0 an empty list.
    Value scores = Value::array();
    for (int i = 0; i < level; ++i)
        scores.push_back(1000);
    return {{"userId", id},
            {"username", name},
            {"photoPath", ""},
            {"highScores", scores},
            {"sendLifeCooldown", cooldown}};
}

// Starts the game on the map with a sandbox network, and lets each test rebuild the map with its
// own waits for the two friends. The ids f1 and f2 are used both in the network's account and in
// the friends' data, so a life sent from a frame can be traced to its recipient.
class MapFriendsInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork({450, 800}));
        // The flag is static and one test turns it off, so it is set again before each test.
        HelpersModel::ENABLE_LIFE_GIFT = true;
        platform::SandboxSocialNetwork& social = services.natives().socialNetwork();
        platform::SandboxSocialNetwork::Account account = social.account();
        account.friends = {{"f1", "Ann Friend", true}, {"f2", "Ben Friend", true}};
        social.setAccount(account);
        social.setSignedIn(true);
        // The token is read only after signing in, as it is dereferenced without a check.
        Context::userModel().setToken(social.currentToken()->token);
        Context::dispatcher()->addEventListener(
            MapEvent::UPDATE_FLATTEN, platform::EventListener([this](platform::Event& e) {
                // Keeps one entry per event, so the list tells both how often the map was told and
                // whether each call asked for an instant flatten.
                flattens.push_back(static_cast<MapEvent&>(e).instantFlatten());
            }));
    }
    // The map rebuilt with Ann at house 5, past the player's current one, and
    // Ben at house 3, behind it.
    void friendsOnTheMap(int annCooldown, int benCooldown) {
        // The friends are loaded before the screen is changed, so that the new map is built with
        // them. The flag forces that rebuild although the map is already the current screen.
        Context::friendsModel().loadGameFriends(Value::array(
            {friendAt("f1", "Ann Friend", 5, annCooldown), friendAt("f2", "Ben Friend", 3, benCooldown)}));
        MapScreen::forceCreateChildren = true;
        changeScreen(GameApp::MAP_SCREEN);
        ASSERT_NO_FATAL_FAILURE(untilScreen(GameApp::MAP_SCREEN));
        frames(60);
        ASSERT_EQ(house(5).friends().size(), 1u);
        ASSERT_EQ(house(3).friends().size(), 1u);
    }
    MapLevel3& house(int32_t number) { return *map().map()->getMapLevel(number); }
    // Needs a house with at least one friend, which friendsOnTheMap asserts for houses 5 and 3.
    MapFriend& frameAt(int32_t number) { return *house(number).friends().front(); }
    // A running total since the network was set up, so the tests compare it before and after a
    // touch.
    std::size_t requests() { return services.natives().socialNetwork().sentRequests().size(); }
    // The text the photo's tooltip shows now.
    static std::string toolTipOf(const MapFriend& frame) {
        auto tip =
            std::dynamic_pointer_cast<ToolTip>(Context::popUpManager().getToolTip(frame.photo().get()));
        if (!tip || !tip->hasTextFunction())
            return "";
        // The text is a function called on every request, so the answer follows the friend's wait
        // as it stands now. A photo with no such tooltip gives an empty text above.
        return std::get<ToolTip::TextFunction>(tip->text())();
    }
    void touchPhoto(const MapFriend& frame) {
        // The touch goes to a point where the photo can be seen, and both phases use the same
        // point, which makes it a tap.
        const std::optional<platform::Point> at = testing::visiblePointOf(*frame.photo(), game->stage());
        ASSERT_TRUE(at) << "the photo shows";
        touch(platform::TouchPhase::Began, at->x, at->y);
        touch(platform::TouchPhase::Ended, at->x, at->y);
    }

    std::vector<bool> flattens;
};

TEST_F(MapFriendsInTheGame, TheButtonOrTheMarkFollowTheWaitAndTheToolTipNamesTheFriend) {
    // Ben's wait of 2 seconds has to outlast the 60 frames that friendsOnTheMap runs, so that his
    // mark is still there at the first check, and end within the 3 seconds run later.
    ASSERT_NO_FATAL_FAILURE(friendsOnTheMap(0, 2));
    struct Case {
        int32_t house;
        bool button;
        std::string tip;
    };
    auto check = [&](const Case& c, const char* when) {
        MapFriend& frame = frameAt(c.house);
        ASSERT_TRUE(frame.isFriend());
        EXPECT_EQ(frame.sendLifeButton()->visible(), c.button) << when << " house " << c.house;
        EXPECT_EQ(frame.maxLivesButton()->visible(), !c.button) << when << " house " << c.house;
        EXPECT_EQ(frame.photo()->useHandCursor(), c.button) << when << " house " << c.house;
        EXPECT_EQ(toolTipOf(frame), c.tip) << when << " house " << c.house;
    };
    check({5, true, "Send a life to Ann Friend"}, "at first");
    check({3, false, "Life sent! You can send another one later."}, "at first");
    // Drops what building the map recorded, so that an entry found later comes from the refresh
    // during the wait.
    flattens.clear();
    seconds(3);
    check({3, true, "Send a life to Ben Friend"}, "once the wait ran out");
    EXPECT_FALSE(flattens.empty()) << "the refresh told the map";
}

TEST_F(MapFriendsInTheGame, ATouchOnThePhotoSendsOneLifeOnlyWhenTheFriendMayHaveOne) {
    ASSERT_NO_FATAL_FAILURE(friendsOnTheMap(0, 3600));
    struct Case {
        int32_t house;
        std::size_t sent;
    };
    // The order matters. House 3 is still waiting and sends nothing, house 5 sends one life, and
    // that starts Ann's own wait, so the second touch on house 5 sends none.
    for (const Case& c : {Case{3, 0}, Case{5, 1}, Case{5, 0}}) {
        const std::size_t before = requests();
        touchPhoto(frameAt(c.house));
        EXPECT_EQ(requests() - before, c.sent) << "house " << c.house;
        EXPECT_FALSE(frameAt(c.house).sendLifeButton()->visible()) << "house " << c.house;
        EXPECT_TRUE(frameAt(c.house).maxLivesButton()->visible()) << "the mark at once, house " << c.house;
    }
    const auto& sent = services.natives().socialNetwork().sentRequests();
    ASSERT_FALSE(sent.empty());
    // The last request names Ann alone, so the life went to the touched frame's friend and not to
    // Ben as well.
    EXPECT_EQ(sent.back().request.recipients, (std::vector<std::string>{"f1"}));
}

TEST_F(MapFriendsInTheGame, WithLifeGiftsOffNeitherButtonNorMarkShowsAndATouchSendsNothing) {
    // Switched off before the rebuild, so the frames are made with gifts off. House 5 would
    // otherwise show the button and house 3 the mark, which covers both cases.
    HelpersModel::ENABLE_LIFE_GIFT = false;
    ASSERT_NO_FATAL_FAILURE(friendsOnTheMap(0, 3600));
    for (int32_t number : {5, 3}) {
        MapFriend& frame = frameAt(number);
        EXPECT_FALSE(frame.sendLifeButton()->visible()) << number;
        EXPECT_FALSE(frame.maxLivesButton()->visible()) << number;
        EXPECT_EQ(Context::popUpManager().getToolTip(frame.photo().get()), nullptr) << number;
        const std::size_t before = requests();
        touchPhoto(frame);
        EXPECT_EQ(requests(), before) << number;
        // The event makes the frames refresh, and this must not bring the button or the mark back.
        UserEvent sent(UserEvent::FRIENDS_LIVES_SENT);
        Context::dispatcher()->dispatchEvent(sent);
        EXPECT_FALSE(frame.sendLifeButton()->visible()) << number;
        EXPECT_FALSE(frame.maxLivesButton()->visible()) << number;
    }
}

TEST_F(MapFriendsInTheGame, ThePlayersOwnFrameNeverSends) {
    ASSERT_NO_FATAL_FAILURE(friendsOnTheMap(0, 0));
    MapLevel3* current = nullptr;
    for (const auto& [number, house] : map().map()->mapLevels())
        if (house->myself())
            current = house.get();
    ASSERT_NE(current, nullptr);
    MapFriend& mine = *current->myself();
    EXPECT_FALSE(mine.isFriend());
    // Unlike a friend's frame with gifts off, where both exist but are hidden, the player's own
    // frame has neither, so code that handles any frame must check for null.
    EXPECT_EQ(mine.sendLifeButton(), nullptr);
    EXPECT_EQ(mine.maxLivesButton(), nullptr);
    EXPECT_EQ(Context::popUpManager().getToolTip(mine.photo().get()), nullptr);
    // Lets the touch reach the frame, so that sending nothing is down to whose frame it is and not
    // to the touch being ignored.
    mine.setTouchable(true);
    const std::size_t before = requests();
    touchPhoto(mine);
    EXPECT_EQ(requests(), before);
}

TEST_F(MapFriendsInTheGame, EveryRefreshTellsTheMapOncePerFrameToFlattenAtOnce) {
    ASSERT_NO_FATAL_FAILURE(friendsOnTheMap(0, 0));
    // The friends' frames and the player's marker.
    std::size_t frameCount = 1;
    // With Ann and Ben on the map this comes to 1 + 1 + 1 = 3.
    for (const auto& [number, house] : map().map()->mapLevels())
        frameCount += house->friends().size();
    flattens.clear();
    UserEvent sent(UserEvent::FRIENDS_LIVES_SENT);
    Context::dispatcher()->dispatchEvent(sent);
    // Compared right after the dispatch with no frame run in between, so the refreshes must happen
    // within it. Equality demands exactly one entry per frame, all of them true.
    EXPECT_EQ(flattens, std::vector<bool>(frameCount, true));
}

}  // namespace
}  // namespace dromly

/*
 * Checks when the notifications manager asks for permission, registers for pushes, queues the
 * device token and schedules the full-lives notification, against sandbox services whose answers
 * arrive as time is advanced. A test calls start() for the context and configuration, may preset a
 * permission status, runs initNotifications() and then settle(), and reads the result from the
 * sandboxes or from the saved call queue. The sandboxes are shared between the fixture and the
 * services, so the test sees what the manager did to them.
 */
#include <gtest/gtest.h>

#include "core/managers/StorageManager.h"
#include "platform/native/SandboxLocalNotifications.h"
#include "platform/native/SandboxPushNotifications.h"
#include "single/controller/SetupMap.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/model/LivesModel.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {
namespace {

using platform::AuthorisationStatus;
using platform::Value;

// The notifications of a phone game on the desktop sandboxes.
class PushNotificationsManagerTest : public ShellFixture {
protected:
    // The sandboxes have to be in place before start() brings up the shell; the base fixture is
    // set up first so that it can't overwrite them.
    void SetUp() override {
        ShellFixture::SetUp();
        services.pushNotifications = push;
        services.localNotifications = local;
    }
    // Both flags are static and would otherwise carry over into the next test of the process.
    void TearDown() override {
        SetupMap::FIRST_RUN = false;
        SetupMap::IS_BUYER = false;
        ShellFixture::TearDown();
    }

    // FREE_LIFE_TIME is the number of seconds one life takes to refill; the delays expected in the
    // lives test are multiples of it.
    void start(bool firstRun) {
        startMobile(androidFacts(), 1080, 2340);
        firstContext();
        SetupMap::FIRST_RUN = firstRun;
        Context::registerConfig({{"ONE_SIGNAL_APP_ID", "app-1"}, {"FREE_LIFE_TIME", 300}});
    }
    // Both services move on by a second, enough for the permission answer and the token that
    // follows it.
    void settle() {
        push->advance(1000);
        local->advance(1000);
    }
    PushNotificationsManager& manager() { return PushNotificationsManager::instance(); }
    // Reads the calls waiting in the saved user data, oldest first. A missing queue counts as
    // empty.
    std::vector<std::string> queuedPushIds() {
        std::vector<std::string> ids;
        for (const Value& call : Context::storageManager().getUserData().value("callsQueue", Value::array()))
            if (call.value("endpoint", "") == "oneSignalId")
                ids.push_back(call["params"]["oneSignalId"].get<std::string>());
        return ids;
    }

    std::shared_ptr<platform::SandboxPushNotifications> push =
        std::make_shared<platform::SandboxPushNotifications>();
    std::shared_ptr<platform::SandboxLocalNotifications> local =
        std::make_shared<platform::SandboxLocalNotifications>();
};

TEST_F(PushNotificationsManagerTest, AFirstRunAsksOnceAndRegistersWhenAllowed) {
    start(true);
    manager().initNotifications();
    // The repeated call must not lead to a second question.
    manager().initNotifications();
    settle();
    EXPECT_EQ(push->authorisation().timesAsked(), 1);
    EXPECT_EQ(local->authorisation().timesAsked(), 0) << "one question per run for both services";
    EXPECT_TRUE(push->registered());
    EXPECT_TRUE(PushNotificationsManager::isAskedForPermissions);
    EXPECT_EQ(push->lastSetup().provider, "onesignal");
    EXPECT_EQ(push->lastSetup().applicationId, "app-1");
    ASSERT_EQ(push->lastSetup().channels.size(), 1u);
    EXPECT_EQ(push->lastSetup().channels[0].id, "Zembly");
    EXPECT_EQ(push->lastSetup().channels[0].name, "Zembly Channel");
    EXPECT_EQ(queuedPushIds(), (std::vector<std::string>{push->deviceToken()}));
}

TEST_F(PushNotificationsManagerTest, ALaterRunNeverAsksWhileTheAnswerIsOpen) {
    start(false);
    manager().initNotifications();
    settle();
    EXPECT_EQ(push->authorisation().timesAsked(), 0);
    EXPECT_EQ(local->authorisation().timesAsked(), 0);
    EXPECT_FALSE(push->registered());
    EXPECT_FALSE(PushNotificationsManager::isAskedForPermissions);
    EXPECT_TRUE(queuedPushIds().empty());
}

TEST_F(PushNotificationsManagerTest, APermissionDeniedOnAFirstRunCountsAsAsked) {
    start(true);
    // Already denied before the manager starts, so there is nothing left to ask, yet the flag
    // still has to be set.
    push->authorisation().setStatus(AuthorisationStatus::Denied);
    manager().initNotifications();
    settle();
    EXPECT_TRUE(PushNotificationsManager::isAskedForPermissions);
    EXPECT_FALSE(push->registered());
}

TEST_F(PushNotificationsManagerTest, TagsCarryTheBuyerFlagAndThePlatformAndANewTokenIsSentAgain) {
    start(false);
    push->authorisation().setStatus(AuthorisationStatus::Authorised);
    SetupMap::IS_BUYER = true;
    manager().initNotifications();
    settle();
    EXPECT_EQ(push->tags(),
              (std::map<std::string, std::string>{{"isBuyer", "true"}, {"platform", "Android"}}));
    const std::string first = push->deviceToken();
    push->changeToken();
    settle();
    // The new token is appended; the first one stays in the queue.
    EXPECT_EQ(queuedPushIds(), (std::vector<std::string>{first, push->deviceToken()}));
    EXPECT_NE(first, push->deviceToken());
}

TEST_F(PushNotificationsManagerTest, TheFullLivesNotificationFollowsTheLives) {
    start(false);
    local->authorisation().setStatus(AuthorisationStatus::Authorised);
    manager().initNotifications();
    LivesModel& lives = Context::livesModel();
    // 1.5 lives are missing at 300 seconds each, hence 450. With 4 of 5 lives it is 300, and with
    // all slots full the pending notification is withdrawn.
    lives.loadLives({{"lives", 3.5}, {"lifeSlots", 5}, {"freeLives", 0}});
    ASSERT_EQ(local->scheduled().size(), 1u);
    const auto& [id, due] = *local->scheduled().begin();
    EXPECT_EQ(id, 111);
    EXPECT_EQ(due.notification.delaySeconds, 450);
    lives.loadLives({{"lives", 4}, {"lifeSlots", 5}, {"freeLives", 0}});
    ASSERT_EQ(local->scheduled().size(), 1u) << "one notification, timed by the latest change";
    EXPECT_EQ(local->scheduled().at(111).notification.delaySeconds, 300);
    lives.loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
    EXPECT_TRUE(local->scheduled().empty());
}

TEST_F(PushNotificationsManagerTest, TheShellKeepsRunningInTheBackgroundOnceThePlayerWasAsked) {
    start(true);
    // Before the question, leaving the app doesn't switch background execution on; afterwards it
    // does, until the app is active again.
    device.deactivate();
    EXPECT_FALSE(device.backgroundExecution());
    device.activate();
    manager().initNotifications();
    settle();
    device.deactivate();
    EXPECT_TRUE(device.backgroundExecution());
    device.activate();
    EXPECT_FALSE(device.backgroundExecution());
}

}  // namespace
}  // namespace dromly::testing

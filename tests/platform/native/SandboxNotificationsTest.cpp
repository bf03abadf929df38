/*
 * Checks the sandbox versions of push and local notifications by scripting their answers and
 * moving their clock by hand. Each test makes its calls, advances the clock so that the pending
 * answers arrive, then reads the state and what its signal handlers recorded. The local tests also
 * read the captured log, where a shown or withheld notification leaves its trace. Permission has
 * to be settled before a registration or a delivery can succeed, so the tests either ask for it
 * first or set it directly.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/native/SandboxLocalNotifications.h"
#include "platform/native/SandboxPushNotifications.h"

using namespace platform;
using Step = SandboxService::Step;

namespace {

PushSetup oneSignal() {
    return {"onesignal", "app-id-123", true, {{"Zembly", "Zembly Channel"}}};
}

}  // namespace

TEST(SandboxPushTest, AuthorisedRegistrationGivesATokenAndKeepsTheTags) {
    SandboxPushNotifications push;
    // All handlers write to this one list, so the order across different signals can be checked
    // and not just the count of each.
    std::vector<std::string> seen;
    push.authorisationChanged().addOnce([&](AuthorisationStatus s) {
        seen.push_back(s == AuthorisationStatus::Authorised ? "authorised" : "other");
    });
    push.registrationStarted().add([&] { seen.push_back("started"); });
    push.registrationSucceeded().add([&](const std::string& t) { seen.push_back("token:" + t); });
    push.tokenChanged().add([&](const std::string& t) { seen.push_back("changed:" + t); });

    EXPECT_TRUE(push.supportsProvider("onesignal"));
    EXPECT_FALSE(push.supportsProvider("other"));
    push.setup(oneSignal());
    ASSERT_TRUE(push.canSendTags());
    push.sendTags({{"isBuyer", "false"}, {"platform", "Android"}});
    // The second call merges into the first: isBuyer goes from "false" to "true" while platform,
    // which is not named again, stays.
    push.sendTags({{"isBuyer", "true"}});
    EXPECT_EQ(push.tags(),
              (std::map<std::string, std::string>{{"isBuyer", "true"}, {"platform", "Android"}}));

    EXPECT_EQ(push.authorisationStatus(), AuthorisationStatus::NotDetermined);
    push.requestAuthorisation();
    push.advance(0);
    EXPECT_EQ(push.authorisationStatus(), AuthorisationStatus::Authorised);
    push.registerForNotifications();
    push.advance(0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "authorised");
    EXPECT_EQ(seen[1], "started");
    EXPECT_EQ(seen[2], "token:" + push.deviceToken());
    push.changeToken();
    push.advance(0);
    EXPECT_EQ(seen.back(), "changed:" + push.deviceToken());
    // deviceToken() returns the new token by now, so the old one kept in seen[2] must differ from
    // it.
    EXPECT_NE(seen[2], "token:" + push.deviceToken());
    EXPECT_EQ(push.lastSetup().channels.at(0).name, "Zembly Channel");
}

TEST(SandboxPushTest, ADeniedPlayerIsNotAskedTwiceAndRegistrationFails) {
    SandboxPushNotifications push;
    std::vector<std::string> failures;
    std::vector<std::string> errors;
    push.registrationFailed().add([&](const std::string& why) { failures.push_back(why); });
    push.error().add([&](const std::string& why) { errors.push_back(why); });

    // An unsupported provider is reported through error() once the clock moves, and tags sent
    // afterwards are dropped.
    push.setup({"other-provider", "id", true, {}});
    push.advance(0);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(push.canSendTags());
    push.sendTags({{"isBuyer", "true"}});
    EXPECT_TRUE(push.tags().empty());

    push.setup(oneSignal());
    // One cancel step is queued for two requests. If the second request asked again, it would find
    // no step left, get the default answer and turn Denied into Authorised.
    push.script("authorise", Step::cancel());
    push.requestAuthorisation();
    push.requestAuthorisation();  // the system keeps the first answer
    push.advance(0);
    EXPECT_EQ(push.authorisationStatus(), AuthorisationStatus::Denied);
    EXPECT_EQ(push.authorisation().timesAsked(), 1);
    push.registerForNotifications();
    push.advance(0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(push.deviceToken().empty());

    // Setting the status directly skips the question, so the next failure can only come from the
    // scripted register step and not from a missing permission.
    push.authorisation().setStatus(AuthorisationStatus::Authorised);
    push.script("register", Step::fail("APNs unreachable"));
    push.registerForNotifications();
    push.advance(0);
    EXPECT_EQ(failures.back(), "APNs unreachable");
    EXPECT_FALSE(push.registered());
}

TEST(SandboxLocalNotificationsTest, DueNotificationsShowThroughTheLogAndReplaceByIdOrCancel) {
    LogCapture log;
    SandboxLocalNotifications local;
    local.setup(false, {{"Zembly", "Zembly Channel"}});
    local.requestAuthorisation();
    local.advance(0);
    ASSERT_EQ(local.authorisationStatus(), AuthorisationStatus::Authorised);

    LocalNotification lives{111, "Lives are full", "Full lives", "Come back and play!", "heart.png", 450};
    local.schedule(lives);
    lives.delaySeconds = 300;  // rescheduled: the new time holds
    local.schedule(lives);
    local.schedule({7, "x", "Other", "soon cancelled", "", 10});
    local.cancel(7);
    EXPECT_EQ(local.scheduled().size(), 1u);

    // Delays are in seconds but the clock runs in milliseconds: 300 s are due at 300000, so this
    // stops one millisecond short.
    local.advance(299999);
    EXPECT_TRUE(local.delivered().empty());
    local.advance(1);
    ASSERT_EQ(local.delivered().size(), 1u);
    EXPECT_EQ(local.delivered()[0].id, 111);
    EXPECT_TRUE(log.contains("notification 111: Full lives - Come back and play!")) << log.all();
    // The clock now stands at 750000, well past the 450000 of the first schedule, so a leftover
    // entry would have shown by now.
    local.advance(450000);
    EXPECT_EQ(local.delivered().size(), 1u);  // the replaced one never fires
    EXPECT_FALSE(log.contains("soon cancelled"));
}

TEST(SandboxLocalNotificationsTest, WithoutPermissionOrInFrontNothingIsShown) {
    LogCapture log;
    SandboxLocalNotifications local;
    // A failed authorise step ends in Denied, just as a cancelled one does for push.
    local.script("authorise", Step::fail());
    local.requestAuthorisation();
    local.advance(0);
    EXPECT_EQ(local.authorisationStatus(), AuthorisationStatus::Denied);
    local.schedule({111, "a", "t", "b", "", 1});
    local.advance(1000);
    EXPECT_TRUE(local.delivered().empty());
    // A notification that falls due without permission leaves the schedule too, so it cannot pop
    // up once permission is given.
    EXPECT_TRUE(local.scheduled().empty());
    EXPECT_TRUE(log.contains("not allowed"));

    local.authorisation().setStatus(AuthorisationStatus::Authorised);
    local.setup(false, {});
    // With permission granted, the active application is the one reason left to hold the
    // notification back.
    local.setApplicationActive(true);
    local.schedule({111, "a", "t", "b", "", 1});
    local.advance(1000);
    EXPECT_TRUE(local.delivered().empty());
    EXPECT_TRUE(log.contains("in front"));

    local.setSupported(false);
    local.schedule({5, "a", "t", "b", "", 1});
    EXPECT_TRUE(local.scheduled().empty());
}

TEST(SandboxLocalNotificationsTest, OneCoarseUpdateStillDeliversANotificationScheduledMeanwhile) {
    LogCapture log;
    SandboxLocalNotifications local;
    local.authorisation().setStatus(AuthorisationStatus::Authorised);
    // The callback runs at 100 and schedules 2 s ahead, so the notification is due at 2100. The
    // single step to 5000 must pick up work that was added while it was running.
    local.later(100, [&local] { local.schedule({111, "a", "t", "b", "", 2}); });
    local.advance(5000);
    ASSERT_EQ(local.delivered().size(), 1u);
    EXPECT_TRUE(local.scheduled().empty());
}
